#!/usr/bin/python3
"""The page in Debian's chromium, headless, driven through its controls.

Opens the page from file://, chooses the example learner folder and
annotation file, presses Go and answers the coverage question each way; the
downloads must be tessary-cli's bytes, and the workbook, read back by
openpyxl, tessary-cli's cells (for files larger than the parts in which
the worker keeps them, tessary-cli's parts). A missing learner file, a
folder without the learner's files and an empty annotation file with an
HTML name must each show the core's message and advice as plain text and
offer nothing. The page may request nothing but its own file. Folders and
files are also dropped through the browser's own input, several folders
compared; and from a web server, a granted folder receives the outputs and
a kept annotation file is run again and amended in place.

  page_test.py PAGE CLI DUMP_WORKBOOK EXAMPLES [TEST...]
"""

import base64
import functools
import http.server
import json
import os
import shutil
import subprocess
import sys
import tempfile
import threading
import unittest
import zipfile

from selenium import webdriver
from selenium.common.exceptions import SessionNotCreatedException
from selenium.webdriver.chrome.service import Service
from selenium.webdriver.common.action_chains import ActionChains
from selenium.webdriver.common.by import By
from selenium.webdriver.common.keys import Keys
from selenium.webdriver.support.ui import WebDriverWait

PAGE, CLI, DUMP, EXAMPLES = (os.path.abspath(arg) for arg in sys.argv[1:5])
ANNOTATION = "AnnotatedTempGrammar.txt"
# Long enough for a slow, busy machine; a run that works ends far sooner.
PATIENCE = 120


def read(path):
    with open(path, "rb") as f:
        return f.read()


def dump(path):
    return subprocess.run([DUMP, path], check=True, capture_output=True).stdout


def StartBrowser(work):
    """Debian's chromium, headless, with a new profile in work."""
    options = webdriver.ChromeOptions()
    options.binary_location = "/usr/bin/chromium"
    for flag in ["--headless", "--disable-gpu", "--disable-quic", "--no-first-run",
                 "--disable-background-networking", "--disable-component-update",
                 "--disable-sync", "--user-data-dir=" + os.path.join(work, "profile"),
                 "--window-size=900,1000"]:
        options.add_argument(flag)
    # Chromium's sandbox refuses to run as root; anyone else keeps it.
    if os.getuid() == 0:
        options.add_argument("--no-sandbox")
    options.set_capability("goog:loggingPrefs", {"performance": "ALL"})
    return webdriver.Chrome(service=Service("/usr/bin/chromedriver"), options=options)


def SandboxMissing():
    """Why chromium cannot start here with its sandbox, or None when it can.
    Someone other than root keeps the sandbox, which needs the kernel's user
    namespaces; a container or chroot may not grant them."""
    if os.getuid() == 0:
        return None
    work = tempfile.mkdtemp()
    try:
        StartBrowser(work).quit()
        return None
    except SessionNotCreatedException as error:
        return str(error).splitlines()[0]
    finally:
        shutil.rmtree(work, ignore_errors=True)


class PageTest(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.work = tempfile.mkdtemp()
        cls.driver = StartBrowser(cls.work)
        cls.url = "file://" + PAGE
        cls.expected = cls.RunCli(os.path.join(EXAMPLES, "learner"), read(os.path.join(EXAMPLES, ANNOTATION)))

    @classmethod
    def tearDownClass(cls):
        cls.driver.quit()
        shutil.rmtree(cls.work, ignore_errors=True)

    @classmethod
    def RunCli(cls, learner, annotation, add_missing=False, compared=(), cwd=None):
        """tessary-cli's outputs for the annotation bytes, by name; with
        add_missing, after the missing rows were appended as the page's Add
        Missing to File appends them; with compared, the comparison of those
        learner folders (paths from cwd) instead."""
        folder = tempfile.mkdtemp(dir=cls.work)
        with open(os.path.join(folder, ANNOTATION), "wb") as f:
            f.write(annotation)
        learners = [word for path in compared or [learner] for word in ("--learner-folder", path)]
        common = learners + ["--annotation-file", ANNOTATION, "--program-folder", folder]
        if add_missing:
            rows = subprocess.run([CLI, "--missing"] + common, check=True, capture_output=True).stdout
            with open(os.path.join(folder, ANNOTATION), "ab") as f:
                f.write(rows)
        table = "ComparedAnnotatedTempGrammar" if compared else "InterpretedAnnotatedTempGrammar"
        workbook = os.path.join(folder, table + ".xlsx")
        subprocess.run([CLI, "--xlsx", workbook] + common, check=True, capture_output=True, cwd=cwd)
        return {name: os.path.join(folder, name) for name in os.listdir(folder)}

    def setUp(self):
        self.downloads = tempfile.mkdtemp(dir=self.work)
        self.driver.execute_cdp_cmd("Browser.setDownloadBehavior",
                                    {"behavior": "allow", "downloadPath": self.downloads})
        self.driver.get_log("performance")  # the browser's own start, before the page
        self.driver.get(self.url)
        self.wait = WebDriverWait(self.driver, PATIENCE)

    def tearDown(self):
        # No request to anywhere but the page's own file (and what it makes
        # itself), from the page or its worker; the browser's own pages (its
        # new tab page, loading late) are not the page's.
        urls = []
        for entry in self.driver.get_log("performance"):
            message = json.loads(entry["message"])["message"]
            if message["method"] != "Network.requestWillBeSent":
                continue
            params = message["params"]
            if params.get("documentURL", "").startswith("chrome://"):
                continue
            urls.append(params["request"]["url"])
        self.assertIn(self.url, urls)  # the log saw the page's own request
        for url in urls:
            self.assertTrue(url == self.url or url.startswith(("blob:", "data:")), url)

    def Find(self, element_id):
        return self.driver.find_element(By.ID, element_id)

    def Drop(self, element_id, paths):
        """Drags paths from the file manager onto the element and drops them,
        through the browser's own input, as a user's drop arrives."""
        x, y = self.driver.execute_script(
            "const r = arguments[0].getBoundingClientRect(); return [r.x + r.width / 2, r.y + r.height / 2];",
            self.Find(element_id))
        data = {"items": [], "files": paths, "dragOperationsMask": 1}
        for kind in ["dragEnter", "dragOver", "drop"]:
            self.driver.execute_cdp_cmd("Input.dispatchDragEvent", {"type": kind, "x": x, "y": y, "data": data})

    def Choose(self, learner, annotation):
        self.Find("learnerFolderInput").send_keys(learner)
        self.Find("annotationFileInput").send_keys(annotation)

    def Go(self):
        self.Find("Command1").click()

    def WaitForDialog(self, dialog_id):
        self.wait.until(lambda d: d.execute_script("return document.getElementById(arguments[0]).open",
                                                   dialog_id))
        return self.Find(dialog_id + "Text" if dialog_id == "message" else "questionText").text

    def Press(self, letter):
        ActionChains(self.driver).key_down(Keys.ALT).send_keys(letter).key_up(Keys.ALT).perform()

    def WaitForDownloads(self, names):
        """Clicks each output the run offers, one link each, once the run
        has offered them; the downloads must be names, nothing else."""
        links = "document.querySelectorAll('#outputList a')"
        self.wait.until(lambda d: d.execute_script("return %s.length && !document.getElementById('Command1').disabled"
                                                   % links))
        offered = self.driver.find_elements(By.CSS_SELECTOR, "#outputList a")
        self.assertEqual(sorted(link.text for link in offered), sorted(names))
        for link in offered:
            link.click()

        def done(_):
            present = os.listdir(self.downloads)
            return sorted(present) == sorted(names)
        self.wait.until(done)
        return {name: os.path.join(self.downloads, name) for name in names}

    def AssertSameOutputs(self, got, expected):
        for name, path in got.items():
            if name.endswith(".xlsx"):
                self.assertEqual(dump(path), dump(expected[name]), name)
            else:
                self.assertEqual(read(path), read(expected[name]), name)

    def WaitUntilReady(self):
        self.wait.until(lambda d: d.find_element(By.ID, "Command1").text == "Go" and
                        not d.find_element(By.ID, "Command1").get_attribute("disabled"))

    def AskedAboutTheExample(self):
        question = self.WaitForDialog("question")
        self.assertEqual(question, "Caution:  the constraint *[+cons][+cons]# was present in the output "
                         "file, but not in the annotation file AnnotatedTempGrammar.txt.  Continue?")
        # The window's answers, in the window's order.
        self.assertEqual([button.text for button in self.driver.find_elements(By.CSS_SELECTOR, "#question button")],
                         ["Yes", "Yes to All", "No", "Add Missing to File"])

    def test_yes_offers_the_clis_outputs_and_names_them_on_the_button(self):
        self.Choose(os.path.join(EXAMPLES, "learner"), os.path.join(EXAMPLES, ANNOTATION))
        self.Go()
        self.AskedAboutTheExample()
        self.Find("answerYes").click()
        outputs = self.WaitForDownloads(["InterpretedAnnotatedTempGrammar.txt",
                                         "InterpretedAnnotatedTempGrammar.xlsx"])
        self.AssertSameOutputs(outputs, self.expected)
        self.wait.until(lambda d: d.find_element(By.ID, "Command1").text.startswith("Done."))
        self.assertEqual(self.driver.execute_script("return document.getElementById('Command1').textContent"),
                         "Done.  InterpretedAnnotatedTempGrammar.txt and InterpretedAnnotatedTempGrammar.xlsx are "
                         "below, a click each to download.  Click this button again for another run.")
        self.Go()  # a second press readies the page again
        self.WaitUntilReady()

    def test_files_larger_than_the_workers_parts_give_the_clis_bytes(self):
        # The worker keeps what the run writes in Blobs of 2 MiB: here the
        # annotation file, the workbook library's temporary files and both
        # outputs cross them, and the zip writer goes back into the
        # workbook's first part to finish a member's header.
        lines = read(os.path.join(EXAMPLES, ANNOTATION)).split(b"\n")
        body = [line for line in lines[1:] if line]
        annotation = b"\n".join([lines[0]] + [body[i % len(body)] for i in range(60000)]) + b"\n"
        folder = tempfile.mkdtemp(dir=self.work)
        with open(os.path.join(folder, ANNOTATION), "wb") as f:
            f.write(annotation)
        expected = self.RunCli(os.path.join(EXAMPLES, "learner"), annotation)
        self.assertGreater(os.path.getsize(expected["InterpretedAnnotatedTempGrammar.xlsx"]), 2 << 20)
        self.Choose(os.path.join(EXAMPLES, "learner"), os.path.join(folder, ANNOTATION))
        self.Go()
        self.AskedAboutTheExample()
        self.Find("answerYes").click()
        outputs = self.WaitForDownloads(["InterpretedAnnotatedTempGrammar.txt",
                                         "InterpretedAnnotatedTempGrammar.xlsx"])
        self.assertEqual(read(outputs["InterpretedAnnotatedTempGrammar.txt"]),
                         read(expected["InterpretedAnnotatedTempGrammar.txt"]))
        # Part for part, as the same library wrote both, but for the time of
        # writing; openpyxl takes most of a minute to read 60,000 rows back.
        with zipfile.ZipFile(outputs["InterpretedAnnotatedTempGrammar.xlsx"]) as got, \
             zipfile.ZipFile(expected["InterpretedAnnotatedTempGrammar.xlsx"]) as wanted:
            self.assertEqual(sorted(got.namelist()), sorted(wanted.namelist()))
            for name in wanted.namelist():
                if name != "docProps/core.xml":
                    self.assertEqual(got.read(name), wanted.read(name), name)

    def test_yes_to_all_and_no_offer_the_outputs_too(self):
        for letter in ["a", "n"]:
            with self.subTest(letter=letter):
                self.setUp()
                self.Choose(os.path.join(EXAMPLES, "learner"), os.path.join(EXAMPLES, ANNOTATION))
                self.Go()
                self.AskedAboutTheExample()
                self.Press(letter)
                outputs = self.WaitForDownloads(["InterpretedAnnotatedTempGrammar.txt",
                                                 "InterpretedAnnotatedTempGrammar.xlsx"])
                self.AssertSameOutputs(outputs, self.expected)
                if letter == "n":
                    self.WaitUntilReady()

    def test_add_missing_offers_the_amended_file_beside_the_outputs(self):
        self.Choose(os.path.join(EXAMPLES, "learner"), os.path.join(EXAMPLES, ANNOTATION))
        self.Go()
        self.AskedAboutTheExample()
        self.Press("m")
        outputs = self.WaitForDownloads([ANNOTATION, "InterpretedAnnotatedTempGrammar.txt",
                                         "InterpretedAnnotatedTempGrammar.xlsx"])
        expected = self.RunCli(os.path.join(EXAMPLES, "learner"), read(os.path.join(EXAMPLES, ANNOTATION)),
                               add_missing=True)
        self.AssertSameOutputs(outputs, expected)
        self.assertNotEqual(read(outputs[ANNOTATION]), read(os.path.join(EXAMPLES, ANNOTATION)))

    def test_a_folder_that_holds_several_runs_compares_them(self):
        self.Choose(EXAMPLES, os.path.join(EXAMPLES, ANNOTATION))
        # The folder's own name leads every path inside it.
        top = os.path.basename(EXAMPLES)
        runs = [top + "/gain-0.01/learner", top + "/learner"]
        self.assertEqual(self.Find("learnerFolderName").text, " | ".join(runs))
        self.assertEqual(self.Find("Label3").text, "Program output will be offered below to download, same "
                         "name as above but prefixed with \"Compared\".")
        self.Go()
        self.assertEqual(self.WaitForDialog("question"),
                         "Caution:  the constraint *[+cons][+cons]# was present in the output of "
                         "gain-0.01/learner, " + top + "/learner, but not in the annotation file "
                         "AnnotatedTempGrammar.txt.  Continue?")
        self.Press("a")
        outputs = self.WaitForDownloads(["ComparedAnnotatedTempGrammar.txt",
                                         "ComparedAnnotatedTempGrammar.xlsx"])
        expected = self.RunCli(None, read(os.path.join(EXAMPLES, ANNOTATION)), compared=runs,
                               cwd=os.path.dirname(EXAMPLES))
        self.AssertSameOutputs(outputs, expected)
        self.wait.until(lambda d: d.find_element(By.ID, "Command1").text.startswith("Done."))

    def test_dropped_folder_and_file_run_as_chosen_ones(self):
        self.Drop("txtDorranProgramFolder", [os.path.join(EXAMPLES, "learner")])
        self.Drop("Text1", [os.path.join(EXAMPLES, ANNOTATION)])
        self.wait.until(lambda d: d.find_element(By.ID, "learnerFolderName").text == "learner")
        self.assertEqual(self.Find("annotationFileName").text, ANNOTATION)
        self.Go()
        self.AskedAboutTheExample()
        self.Press("a")
        self.AssertSameOutputs(self.WaitForDownloads(["InterpretedAnnotatedTempGrammar.txt",
                                                      "InterpretedAnnotatedTempGrammar.xlsx"]), self.expected)

    def test_folders_dropped_together_are_compared_and_told_apart(self):
        runs = tempfile.mkdtemp(dir=self.work)
        sources = ["gain-0.01/learner", "learner"]
        for place, source in zip(["1", "2"], sources):
            shutil.copytree(os.path.join(EXAMPLES, source), os.path.join(runs, place, "learner"))
        self.Drop("txtDorranProgramFolder", [os.path.join(runs, "1", "learner"), os.path.join(runs, "2", "learner")])
        self.Drop("Text1", [os.path.join(EXAMPLES, ANNOTATION)])
        # Both are named learner, and a drop tells no more; the runs must
        # still get names of their own (chromium renames the second itself).
        self.wait.until(lambda d: " | " in d.find_element(By.ID, "learnerFolderName").text)
        names = self.Find("learnerFolderName").text.split(" | ")
        self.assertEqual(len(set(names)), 2, names)
        self.Go()
        self.WaitForDialog("question")
        self.Press("a")
        outputs = self.WaitForDownloads(["ComparedAnnotatedTempGrammar.txt", "ComparedAnnotatedTempGrammar.xlsx"])
        # The CLI compares the same folders under the names the page gave them.
        named = tempfile.mkdtemp(dir=self.work)
        for name, source in zip(names, sources):
            shutil.copytree(os.path.join(EXAMPLES, source), os.path.join(named, name))
        expected = self.RunCli(None, read(os.path.join(EXAMPLES, ANNOTATION)), compared=names, cwd=named)
        self.AssertSameOutputs(outputs, expected)

    def test_a_file_dropped_on_the_folder_box_is_refused(self):
        self.Drop("txtDorranProgramFolder", [os.path.join(EXAMPLES, ANNOTATION)])
        self.assertEqual(self.WaitForDialog("message"), "Drop the folder where the learner ran, not a file in it.")
        self.Find("messageOk").click()
        self.assertEqual(self.Find("learnerFolderName").text, "No folder chosen")

    def AssertMessageAndNothingWritten(self, learner, annotation, message, advice):
        self.Choose(learner, annotation)
        self.Go()
        self.assertEqual(self.WaitForDialog("message"), message)
        self.assertEqual(self.Find("messageAdvice").text, advice)
        # Plain text: the message's elements hold no element of their own.
        self.assertEqual(self.driver.execute_script(
            "return document.querySelectorAll('#messageText *, #messageAdvice *').length"), 0)
        self.Find("messageOk").click()
        self.WaitUntilReady()
        self.assertEqual(os.listdir(self.downloads), [])
        self.assertEqual(self.driver.execute_script("return document.querySelectorAll('#outputList li').length"), 0)

    def test_failures_show_the_cores_message_and_offer_nothing(self):
        folders = tempfile.mkdtemp(dir=self.work)
        partial = os.path.join(folders, "partial")
        os.mkdir(partial)
        for name in ["grammar.txt", "parameters.params"]:
            shutil.copy(os.path.join(EXAMPLES, "learner", name), partial)
        other = os.path.join(folders, "other")
        os.mkdir(other)
        with open(os.path.join(other, "notes.md"), "w") as f:
            f.write("not a learner folder\n")
        html_name = os.path.join(folders, "<img src=x onerror=\"document.title='x'\">.txt")
        open(html_name, "wb").close()
        holds = ": choose the folder where the learner ran, which holds grammar.txt, programtrace.txt and " \
            "parameters.params."
        cases = [
            (partial, os.path.join(EXAMPLES, ANNOTATION), "File not found: partial/programtrace.txt",
             "partial has no programtrace.txt" + holds),
            (other, os.path.join(EXAMPLES, ANNOTATION), "File not found: other/grammar.txt",
             "other has no grammar.txt" + holds),
            (os.path.join(EXAMPLES, "learner"), html_name,
             "Input past end of file: ./" + os.path.basename(html_name), ""),
        ]
        for learner, annotation, message, advice in cases:
            with self.subTest(message=message):
                self.setUp()
                self.AssertMessageAndNothingWritten(learner, annotation, message, advice)
                self.assertEqual(self.driver.title, "Tessary")


class Quiet(http.server.SimpleHTTPRequestHandler):
    def log_message(self, *args):
        pass


class ServedPageTest(PageTest):
    """The page from a static web server, where the browser gives the page
    folders and files to keep (the File System Access API). The pickers are
    the browser's own dialogs, which no driver can answer; each is replaced
    by a handle into the page's private file system, the same kind of
    handle the dialogs give."""

    @classmethod
    def setUpClass(cls):
        super().setUpClass()
        handler = functools.partial(Quiet, directory=os.path.dirname(PAGE))
        cls.server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), handler)
        threading.Thread(target=cls.server.serve_forever, daemon=True).start()
        cls.url = "http://127.0.0.1:%d/%s" % (cls.server.server_address[1], os.path.basename(PAGE))

    @classmethod
    def tearDownClass(cls):
        cls.server.shutdown()
        super().tearDownClass()

    def setUp(self):
        super().setUp()
        self.Script("const root = await navigator.storage.getDirectory();"
                    "for await (const name of root.keys()) await root.removeEntry(name, { recursive: true });")

    def Script(self, body, *args):
        """Runs body, asynchronous JavaScript, in the page; gives what it returns."""
        return self.driver.execute_async_script(
            "const done = arguments[arguments.length - 1];"
            "(async (...args) => {" + body + "})(...arguments).then(done, (e) => done('error: ' + e));", *args)

    def Private(self, name, data=None):
        """The bytes of the file name in the page's private file system, or
        None; with data, writes them there first."""
        got = self.Script(
            "const root = await navigator.storage.getDirectory();"
            "if (args[1] !== null) {"
            "  const w = await (await root.getFileHandle(args[0], { create: true })).createWritable();"
            "  await w.write(Uint8Array.from(atob(args[1]), (c) => c.charCodeAt(0))); await w.close(); }"
            "try { const f = await (await root.getFileHandle(args[0])).getFile();"
            "  let text = ''; for (const b of new Uint8Array(await f.arrayBuffer())) text += String.fromCharCode(b);"
            "  return btoa(text); } catch (e) { return null; }",
            name, None if data is None else base64.b64encode(data).decode())
        return None if got is None else base64.b64decode(got)

    def test_a_granted_folder_receives_the_outputs_in_place_of_downloads(self):
        self.Private("InterpretedAnnotatedTempGrammar.txt", b"an older run\n")
        self.Script("window.showDirectoryPicker = () => navigator.storage.getDirectory();")
        self.Find("outputFolderPicker").click()
        self.wait.until(lambda d: d.find_element(By.ID, "outputFolderName").text != "Your browser's downloads")
        self.Choose(os.path.join(EXAMPLES, "learner"), os.path.join(EXAMPLES, ANNOTATION))
        self.Go()
        self.AskedAboutTheExample()
        self.Press("a")
        self.wait.until(lambda d: d.find_element(By.ID, "Command1").text.startswith("Done."))
        folder = tempfile.mkdtemp(dir=self.work)
        for name in ["InterpretedAnnotatedTempGrammar.txt", "InterpretedAnnotatedTempGrammar.xlsx"]:
            with open(os.path.join(folder, name), "wb") as f:
                f.write(self.Private(name))
        self.AssertSameOutputs({name: os.path.join(folder, name) for name in os.listdir(folder)}, self.expected)
        self.assertEqual(os.listdir(self.downloads), [])

    def test_a_kept_annotation_file_is_run_again_and_amended_in_place(self):
        original = read(os.path.join(EXAMPLES, ANNOTATION))
        self.Private(ANNOTATION, original)
        self.Script("const name = args[0];"
                    "window.showOpenFilePicker = async () => "
                    "  [await (await navigator.storage.getDirectory()).getFileHandle(name)];", ANNOTATION)
        self.Find("annotationFilePicker").click()
        self.wait.until(lambda d: d.find_element(By.ID, "annotationFileName").text == ANNOTATION)
        # The next visit: the file is kept, and nothing is chosen again but the folder.
        self.driver.get(self.url)
        self.wait.until(lambda d: d.find_element(By.ID, "annotationNote").text == "Kept from your last visit.")
        self.Find("learnerFolderInput").send_keys(os.path.join(EXAMPLES, "learner"))
        self.Go()
        self.AskedAboutTheExample()
        self.Press("m")
        outputs = self.WaitForDownloads(["InterpretedAnnotatedTempGrammar.txt", "InterpretedAnnotatedTempGrammar.xlsx"])
        expected = self.RunCli(os.path.join(EXAMPLES, "learner"), original, add_missing=True)
        self.AssertSameOutputs(outputs, expected)
        self.wait.until(lambda d: self.Private(ANNOTATION) != original)
        self.assertEqual(self.Private(ANNOTATION), read(expected[ANNOTATION]))


if __name__ == "__main__":
    reason = SandboxMissing()
    if reason is not None:
        print("SKIP: chromium cannot start with its sandbox here:", reason)
        sys.exit(77)  # ctest's skip
    unittest.main(argv=sys.argv[:1] + sys.argv[5:], verbosity=2)
