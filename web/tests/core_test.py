#!/usr/bin/python3
"""The page's core under Node against tessary-cli, byte for byte.

For each case (a table of named ones, then random ones) both are run on the
same learner folder, or several whose runs are compared, and annotation
file, the CLI from the case's folder as the page names its files: each
learner folder by its path there, the annotation file, the interpreted file
(or the comparison) and the workbook in ".". The interpreted files
must be the same bytes; the workbooks, read back by openpyxl, the same
cells, types and presentation, and each number cell the same text, the
shortest that reads back as its number; a failure the same message; the
coverage questions the CLI's warnings, asked in turn. Every other case runs the
page's core with stores of parts of a few bytes, so that its small files
cross parts as a large run's do.

  core_test.py CLI CORE PAGE_CORE_JS DUMP_WORKBOOK [RANDOM_CASES]
"""

import concurrent.futures
import os
import random
import subprocess
import sys
import tempfile

CLI, CORE, PAGE_CORE, DUMP = (os.path.abspath(arg) for arg in sys.argv[1:5])
RANDOM_CASES = int(sys.argv[5]) if len(sys.argv) > 5 else 40
NODE = ["node", "--no-experimental-fetch"]
HEADING = b"Index\tConstraint\tWeight\tViolations\r\n"
# The page's part sizes, in turn: its own, and a few bytes.
PART_SIZES = (None, 7)


def grammar(*rows, end=b"\r\n"):
    return HEADING + b"".join(b"%d\t%s\t%s\t%s%s" % (i + 1, n, w, v, end) for i, (n, w, v) in enumerate(rows))


def trace(*rows, plog=b"-812.44", end=b"\r\n"):
    lines = [b"Trace" + end] + [b"- %s\t%s\t%s\t%s\t%s%s" % (row + (end,)) for row in rows]
    return b"".join(lines) + b"all constraints\t" + plog + end


EXAMPLE = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "examples")


def example(name):
    with open(os.path.join(EXAMPLE, name), "rb") as f:
        return f.read()


BASIC_GRAMMAR = grammar((b"*CC", b"2.5", b"14"), (b"Onset", b"-1", b"3"))
BASIC_TRACE = trace((b"*CC", b"-10.5", b"3.2", b".07", b"ns"))
PARAMS = b"a=1\r\nb=2\r\n"
ALL = {"grammar.txt": BASIC_GRAMMAR, "programtrace.txt": BASIC_TRACE, "parameters.params": PARAMS}

def learner_files(folder):
    return {n: example(folder + "/" + n) for n in ALL}


OTHER_GRAMMAR = grammar((b"Onset", b"0.75", b"9"), (b"NoCoda", b"4", b"1"), (b"*CC", b"1e-3", b"2"))
OTHER = {**ALL, "grammar.txt": OTHER_GRAMMAR,
         "programtrace.txt": trace((b"NoCoda", b"1", b"2", b"3", b"*"), plog=b"-3.5")}

# Weights and statistics whose cells "%.16G" would spell with more digits
# than they have, or with too few to read back.
SHORTEST = {**ALL, "grammar.txt": grammar((b"A", b"-812.44", b"1"), (b"B", b"0.6666667", b"2"),
                                          (b"C", b"9.2", b"3"), (b"D", b"1e-05", b"4")),
            "programtrace.txt": trace((b"A", b"123456789012345680", b"5e-324", b"0.30000000000000004", b"*"),
                                      (b"B", b"-0", b"1e-05", b"-812.44", b"ns"))}

# name, learner files (of the folder "learner", or a list of (folder, its
# files) whose runs are compared), annotation file name, its bytes
CASES = [
    ("the example", {n: example("learner/" + n) for n in ALL}, "AnnotatedTempGrammar.txt",
     example("AnnotatedTempGrammar.txt")),
    ("the worked example", ALL, "notes.txt",
     b"Name\tGloss\r\n*CC\tno clusters\r\nOnset\tneeds onset\tstrong\r\n"),
    ("only the heading", ALL, "notes.txt", b"Name\tGloss\r\n"),
    ("wider heading", ALL, "notes.txt", b"a\tb\tc\td\r\n*CC\r\nOnset\tx\r\n"),
    ("trimmed keys", ALL, "notes.txt", b"h\r\n  Onset  \tx\r\n *CC\r\n"),
    ("blank lines", {**ALL, "grammar.txt": BASIC_GRAMMAR + b"\r\n"}, "notes.txt", b"h\r\n\r\n*CC\r\n"),
    ("names compared exactly", ALL, "notes.txt", b"h\r\nonset\r\n*cc\r\n"),
    ("repeated names", {**ALL, "grammar.txt": grammar((b"A", b"1", b"1"), (b"A", b"2", b"2")),
                        "programtrace.txt": trace((b"A", b"1", b"2", b"3", b"4"), (b"A", b"5", b"6", b"7", b"8"))},
     "notes.txt", b"h\r\nA\r\nA\tagain\r\n"),
    ("Testing.txt", ALL, "Testing.txt", b"h\r\n*CC\r\n"),
    ("LF file", ALL, "notes.txt", b"h\ng\n*CC\tx\nOnset\n"),
    ("CR file", ALL, "notes.txt", b"h\rOnset\tx\r*CC\r"),
    ("byte-order mark", ALL, "notes.txt", b"\xef\xbb\xbfh\tg\r\n*CC\r\n"),
    ("Windows-1252 names", {**ALL, "grammar.txt": grammar((b"caf\xe9", b"0.5", b"1"), (b"na\xefve", b"3", b"2"))},
     "notes.txt", b"h\r\ncaf\xe9\tcoffee\r\n"),
    ("weights in every form", {**ALL, "grammar.txt": grammar(
        (b"A", b"0.5", b"1"), (b"B", b"-1", b"2"), (b"C", b"1e-5", b"3"), (b"D", b"12345678", b"4"),
        (b"E", b"1.5D3", b"5"), (b"F", b" 2 . 5", b"6"), (b"G", b"x", b"7"), (b"H", b"3.4028236e38", b"8"))},
     "notes.txt", b"h\r\nA\r\nB\r\nC\r\nD\r\nE\r\nF\r\nG\r\n"),
    ("numbers that sixteen digits spell long", SHORTEST, "notes.txt", b"h\r\nA\r\nB\r\nC\r\nD\r\n"),
    ("numbers that sixteen digits spell long, compared", [("a", SHORTEST), ("b", OTHER)], "notes.txt",
     b"h\r\nA\r\nB\r\n"),
    ("no parameters", {**ALL, "parameters.params": b""}, "notes.txt", b"h\r\n*CC\r\n"),
    ("long line", ALL, "notes.txt", b"h\r\n*CC\t" + b"x" * 300000 + b"\r\n"),
    ("cells that look like other things", ALL, "notes.txt",
     b"h\r\n*CC\t3/4\t=1+1\t10%\tTRUE\t12\r\n"),
    ("missing trace file", {"grammar.txt": BASIC_GRAMMAR, "parameters.params": PARAMS}, "notes.txt", b"h\r\n"),
    ("missing grammar file", {"programtrace.txt": BASIC_TRACE}, "notes.txt", b"h\r\n"),
    ("no learner files", {}, "notes.txt", b"h\r\n"),
    ("missing parameters file", {"grammar.txt": BASIC_GRAMMAR, "programtrace.txt": BASIC_TRACE},
     "notes.txt", b"h\r\n*CC\r\n"),
    ("empty grammar file", {**ALL, "grammar.txt": b""}, "notes.txt", b"h\r\n"),
    ("empty annotation file", ALL, "notes.txt", b""),
    ("weight too large", {**ALL, "grammar.txt": grammar((b"A", b"1e39", b"1"))}, "notes.txt", b"h\r\nA\r\n"),
    ("an HTML name", ALL, "<b>bold<b> &amp; <i>.txt", b"h\r\n*CC\r\n"),
    ("an empty file with an HTML name", ALL, "<img src=x onerror=alert(1)>.txt", b""),
    ("the example's two runs compared", [("gain-0.01/learner", learner_files("gain-0.01/learner")),
                                         ("learner", learner_files("learner"))],
     "AnnotatedTempGrammar.txt", example("AnnotatedTempGrammar.txt")),
    ("three runs, two of one name", [("alpha/run", ALL), ("beta/run", OTHER), ("gamma", ALL)], "notes.txt",
     b"h\tg\r\n*CC\tx\r\nNoCoda\r\n"),
    ("compared runs, one without its trace", [("a", ALL), ("b", {**ALL, "programtrace.txt": None})],
     "notes.txt", b"h\r\n*CC\r\n"),
    ("one folder compared with itself", [("a", ALL), ("a", ALL)], "notes.txt", b"h\r\n"),
    ("run names with control characters and cases beyond ASCII",
     [("a/run\t1", ALL), ("b/run\n1", OTHER), ("c/run\r1", ALL), ("x/\u00c4rger", OTHER),
      ("y/\u00e4rger", ALL), ("\u03c3", OTHER), ("\u03c2", ALL)],
     "notes.txt", b"h\tg\r\n*CC\tx\r\nNoCoda\r\n"),
]


def random_case(rng, number):
    end = rng.choice([b"\r\n", b"\n", b"\r"])
    alphabet = [bytes([c]) for c in range(33, 127) if c not in (9,)] + [bytes([c]) for c in range(0x80, 0x100)]

    def name():
        return b"".join(rng.choice(alphabet) for _ in range(rng.randint(1, 12)))

    def number_text():
        return rng.choice([b"%.3f" % rng.uniform(-50, 50), b"%d" % rng.randint(-9, 99999),
                           b"%.2e" % rng.uniform(-1, 1), b".5", b"", b"n/a", b" 4.25 "])

    names = [name() for _ in range(rng.randint(0, 30))]
    g = HEADING + b"".join(b"%d\t%s\t%s\t%d%s" % (i + 1, n, number_text(), rng.randint(0, 99), end)
                           for i, n in enumerate(names))
    t = b"Trace" + end + b"".join(
        b"- %s\t%s\t%s\t%s\t%s%s" % (n, number_text(), number_text(), number_text(), rng.choice([b"ns", b"*", b"***"]), end)
        for n in names if rng.random() < 0.7) + b"all\t" + number_text() + end
    params = b"".join(b"p%d=%s%s" % (i, number_text(), end) for i in range(rng.randint(0, 4)))
    lines = [b"Constraint\tNote" + b"\tmore" * rng.randint(0, 3)]
    for _ in range(rng.randint(0, 40)):
        key = rng.choice(names) if names and rng.random() < 0.6 else name()
        line = b" " * rng.randint(0, 2) + key + b" " * rng.randint(0, 2)
        line += b"".join(b"\t" + name() for _ in range(rng.randint(0, 4)))
        if rng.random() < 0.05:
            line += b"\t" + b"y" * rng.randint(1000, 70000)
        lines.append(line)
    annotation = end.join(lines) + (end if rng.random() < 0.8 else b"")
    if rng.random() < 0.2:
        annotation = b"\xef\xbb\xbf" + annotation
    files = {"grammar.txt": g, "programtrace.txt": t, "parameters.params": params}
    return ("random %d" % number, files, "notes%d.txt" % number, annotation)


def random_comparison(rng, number):
    """Two to four random runs under one random annotation file."""
    runs = [random_case(rng, number * 10 + r) for r in range(rng.randint(2, 4))]
    title, _, annotation_name, annotation = runs[0]
    return ("compared " + title, [("run%d" % r, run[1]) for r, run in enumerate(runs)],
            annotation_name, annotation)


def write(path, data):
    with open(path, "wb") as f:
        f.write(data)


def read(path):
    with open(path, "rb") as f:
        return f.read()


def dump(path):
    return subprocess.run([DUMP, path], check=True, capture_output=True).stdout


def compare(case, work, part_size):
    title, learner, annotation_name, annotation = case
    folders = learner if isinstance(learner, list) else [("learner", learner)]
    folder = os.path.join(work, "case")
    os.mkdir(folder)
    for path, files in folders:
        os.makedirs(os.path.join(folder, path), exist_ok=True)
        for name, data in files.items():
            if data is not None:
                write(os.path.join(folder, path, name), data)
    write(os.path.join(folder, annotation_name), annotation)

    page_out = os.path.join(work, "page")
    page = subprocess.run(NODE + [PAGE_CORE, CORE, ":".join(path for path, _ in folders),
                                  annotation_name, page_out],
                          cwd=folder, capture_output=True,
                          env=dict(os.environ, PAGE_CORE_PART_SIZE=str(part_size or "")))
    if page.returncode not in (0, 1):
        return "the page's core crashed: " + page.stderr.decode("latin1")
    # Split at LF alone: names may hold any other byte.
    said = [line.decode("latin1") for line in page.stdout.split(b"\n")]
    # Failures and notices, which the CLI prints alike.
    failures = [line.split(": ", 1)[1] for line in said if line.startswith(("failure: ", "notice: "))]
    questions = [line[len("question: "):] for line in said if line.startswith("question: ")]
    outputs = sorted(os.listdir(page_out)) if os.path.isdir(page_out) else []

    interpreted = [name for name in outputs if not name.endswith(".xlsx")]
    workbooks = [name for name in outputs if name.endswith(".xlsx")]
    workbook = workbooks[0] if workbooks else "Interpreted.xlsx"
    learner_folders = [word for path, _ in folders for word in ("--learner-folder", path)]
    cli = subprocess.run([CLI] + learner_folders + ["--annotation-file", annotation_name,
                          "--program-folder", ".", "--xlsx", "./" + workbook],
                         cwd=folder, capture_output=True)
    errors = [line.decode("latin1") for line in cli.stderr.split(b"\n")]
    cli_failures = [line[len("tessary-cli: "):] for line in errors if line.startswith("tessary-cli: ")]
    warnings = [line + "  Continue?" for line in errors if line.startswith("Caution:  ")]

    if (cli.returncode == 0) != (page.returncode == 0):
        return "CLI status %d, page %d: %s %s" % (cli.returncode, page.returncode, errors, said)
    if cli_failures != failures:
        return "failures differ: CLI %s, page %s" % (cli_failures, failures)
    if warnings != questions:
        return "questions differ: CLI %s, page %s" % (warnings[:3], questions[:3])
    if cli.returncode != 0:
        return None if not outputs else "the page offered %s after a failure" % outputs
    printed = [line.decode("latin1") for line in cli.stdout.split(b"\n")]
    if len(interpreted) != 1 or printed[0] != "./" + interpreted[0] or printed[1] != "./" + workbook:
        return "names differ: CLI %s, page %s" % (printed, outputs)
    if read(os.path.join(folder, interpreted[0])) != read(os.path.join(page_out, interpreted[0])):
        return "the interpreted files differ"
    cli_dump = dump(os.path.join(folder, workbook))
    if cli_dump != dump(os.path.join(page_out, workbook)):
        return "the workbooks differ"
    # A number cell: "cell ROW COLUMN n BOLD REPR STORED SHORTEST".
    cells = [line.split() for line in cli_dump.split(b"\n") if line.startswith(b"cell ")]
    long = [cell for cell in cells if cell[3] == b"n" and cell[6] != cell[7]]
    if long:
        return "number cells not in their shortest spelling: %s" % long[:3]
    return None


def main():
    rng = random.Random(2029)
    cases = (CASES + [random_case(rng, n) for n in range(RANDOM_CASES)] +
             [random_comparison(rng, n) for n in range(RANDOM_CASES // 4)])
    def run(numbered):
        number, case = numbered
        with tempfile.TemporaryDirectory() as work:
            return compare(case, work, PART_SIZES[number % len(PART_SIZES)])

    failed = 0
    with concurrent.futures.ThreadPoolExecutor(max_workers=3) as pool:
        problems = list(pool.map(run, enumerate(cases)))
    for case, problem in zip(cases, problems):
        if problem:
            failed += 1
            print("FAIL %s: %s" % (case[0], problem))
        else:
            print("ok   %s" % case[0])
    print("%d of %d cases differ" % (failed, len(cases)))
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
