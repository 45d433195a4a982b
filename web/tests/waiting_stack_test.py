#!/usr/bin/python3
"""Every function on the stack that the run sets aside while it waits for an
answer is in web/asyncify-only.json.

The checked core (web/CMakeLists.txt) stops with "unreachable" as soon as a
function that the list leaves out is on that stack. Each kind of answer, and
answers after a first one (asked from a stack set aside and taken up again),
in a run of one learner folder and in compared runs, must end the checked
core's run as they end the page's own core's: the same status, questions and
captions, and the same outputs.

  waiting_stack_test.py CHECKED_CORE CORE PAGE_CORE_JS
"""

import os
import subprocess
import sys
import tempfile

CHECKED, CORE, PAGE_CORE = (os.path.abspath(arg) for arg in sys.argv[1:4])
NODE = ["node", "--no-experimental-fetch"]


def grammar(*names):
    return b"Index\tConstraint\tWeight\tViolations\r\n" + b"".join(
        b"%d\t%s\t1.5\t2\r\n" % (i + 1, name) for i, name in enumerate(names))


def learner(*names):
    return {"grammar.txt": grammar(*names),
            "programtrace.txt": b"Trace\r\n- B\t-1\t2\t.5\tns\r\nall constraints\t-9.5\r\n",
            "parameters.params": b"a=1\r\n"}


ANNOTATION = b"Constraint\tGloss\r\nB\tannotated\r\n"
# The one run misses A and C; the compared runs miss A, C and D.
ONE = [("learner", learner(b"A", b"B", b"C"))]
COMPARED = [("a", learner(b"A", b"B")), ("b", learner(b"C", b"B", b"D"))]

# title, learner folders, answers in turn (a question with none left is
# answered yes), questions asked, the run's status (0 completed, 1 declined)
CASES = [
    ("one run, yes to each", ONE, ["yes", "yes"], 2, 0),
    ("one run, yes to all", ONE, ["all"], 1, 0),
    ("one run, add missing after a yes", ONE, ["yes", "add"], 2, 0),
    ("one run, no", ONE, ["no"], 1, 1),
    ("one run, no after a yes", ONE, ["yes", "no"], 2, 1),
    ("compared runs, yes to each", COMPARED, [], 3, 0),
    ("compared runs, yes to all after a yes", COMPARED, ["yes", "all"], 2, 0),
    ("compared runs, add missing", COMPARED, ["add"], 1, 0),
    ("compared runs, no after a yes", COMPARED, ["yes", "no"], 2, 1),
]


def run(core, folders, answers, work, name):
    out = os.path.join(work, name)
    done = subprocess.run(NODE + [PAGE_CORE, core, ":".join(path for path, _ in folders),
                                  "notes.txt", out] + answers,
                          cwd=work, capture_output=True)
    # The workbooks carry the time they were written: their names alone.
    outputs = {output: None if output.endswith(".xlsx") else open(os.path.join(out, output), "rb").read()
               for output in sorted(os.listdir(out))} if os.path.isdir(out) else {}
    return done, outputs


def check(case, work):
    _, folders, answers, questions, status = case
    for path, files in folders:
        os.makedirs(os.path.join(work, path))
        for file, data in files.items():
            with open(os.path.join(work, path, file), "wb") as f:
                f.write(data)
    with open(os.path.join(work, "notes.txt"), "wb") as f:
        f.write(ANNOTATION)

    checked, checked_outputs = run(CHECKED, folders, answers, work, "checked")
    if checked.returncode != status:
        # The function that stopped, the first on the stack, is one the list leaves out.
        stack = list(dict.fromkeys(line.strip() for line in checked.stderr.decode("latin1").split("\n")
                                   if line.startswith("RuntimeError") or "wasm-function" in line))
        return "status %d, not %d: %s" % (checked.returncode, status, "\n  ".join(stack) or
                                           checked.stderr.decode("latin1")[:2000])
    asked = checked.stdout.count(b"\nquestion: ")
    if asked != questions:
        return "%d questions, not %d: %s" % (asked, questions, checked.stdout.decode("latin1"))
    page, page_outputs = run(CORE, folders, answers, work, "page")
    if (page.returncode, page.stdout) != (checked.returncode, checked.stdout):
        return "the page's core ended otherwise: status %d, %s" % (page.returncode,
                                                                   page.stdout.decode("latin1"))
    if page_outputs != checked_outputs:
        return "the outputs differ: page %s, checked %s" % (sorted(page_outputs), sorted(checked_outputs))
    return None


def main():
    failed = 0
    for case in CASES:
        with tempfile.TemporaryDirectory() as work:
            problem = check(case, work)
        print("%s %s%s" % ("FAIL" if problem else "ok  ", case[0], ": " + problem if problem else ""))
        failed += bool(problem)
    print("%d of %d cases failed" % (failed, len(CASES)))
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
