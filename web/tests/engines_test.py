#!/usr/bin/python3
"""The page in one of the three browser engines, Chromium, Firefox or
WebKit (Safari's), through the page's own controls and each engine's own
file picker, from file:// and from a static server on 127.0.0.1.

A table of cases, the same in every engine: the outputs are offered one link
each, and each link's download is tessary-cli's bytes; Add Missing to File
offers the amended annotation file as such, and the next run reads it; a file
saved again after it was chosen, or while the question is open, is either
read as it is now or named in the message, with the outputs complete before
the question still offered; a name holding "/" is refused with a message.

  engines_test.py ENGINE PAGE CLI DUMP_WORKBOOK EXAMPLES [CASE...]
ENGINE: chromium, firefox or webkit (under xvfb-run). Where the engine
cannot start here (a chroot without its sandbox), the test skips, saying why.
"""

import functools
import http.server
import os
import shutil
import subprocess
import sys
import tempfile
import threading
import time
import traceback

ENGINE = sys.argv[1]
PAGE, CLI, DUMP, EXAMPLES = (os.path.abspath(arg) for arg in sys.argv[2:6])
ANNOTATION = "AnnotatedTempGrammar.txt"
TABLE = "InterpretedAnnotatedTempGrammar.txt"
WORKBOOK = "InterpretedAnnotatedTempGrammar.xlsx"
# Long enough for a slow, busy machine; a run that works ends far sooner.
PATIENCE = 120
QUESTION = ("Caution:  the constraint *[+cons][+cons]# was present in the output file, but not in the "
            "annotation file AnnotatedTempGrammar.txt.  Continue?")


class Chromium:
    """Debian's chromium through chromedriver, as page_test.py drives it;
    its pickers are set as chromedriver sets them."""

    INPUTS = {"learnerFolderButton": "learnerFolderInput", "annotationFileButton": "annotationFileInput"}

    def __init__(self, work):
        from page_test import StartBrowser
        from selenium.common.exceptions import SessionNotCreatedException
        from selenium.webdriver.common.by import By
        self.By = By
        try:
            self.driver = StartBrowser(work)
        except SessionNotCreatedException as error:
            raise CannotStart(str(error).splitlines()[0])
        self.folder = None

    def set_downloads(self, folder):
        self.folder = folder
        self.driver.execute_cdp_cmd("Browser.setDownloadBehavior", {"behavior": "allow", "downloadPath": folder})

    def open(self, url):
        self.driver.get(url)

    def js(self, expression):
        return self.driver.execute_script("return " + expression + ";")

    def click(self, element_id):
        self.driver.find_element(self.By.ID, element_id).click()

    def choose(self, button_id, path):
        self.driver.find_element(self.By.ID, self.INPUTS[button_id]).send_keys(path)

    def downloading(self):
        return any(name.endswith(".crdownload") for name in os.listdir(self.folder))

    def pause(self):
        time.sleep(0.05)

    def quit(self):
        self.driver.quit()


class CannotStart(Exception):
    pass


def StartEngine(work):
    if ENGINE == "chromium":
        return Chromium(work)
    if ENGINE == "firefox":
        import firefox_driver
        try:
            return firefox_driver.Firefox(work)
        except firefox_driver.CannotStart as error:
            raise CannotStart(str(error))
    if ENGINE == "webkit":
        try:
            import webkit_driver
        except (ImportError, ValueError) as error:
            raise CannotStart(str(error))
        try:
            return webkit_driver.WebKit(work)
        except webkit_driver.CannotStart as error:
            raise CannotStart(str(error))
    raise SystemExit("No such engine: " + ENGINE)


def read(path):
    with open(path, "rb") as f:
        return f.read()


def write(path, data):
    with open(path, "wb") as f:
        f.write(data)


def save_again(path, data):
    """Writes data to path as a user's save does, later than the choice: a
    browser may tell a file saved again within the same second from the one
    chosen by nothing but its size."""
    chosen = os.stat(path).st_mtime
    write(path, data)
    os.utime(path, (chosen + 10, chosen + 10))


def dump(path):
    return subprocess.run([DUMP, path], check=True, capture_output=True).stdout


class Failed(Exception):
    pass


def Check(condition, what):
    if not condition:
        raise Failed(what)


def Equal(got, wanted, what):
    if got != wanted:
        raise Failed("%s: %r is not %r" % (what, got, wanted))


class Session:
    """The engine with the page open, a folder of its own for every case's
    inputs and downloads, and tessary-cli's outputs to compare with."""

    def __init__(self, browser, work, url):
        self.browser = browser
        self.work = work
        self.url = url

    def Folder(self):
        return tempfile.mkdtemp(dir=self.work)

    def Start(self):
        self.downloads = self.Folder()
        self.browser.set_downloads(self.downloads)
        self.browser.open(self.url)
        self.WaitFor("document.getElementById('Command1').textContent === 'Go'")

    def Cli(self, annotation, add_missing=False):
        """tessary-cli's outputs (and the amended annotation file) for the
        annotation bytes, by name."""
        folder = self.Folder()
        write(os.path.join(folder, ANNOTATION), annotation)
        common = ["--learner-folder", os.path.join(EXAMPLES, "learner"), "--annotation-file", ANNOTATION,
                  "--program-folder", folder]
        if add_missing:
            rows = subprocess.run([CLI, "--missing"] + common, check=True, capture_output=True).stdout
            with open(os.path.join(folder, ANNOTATION), "ab") as f:
                f.write(rows)
        subprocess.run([CLI, "--xlsx", os.path.join(folder, WORKBOOK)] + common, check=True, capture_output=True)
        return {name: os.path.join(folder, name) for name in os.listdir(folder)}

    def WaitFor(self, expression):
        deadline = time.monotonic() + PATIENCE
        while True:
            value = self.browser.js(expression)
            if value:
                return value
            if time.monotonic() > deadline:
                raise Failed("still false after %d s: %s; the page shows %r" % (PATIENCE, expression, self.browser.js(
                    "[document.getElementById('Command1').textContent, document.getElementById('Command1').disabled, "
                    "document.getElementById('messageText').textContent, document.getElementById('outputs').innerText]")))
            self.browser.pause()

    def Text(self, element_id):
        return self.browser.js("document.getElementById('%s').textContent" % element_id)

    def Choose(self, annotation_path):
        self.browser.choose("learnerFolderButton", os.path.join(EXAMPLES, "learner"))
        self.WaitFor("document.getElementById('learnerFolderName').textContent === 'learner'")
        self.ChooseAnnotation(annotation_path)

    def ChooseAnnotation(self, path):
        self.browser.js("document.getElementById('annotationFileName').textContent = ''")
        self.browser.choose("annotationFileButton", path)
        self.WaitFor("document.getElementById('annotationFileName').textContent === %r" % os.path.basename(path))

    def Go(self):
        self.browser.click("Command1")
        return self.WaitFor("document.getElementById('question').open ? 'question' : "
                            "document.getElementById('message').open ? 'message' : "
                            "document.querySelectorAll('#outputList li').length ? 'outputs' : ''")

    def Answer(self, button_id):
        Equal(self.Text("questionText"), QUESTION, "the question")
        self.browser.click(button_id)

    def Message(self):
        """The message shown, and its advice, once OK is pressed."""
        self.WaitFor("document.getElementById('message').open")
        shown = self.Text("messageText"), self.Text("messageAdvice")
        self.browser.click("messageOk")
        return shown

    def Offered(self):
        """The outputs offered, by name, each with what the page says of it,
        once the run has offered them."""
        self.WaitFor("document.querySelectorAll('#outputList li').length > 0 && "
                     "!document.getElementById('Command1').disabled")
        return dict(self.browser.js(
            "[...document.querySelectorAll('#outputList li')].map((item) => "
            "[item.querySelector('a') ? item.querySelector('a').textContent : '', item.textContent])"))

    def Download(self, expected):
        """Clicks each link offered once; the downloads must be expected's
        bytes (the workbooks' cells), and nothing else must arrive."""
        offered = self.Offered()
        Equal(sorted(offered), sorted(expected), "the links offered")
        for index in range(len(offered)):
            self.browser.js("document.querySelectorAll('#outputList a')[%d].id = 'offered%d'" % (index, index))
            self.browser.click("offered%d" % index)
        deadline = time.monotonic() + PATIENCE
        while sorted(os.listdir(self.downloads)) != sorted(expected) or self.browser.downloading():
            Check(time.monotonic() < deadline, "downloads %s, not %s" % (os.listdir(self.downloads), sorted(expected)))
            self.browser.pause()
        for name, path in expected.items():
            got = os.path.join(self.downloads, name)
            if name.endswith(".xlsx"):
                Equal(dump(got), dump(path), name)
            else:
                Equal(read(got), read(path), name)
        return offered


def YesOffersEachOutputAsItsOwnDownload(session):
    # The page's own buttons open the engine's pickers, whose own controls
    # (Firefox's "Browse...") are not shown.
    Equal(session.browser.js("['learnerFolderButton', 'annotationFileButton', 'learnerFolderInput', "
                             "'annotationFileInput'].map((id) => [document.getElementById(id).textContent, "
                             "getComputedStyle(document.getElementById(id)).display === 'none'])"),
          [["Choose Folder", False], ["Choose File", False], ["", True], ["", True]], "the pickers' buttons")
    session.Choose(os.path.join(EXAMPLES, ANNOTATION))
    Equal(session.Go(), "question", "after Go")
    session.Answer("answerYes")
    expected = session.Cli(read(os.path.join(EXAMPLES, ANNOTATION)))
    session.Download({TABLE: expected[TABLE], WORKBOOK: expected[WORKBOOK]})
    Equal(session.Text("Command1"), "Done.  %s and %s are below, a click each to download.  "
          "Click this button again for another run." % (TABLE, WORKBOOK), "the caption")


def AddMissingOffersTheAmendedFileAndTheNextRunReadsIt(session):
    session.Choose(os.path.join(EXAMPLES, ANNOTATION))
    session.Go()
    session.Answer("answerAddMissing")
    expected = session.Cli(read(os.path.join(EXAMPLES, ANNOTATION)), add_missing=True)
    offered = session.Download(expected)
    Check("with the missing constraints added" in offered[ANNOTATION], offered[ANNOTATION])
    Check(session.Text("Command1").startswith("Done.  %s, %s and %s (amended) are below" % (TABLE, WORKBOOK, ANNOTATION)),
          session.Text("Command1"))
    # The box and the page agree: the next run reads the amended file, which
    # lacks nothing, without a new choice.
    Equal(session.Text("annotationFileName"), ANNOTATION, "the box")
    session.browser.click("Command1")  # readies another run
    session.WaitFor("document.getElementById('Command1').textContent === 'Go'")
    session.downloads = session.Folder()
    session.browser.set_downloads(session.downloads)
    Equal(session.Go(), "outputs", "the run with the amended file")
    session.Download({TABLE: expected[TABLE], WORKBOOK: expected[WORKBOOK]})


def ChooseACopyOfTheExample(session):
    """Chooses a copy of the example's annotation file, which the test may
    save again; gives its path and its bytes."""
    path = os.path.join(session.Folder(), ANNOTATION)
    original = read(os.path.join(EXAMPLES, ANNOTATION))
    write(path, original)
    session.Choose(path)
    return path, original


# What each engine does with a file saved again, rows appended, after it
# was chosen: refuses to read it (the page then names it), reads it as it is
# now, or reads it as it was chosen (Firefox keeps the length it had then,
# and reads as many bytes of it): never a mixture.
SAVED_AGAIN = {"chromium": {"message"}, "webkit": {"message", "outputs"}, "firefox": {"question"}}


def AFileSavedAfterItWasChosenIsReadAsItIsOrNamed(session):
    path, original = ChooseACopyOfTheExample(session)
    # Saved again, now with the constraint it lacked: no question then.
    amended = read(session.Cli(original, add_missing=True)[ANNOTATION])
    save_again(path, amended)
    expected = session.Cli(amended)
    seen = session.Go()
    Check(seen in SAVED_AGAIN[ENGINE], "after Go: " + seen)
    if seen == "message":
        Equal(session.Message(), ("./%s cannot be read: it changed after it was chosen." % ANNOTATION,
                                  "Choose the annotation file again."), "the message")
        Equal(os.listdir(session.downloads), [], "the downloads")
        session.ChooseAnnotation(path)
        Equal(session.Go(), "outputs", "the run with the file chosen again")
    elif seen == "question":
        session.Answer("answerYes")
        expected = session.Cli(original)
    session.Download({TABLE: expected[TABLE], WORKBOOK: expected[WORKBOOK]})


# What each engine does when the file is saved again while the question is
# open and the answer is Add Missing to File: refuses to read it again (the
# run then fails, saying so, and offers the outputs made before the
# question), or amends the file as it was read at Go (WebKit from a file) or
# chosen (Firefox).
SAVED_DURING_THE_QUESTION = {"chromium": {"message"}, "webkit": {"message", "outputs"}, "firefox": {"outputs"}}


def AddMissingToAFileSavedDuringTheQuestionLosesNothing(session):
    path, original = ChooseACopyOfTheExample(session)
    Equal(session.Go(), "question", "after Go")
    save_again(path, original + b"\n")
    session.Answer("answerAddMissing")
    before = session.Cli(original)
    seen = session.WaitFor("document.getElementById('message').open ? 'message' : "
                           "document.querySelectorAll('#outputList li').length ? 'outputs' : ''")
    Check(seen in SAVED_DURING_THE_QUESTION[ENGINE], "after Add Missing to File: " + seen)
    if seen == "message":
        message, advice = session.Message()
        Equal(message, "I/O error: ./" + ANNOTATION, "the message")
        Equal(advice, "./%s changed after it was chosen: choose the annotation file again.\n"
              "The outputs offered are those made before the question, without rows for the missing "
              "constraints." % ANNOTATION, "the advice")
        session.Download({TABLE: before[TABLE], WORKBOOK: before[WORKBOOK]})
        session.WaitFor("document.getElementById('Command1').textContent === 'Go'")
    else:
        session.Download(session.Cli(original, add_missing=True))


def ANameHoldingASlashIsRefused(session):
    session.Choose(os.path.join(EXAMPLES, ANNOTATION))
    # No file on this system can be named so (macOS's can): the page's
    # picker gives such a file as a browser there would.
    session.browser.js(
        "(() => { const input = document.getElementById('annotationFileInput');"
        " const data = new DataTransfer(); data.items.add(new File(['x'], 'notes/2024.txt'));"
        " input.files = data.files; input.dispatchEvent(new Event('change')); return 1; })()")
    Equal(session.Message(), ('The annotation file "notes/2024.txt" cannot be used: its name holds "/", which '
                              'the names of its outputs cannot hold.',
                              'Rename the file without "/" and choose it again.'), "the message")
    Equal(session.Text("annotationFileName"), ANNOTATION, "the box keeps the file chosen")


# Every case from a file; those of the outputs' delivery from a server too.
CASES = [
    ("file", YesOffersEachOutputAsItsOwnDownload),
    ("file", AddMissingOffersTheAmendedFileAndTheNextRunReadsIt),
    ("file", AFileSavedAfterItWasChosenIsReadAsItIsOrNamed),
    ("file", AddMissingToAFileSavedDuringTheQuestionLosesNothing),
    ("file", ANameHoldingASlashIsRefused),
    ("server", YesOffersEachOutputAsItsOwnDownload),
    ("server", AFileSavedAfterItWasChosenIsReadAsItIsOrNamed),
    ("server", AddMissingToAFileSavedDuringTheQuestionLosesNothing),
]


class Quiet(http.server.SimpleHTTPRequestHandler):
    def log_message(self, *args):
        pass


def main():
    work = tempfile.mkdtemp()
    try:
        try:
            browser = StartEngine(work)
        except CannotStart as error:
            print("SKIP: %s cannot start here: %s" % (ENGINE, error))
            return 77  # ctest's skip
        server = http.server.ThreadingHTTPServer(
            ("127.0.0.1", 0), functools.partial(Quiet, directory=os.path.dirname(PAGE)))
        threading.Thread(target=server.serve_forever, daemon=True).start()
        urls = {"file": "file://" + PAGE,
                "server": "http://127.0.0.1:%d/%s" % (server.server_address[1], os.path.basename(PAGE))}
        failures = 0
        try:
            chosen = sys.argv[6:]
            for origin, case in CASES:
                if chosen and case.__name__ not in chosen:
                    continue
                session = Session(browser, work, urls[origin])
                try:
                    session.Start()
                    case(session)
                    print("ok   %s %s from %s" % (ENGINE, case.__name__, origin), flush=True)
                except Exception:
                    failures += 1
                    print("FAIL %s %s from %s" % (ENGINE, case.__name__, origin), flush=True)
                    traceback.print_exc()
        finally:
            browser.quit()
            server.shutdown()
        return 1 if failures else 0
    finally:
        shutil.rmtree(work, ignore_errors=True)


if __name__ == "__main__":
    sys.exit(main())
