// tessary-cli end to end: the real executable, its exit status, streams and files.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "SmallTmpfs.h"
#include "StandInLibreOffice.h"
#include "TempFolder.h"
#include "workbook/WorkbookReader.h"

namespace {

using tessary::testing::TempFolder;

// status is the shell's exit status, or -1 where the shell itself did not exit normally; out and
// err hold everything captured, byte for byte.
struct Result {
  int status;
  std::string out;
  std::string err;
};

// Each ' becomes '\'' (close the quote, an escaped quote, reopen it), so any argument reaches the
// program as one word: it's becomes 'it'\''s'.
std::string Quote(const std::string& arg) {
  std::string quoted = "'";
  for (char c : arg) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return quoted + "'";
}

// Each test gets three fresh folders: learner holds one run's grammar, trace and parameters,
// program holds the annotation file notes.txt, and streams holds the captured output.
class CliTest : public ::testing::Test {
 protected:
  CliTest() {
    // Coda is in the grammar but not in notes.txt, so a default run warns about it; every file
    // uses CR LF line ends.
    learner.Write("grammar.txt", "h\r\nx\t*CC\t2.5\t14\r\nx\tCoda\t1\t2\r\n");
    learner.Write("programtrace.txt", "- *CC\t-10.5\t3.2\t.07\tns\r\nall\t-123.5\r\n");
    learner.Write("parameters.params", "a=1\r\n");
    program.Write("notes.txt", "Name\tGloss\r\n*CC\tno clusters\r\n");
  }

  Result Run(const std::vector<std::string>& args, const std::string& workingFolder = ".") {
    return Shell(Cli(args), workingFolder);
  }

  // The shell words that run tessary-cli with args.
  static std::string Cli(const std::vector<std::string>& args) {
    // LC_ALL=C pins the child's locale, so the message text cannot change with the environment
    // that runs the tests; TESSARY_CLI is supplied by the build as the executable's path.
    std::string command = "LC_ALL=C " + Quote(TESSARY_CLI);
    for (const std::string& arg : args) command += " " + Quote(arg);
    return command;
  }

  // Runs a shell line in workingFolder; what it leaves on stdout and stderr
  // (unless it redirects them itself) is captured.
  Result Shell(const std::string& line, const std::string& workingFolder = ".") {
    // The braces group line, so the capture covers all of it, while a redirection that line makes
    // for itself applies inside the group and takes that stream away from the capture. If the cd
    // fails, the line does not run.
    const std::string command = "cd " + Quote(workingFolder) + " && { " + line + "; } >" +
                                Quote(streams / "out") + " 2>" + Quote(streams / "err");
    // std::system returns a wait status. A command that a signal kills inside the shell shows up
    // as the shell's normal exit 128 plus the signal, which the control in the file size test
    // relies on.
    int raw = std::system(command.c_str());
    return Result{WIFEXITED(raw) ? WEXITSTATUS(raw) : -1, streams.Read("out"), streams.Read("err")};
  }

  // The arguments of a run on the fixture's files, followed by extra.
  std::vector<std::string> Args(std::vector<std::string> extra = {}) const {
    // The annotation file is a bare name, so it is found in the program folder; the program folder
    // itself is passed as an absolute path.
    std::vector<std::string> args = {"--learner-folder", learner.Path(),     "--annotation-file",
                                     "notes.txt",        "--program-folder", program.Path()};
    args.insert(args.end(), extra.begin(), extra.end());
    return args;
  }

  // Capturing into a folder of its own keeps the out and err files out of program.Listing().
  TempFolder learner, program, streams;
};

// What a run on the fixture's files writes and warns.
const std::string kTable =
    "Index\tName\tGloss\tWght.\tViols.\tDisc. order\tPlog\tChiSquare\tp\tSignificance\r\n"
    "1\t*CC\tno clusters\t 2.5 \t14\t 1 \t-10.5\t3.2\t.07\tns\r\n"
    "2\tzzzControlFile\t a=1\r\n"
    "3\tzzzzPlog of entire grammar\t-123.5\r\n";
// The warning names the annotation file as it was given on the command line, not as a full path;
// with several learner folders the wording changes, as a test further down shows.
const std::string kCodaWarning =
    "Caution:  the constraint Coda was present in the output file, but not in the annotation "
    "file notes.txt.\n";

// The expected table follows from the fixture: the *CC row takes 2.5 and 14 from grammar.txt and
// -10.5, 3.2, .07 and ns from the trace; a=1 comes from the parameters and -123.5 from the trace's
// "all" line. Coda appears only in the warning.
TEST_F(CliTest, SuccessPrintsThePathAndWarnsOnStderr) {
  Result r = Run({"--learner-folder", learner.Path(), "--annotation-file", "notes.txt",
                  "--program-folder", program.Path()});
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.out, program / "Interpretednotes.txt" + "\n");
  EXPECT_EQ(r.err,
            "Caution:  the constraint Coda was present in the output file, but not in the "
            "annotation file notes.txt.\n");
  EXPECT_EQ(program.Read("Interpretednotes.txt"),
            "Index\tName\tGloss\tWght.\tViols.\tDisc. order\tPlog\tChiSquare\tp\tSignificance\r\n"
            "1\t*CC\tno clusters\t 2.5 \t14\t 1 \t-10.5\t3.2\t.07\tns\r\n"
            "2\tzzzControlFile\t a=1\r\n"
            "3\tzzzzPlog of entire grammar\t-123.5\r\n");
  EXPECT_FALSE(program.Exists("LastFileOpened.txt"));
}

// A warning is copied into the stream's buffer at once where it fits; one
// longer than the whole buffer goes piece by piece, and both come whole.
TEST_F(CliTest, AWarningLongerThanTheStreamsBufferComesWhole) {
  // The name is 300000 characters long, so the first warning is far longer than the buffer; the
  // warnings come in grammar order, the long one before Coda.
  const std::string longName(300000, 'N');
  learner.Write("grammar.txt",
                "h\r\nx\t*CC\t2.5\t14\r\nx\t" + longName + "\t1\t2\r\nx\tCoda\t1\t2\r\n");
  Result r = Run(Args());
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.err, "Caution:  the constraint " + longName +
                       " was present in the output file, but not in the annotation file "
                       "notes.txt.\n" +
                       kCodaWarning);
}

TEST_F(CliTest, ProgramFolderDefaultsToTheWorkingFolder) {
  // Without --program-folder, notes.txt is found in the working folder, and the table is written
  // there too.
  Result r =
      Run({"--annotation-file", "notes.txt", "--learner-folder", learner.Path()}, program.Path());
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.out, program / "Interpretednotes.txt" + "\n");
  EXPECT_TRUE(program.Exists("Interpretednotes.txt"));
}

TEST_F(CliTest, FailureExitsOneAndLeavesTheEarlierOutput) {
  program.Write("Interpretednotes.txt", "earlier");
  // Writing and then removing the file means parameters.params is surely absent, whatever the
  // fixture wrote before.
  learner.Write("parameters.params", "");
  std::filesystem::remove(learner / "parameters.params");
  Result r = Run({"--learner-folder", learner.Path(), "--annotation-file", "notes.txt",
                  "--program-folder", program.Path()});
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.out, "");
  EXPECT_EQ(r.err, "tessary-cli: File not found: " + (learner / "parameters.params") + "\n");
  EXPECT_EQ(program.Read("Interpretednotes.txt"), "earlier");
  // The listing shows that no partly written or temporary file is left beside the earlier output.
  EXPECT_EQ(program.Listing(), "Interpretednotes.txt notes.txt");
}

// A disk that fills while the workbook is written: one line, ours, naming
// the workbook; none of the workbook library's own.
TEST_F(CliTest, FullDiskForTheWorkbookSaysOnlyOurLine) {
  std::string annotation = "Name\tGloss\r\n";
  // 40000 rows make the workbook far larger than the 1 MiB tmpfs, while notes.txt stays on the
  // ordinary disk, so only the workbook's target fills up.
  for (int i = 0; i < 40000; ++i) annotation += "*CC\tno clusters " + std::to_string(i) + "\r\n";
  program.Write("notes.txt", annotation);
  program.MakeFolder("small");
  // The earlier workbook must be written after mounting, so that it lands on the tmpfs. disk is a
  // local, so it is unmounted when the body ends, before the fixture's folders remove their trees.
  tessary::testing::SmallTmpfs disk(program / "small", "1m");
  if (!disk.Mounted()) GTEST_SKIP() << "cannot mount a tmpfs here (needs root)";
  const std::string workbook = program / "small/notes.xlsx";
  TempFolder::WriteFile(workbook, "earlier workbook");
  Result r = Run(Args({"--xlsx", workbook}));
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.out, "");
  EXPECT_EQ(r.err, "tessary-cli: Disk full: " + workbook + "\n");
  EXPECT_EQ(TempFolder::ReadFile(workbook), "earlier workbook");
  // The listing does not look inside small; the mount point is the only thing added to program.
  EXPECT_EQ(program.Listing(), "notes.txt small");
}

TEST_F(CliTest, UsageErrorsExitTwo) {
  // Each case lacks a required option or a value, or carries an unknown option or a stray word;
  // every one must give status 2, the usage on stderr and nothing on stdout.
  const std::vector<std::vector<std::string>> cases = {
      {},
      {"--learner-folder", "x"},
      {"--annotation-file", "x"},
      {"--learner-folder", "x", "--annotation-file"},
      {"--learner-folder", "x", "--annotation-file", "y", "--bogus"},
      {"--learner-folder", "x", "--learner-folder", "", "--annotation-file", "y"},
      {"stray"},
  };
  for (const std::vector<std::string>& args : cases) {
    Result r = Run(args);
    EXPECT_EQ(r.status, 2) << testing::PrintToString(args);
    EXPECT_NE(r.err.find("Usage: tessary-cli --learner-folder DIR --annotation-file NAME"),
              std::string::npos);
    EXPECT_EQ(r.out, "");
  }
}

TEST_F(CliTest, HelpPrintsUsageOnStdout) {
  Result r = Run({"--help"});
  EXPECT_EQ(r.status, 0);
  // rfind(text, 0) returns 0 only when out begins with the usage line.
  EXPECT_EQ(r.out.rfind("Usage: tessary-cli --learner-folder DIR --annotation-file NAME", 0), 0u);
  EXPECT_EQ(r.err, "");
}

TEST_F(CliTest, HelpAndVersionAnswerWhereTheyStand) {
  const std::string usage = Run({"--help"}).out;
  const std::string version = std::string("tessary-cli ") + TESSARY_VERSION + "\n";
  // --help and --version answer wherever they stand, even beside unknown options or options
  // without their values; of the two, the one given first decides, so "--version --help" prints
  // the version.
  const std::vector<std::pair<std::vector<std::string>, std::string>> cases = {
      {{"-h"}, usage},
      {{"--help", "--bogus"}, usage},
      {{"--learner-folder", "x", "-h", "--learner-folder"}, usage},
      {{"--version"}, version},
      {{"--version", "--help"}, version},
  };
  for (const auto& [args, out] : cases) {
    Result r = Run(args);
    EXPECT_EQ(r.status, 0) << testing::PrintToString(args);
    EXPECT_EQ(r.out, out) << testing::PrintToString(args);
    EXPECT_EQ(r.err, "") << testing::PrintToString(args);
  }
}

TEST_F(CliTest, OptionErrorsNameTheProblemAboveTheSynopsis) {
  const std::string help = Run({"--help"}).out;
  // The synopsis is help up to the first blank line, keeping that line's own line end:
  // "A\nB\n\nOptions" gives "A\nB\n".
  const std::string synopsis = help.substr(0, help.find("\n\n") + 1);
  const std::string usage = synopsis + "Run 'tessary-cli --help' for the options.\n";
  // When a check could fail in more than one way, these cases pin which message wins: an empty
  // second --learner-folder is reported as needing a value rather than as given twice, and
  // --missing with --output is reported as the pair.
  const std::vector<std::pair<std::vector<std::string>, std::string>> cases = {
      {{"--bogus=1"}, "unknown option '--bogus=1'"},
      {{"-h=1"}, "unknown option '-h=1'"},
      {{"--"}, "unknown option '--'"},
      {{"--help=me"}, "option '--help' takes no value"},
      {{"--version="}, "option '--version' takes no value"},
      {Args({"--strict=yes"}), "option '--strict' takes no value"},
      {Args({"--quiet", "--quiet"}), "option '--quiet' given twice"},
      {Args({"--strict", "--quiet", "--strict"}), "option '--strict' given twice"},
      {{"--learner-folder=x", "--learner-folder", "", "--annotation-file", "y"},
       "option '--learner-folder' needs a value"},
      {{"--annotation-file", "x", "--annotation-file=x"}, "option '--annotation-file' given twice"},
      {{"--learner-folder", "x", "--annotation-file"}, "option '--annotation-file' needs a value"},
      {{"--learner-folder", "x"}, "missing --annotation-file"},
      {{"--annotation-file=x", "--strict"}, "missing --learner-folder"},
      {Args({"--output="}), "option '--output' needs a value"},
      {Args({"--output", ""}), "option '--output' needs a value"},
      {Args({"--output=a", "--output", "b"}), "option '--output' given twice"},
      {Args({"--missing=yes"}), "option '--missing' takes no value"},
      {Args({"--missing", "--missing"}), "option '--missing' given twice"},
      {Args({"--missing", "--output", "-"}),
       "options '--output' and '--missing' exclude each other"},
      // An unset shell variable must not mean the root folder.
      {{"--learner-folder", "", "--annotation-file", "x"},
       "option '--learner-folder' needs a value"},
      {{"--learner-folder=", "--annotation-file", "x"}, "option '--learner-folder' needs a value"},
      {{"--learner-folder", "x", "--annotation-file", "x", "--program-folder", ""},
       "option '--program-folder' needs a value"},
      {{"--learner-folder", "x", "--annotation-file", "x", "--program-folder="},
       "option '--program-folder' needs a value"},
      // The printed path stays one line.
      {{"--learner-folder", "x", "--annotation-file", "notes\n.txt"},
       "option '--annotation-file' holds a line break"},
      {{"--learner-folder", "x", "--annotation-file=notes.txt\r", "--missing"},
       "option '--annotation-file' holds a line break"},
      {Args({"--output", "a\nb.txt"}), "option '--output' holds a line break"},
      {Args({"--output=\ra.txt"}), "option '--output' holds a line break"},
      {{"--learner-folder", "x", "--annotation-file", "x", "--program-folder", "p\nq"},
       "option '--program-folder' holds a line break"},
  };
  for (const auto& [args, problem] : cases) {
    Result r = Run(args);
    EXPECT_EQ(r.status, 2) << testing::PrintToString(args);
    EXPECT_EQ(r.err, "tessary-cli: " + problem + "\n" + usage) << testing::PrintToString(args);
    EXPECT_EQ(r.out, "");
  }
}

// Only the first '=' separates option from value, so the annotation file is "a=b.txt" and the
// table becomes Interpreteda=b.txt.
TEST_F(CliTest, ValuesMayFollowAnEqualsSign) {
  program.Write("a=b.txt", program.Read("notes.txt"));
  Result r = Run({"--learner-folder=" + learner.Path(), "--annotation-file=a=b.txt",
                  "--program-folder=" + program.Path()});
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.out, program / "Interpreteda=b.txt" + "\n");
  EXPECT_EQ(program.Read("Interpreteda=b.txt"), kTable);
}

TEST_F(CliTest, StrictAndQuietDecideStatusAndWarnings) {
  struct Case {
    std::vector<std::string> options;
    bool allAnnotated;
    int status;
    std::string err;
  };
  // --strict turns an unannotated constraint into exit status 3; --quiet drops the warning but
  // leaves the status. Once notes.txt lists Coda, even with an empty gloss, --strict gives 0. The
  // table is written in every case.
  const std::vector<Case> cases = {
      {{}, false, 0, kCodaWarning}, {{"--strict"}, false, 3, kCodaWarning},
      {{"--quiet"}, false, 0, ""},  {{"--strict", "--quiet"}, false, 3, ""},
      {{"--strict"}, true, 0, ""},
  };
  for (const Case& c : cases) {
    const std::string notes = "Name\tGloss\r\n*CC\tno clusters\r\n";
    program.Write("notes.txt", c.allAnnotated ? notes + "Coda\t\r\n" : notes);
    // Removing the table first makes Exists check this run's file, not one left by the previous
    // case.
    std::filesystem::remove(program / "Interpretednotes.txt");
    Result r = Run(Args(c.options));
    const std::string label = testing::PrintToString(c.options) + (c.allAnnotated ? " all" : "");
    EXPECT_EQ(r.status, c.status) << label;
    EXPECT_EQ(r.err, c.err) << label;
    EXPECT_EQ(r.out, program / "Interpretednotes.txt" + "\n") << label;
    EXPECT_TRUE(program.Exists("Interpretednotes.txt")) << label;
  }
}

TEST_F(CliTest, FailuresAreReportedWhateverTheOptions) {
  std::filesystem::remove(learner / "parameters.params");
  // A failed run is status 1 with its one line, whatever --strict and --quiet say.
  for (const std::vector<std::string>& options :
       std::vector<std::vector<std::string>>{{"--strict"}, {"--quiet"}, {"--strict", "--quiet"}}) {
    Result r = Run(Args(options));
    EXPECT_EQ(r.status, 1) << testing::PrintToString(options);
    EXPECT_EQ(r.err, "tessary-cli: File not found: " + (learner / "parameters.params") + "\n");
    EXPECT_EQ(r.out, "");
  }
}

// A stream that cannot be written is a failure, said on stderr while stderr
// still works; the interpreted file stays as written.
TEST_F(CliTest, UnwritableStreamsFailTheRun) {
  struct Case {
    const char* name;
    std::vector<std::string> options;
    std::string redirection;
    int status;
    std::string out;
    std::string err;
    bool writesTable;
  };
  const std::string path = program / "Interpretednotes.txt" + "\n";
  const std::string stdoutFull = "tessary-cli: Disk full: standard output\n";
  const std::string stdoutClosed = "tessary-cli: Bad file descriptor: standard output\n";
  // Writing to /dev/full fails with "Disk full", and >&- closes the descriptor, so writes fail
  // with "Bad file descriptor". A broken stderr still gives status 1 with nothing to read, except
  // with --quiet, which has nothing to warn. Usage errors normally exit 2 but give 1 once stderr
  // fails. With --output - no text file is written.
  const std::vector<Case> cases = {
      {"stdout full", {}, ">/dev/full", 1, "", kCodaWarning + stdoutFull, true},
      {"stdout closed", {}, ">&-", 1, "", kCodaWarning + stdoutClosed, true},
      {"stderr full", {}, "2>/dev/full", 1, path, "", true},
      {"stderr closed", {}, "2>&-", 1, path, "", true},
      {"both full", {}, ">/dev/full 2>/dev/full", 1, "", "", true},
      {"quiet, stderr full", {"--quiet"}, "2>/dev/full", 0, path, "", true},
      {"strict, stdout full", {"--strict"}, ">/dev/full", 1, "", kCodaWarning + stdoutFull, true},
      {"help, stdout full", {"--help"}, ">/dev/full", 1, "", stdoutFull, false},
      {"version, stdout closed", {"--version"}, ">&-", 1, "", stdoutClosed, false},
      {"usage error, stderr full", {"--bogus"}, "2>/dev/full", 1, "", "", false},
      {"table to full stdout", {"--output", "-"}, ">/dev/full", 1, "", stdoutFull, false},
      {"table to closed stdout", {"--output", "-"}, ">&-", 1, "", stdoutClosed, false},
      {"missing to full stdout", {"--missing"}, ">/dev/full", 1, "", stdoutFull, false},
  };
  for (const Case& c : cases) {
    std::filesystem::remove(program / "Interpretednotes.txt");
    // The redirection comes after the command inside Shell's braces, so it takes over only the
    // stream it names from the capture.
    Result r = Shell(Cli(Args(c.options)) + " " + c.redirection);
    EXPECT_EQ(r.status, c.status) << c.name;
    EXPECT_EQ(r.out, c.out) << c.name;
    EXPECT_EQ(r.err, c.err) << c.name;
    if (c.writesTable) {
      EXPECT_EQ(program.Read("Interpretednotes.txt"), kTable) << c.name;
    } else {
      EXPECT_FALSE(program.Exists("Interpretednotes.txt")) << c.name;
    }
  }
}

// Under a file size limit a write fails instead of the signal ending the
// process: the run says so, and the earlier output survives.
TEST_F(CliTest, FileSizeLimitIsReportedAsFileTooLarge) {
  std::string notes = "Name\tGloss\r\n";
  // 200 rows make both the table and the streamed copy larger than one block of the limit.
  for (int i = 0; i < 200; ++i) notes += "C" + std::to_string(i) + "\tsome gloss\r\n";
  program.Write("notes.txt", notes);
  program.Write("Interpretednotes.txt", "earlier");
  // The limit's unit is 512 bytes in some shells and 1024 in others; the
  // output is larger than either, the messages are smaller.
  const std::string limit = "ulimit -f 1 && ";
  // The child processes inherit this process's disposition through fork and exec, so setting the
  // default here makes the control meaningful; the old disposition is restored once all three runs
  // are done.
  void (*disposition)(int) = std::signal(SIGXFSZ, SIG_DFL);

  // The control: the same limit kills a writer that keeps the default action.
  Result control = Shell(limit + "head -c 100000 /dev/zero >" + Quote(program / "big"));
  Result toFile = Shell(limit + Cli(Args({"--quiet"})));
  Result toStdout =
      Shell(limit + Cli(Args({"--quiet", "--output", "-"})) + " >" + Quote(program / "piece"));
  std::signal(SIGXFSZ, disposition);

  EXPECT_EQ(control.status, 128 + SIGXFSZ);
  EXPECT_EQ(toFile.status, 1);
  EXPECT_EQ(toFile.err,
            "tessary-cli: File too large: " + (program / "Interpretednotes.txt") + "\n");
  EXPECT_EQ(toFile.out, "");
  EXPECT_EQ(toStdout.status, 1);
  EXPECT_EQ(toStdout.err, "tessary-cli: File too large: standard output\n");
  EXPECT_EQ(program.Read("Interpretednotes.txt"), "earlier");
  // big and piece stay as the shell created them; apart from these, nothing is added beside the
  // earlier output.
  EXPECT_EQ(program.Listing(), "Interpretednotes.txt big notes.txt piece");
}

// A relative path starts from the working folder, not the program folder.
TEST_F(CliTest, OutputGoesToThePathGivenWhichIsPrinted) {
  TempFolder elsewhere;
  struct Case {
    std::vector<std::string> options;
    std::string workingFolder;
    std::string printed;
    std::string written;
  };
  // A relative path is printed as given and resolved against the working folder, including a
  // subfolder and a space; an absolute path is printed and used as it stands.
  const std::vector<Case> cases = {
      {{"--output", "run1.txt"}, elsewhere.Path(), "run1.txt", elsewhere / "run1.txt"},
      {{"--output=tables/run 2.txt"},
       program.Path(),
       "tables/run 2.txt",
       program / "tables/run 2.txt"},
      {{"--output", elsewhere / "run3.txt", "--strict"},
       ".",
       elsewhere / "run3.txt",
       elsewhere / "run3.txt"},
  };
  program.MakeFolder("tables");
  for (const Case& c : cases) {
    Result r = Run(Args(c.options), c.workingFolder);
    // The last case ends with --strict, and Coda is unannotated, so only that case exits 3.
    EXPECT_EQ(r.status, c.options.back() == "--strict" ? 3 : 0) << c.printed;
    EXPECT_EQ(r.out, c.printed + "\n");
    EXPECT_EQ(r.err, kCodaWarning);
    EXPECT_EQ(TempFolder::ReadFile(c.written), kTable) << c.printed;
  }
  // --output takes the table's place, so no Interpretednotes.txt appears in the program folder.
  EXPECT_EQ(program.Listing(), "notes.txt tables");
  EXPECT_EQ(elsewhere.Listing(), "run1.txt run3.txt");
}

TEST_F(CliTest, FailedOutputLeavesTheEarlierFileAtThePath) {
  TempFolder elsewhere;
  elsewhere.Write("table.txt", "earlier");
  std::filesystem::remove(learner / "parameters.params");
  // The run fails before the table is complete, so the earlier table.txt keeps its bytes and no
  // other file appears beside it.
  Result r = Run(Args({"--output", elsewhere / "table.txt"}));
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.out, "");
  EXPECT_EQ(r.err, "tessary-cli: File not found: " + (learner / "parameters.params") + "\n");
  EXPECT_EQ(elsewhere.Read("table.txt"), "earlier");
  EXPECT_EQ(elsewhere.Listing(), "table.txt");
  EXPECT_EQ(program.Listing(), "notes.txt");
}

// The path given is checked as the run's own output is: it may name no input,
// however it is spelled, and no special file. Each case ends by itself.
TEST_F(CliTest, OutputPathsThatWouldDestroySomethingAreRefused) {
  // Opening a FIFO for writing blocks until a reader comes, so each case runs under timeout 10;
  // env is needed because the command begins with the LC_ALL=C assignment, which timeout cannot
  // run by itself.
  ASSERT_EQ(mkfifo((program / "fifo").c_str(), 0600), 0);
  // notes.txt is relative to the working folder and names the annotation input; "./grammar.txt"
  // names the same grammar in another spelling, and both count as inputs.
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"notes.txt", "Output would replace an input: notes.txt"},
      {learner / "./grammar.txt", "Output would replace an input: " + (learner / "./grammar.txt")},
      {learner / "programtrace.txt",
       "Output would replace an input: " + (learner / "programtrace.txt")},
      {"fifo", "Path/File access error: fifo"},
  };
  for (const auto& [path, message] : cases) {
    Result r = Shell("timeout 10 env " + Cli(Args({"--output", path})), program.Path());
    EXPECT_EQ(r.status, 1) << path;
    EXPECT_EQ(r.err, "tessary-cli: " + message + "\n") << path;
    EXPECT_EQ(r.out, "") << path;
  }
  // The table streamed onto the end of its own annotation file would feed on itself.
  Result r =
      Shell("timeout 10 env " + Cli(Args({"--output", "-"})) + " >>notes.txt", program.Path());
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.err, "tessary-cli: Output would replace an input: standard output\n");
  EXPECT_EQ(program.Read("notes.txt"), "Name\tGloss\r\n*CC\tno clusters\r\n");
  EXPECT_EQ(learner.Read("grammar.txt"), "h\r\nx\t*CC\t2.5\t14\r\nx\tCoda\t1\t2\r\n");
  EXPECT_EQ(learner.Listing(), "grammar.txt parameters.params programtrace.txt");
  EXPECT_EQ(program.Listing(), "fifo notes.txt");
}

// The table streams into the next process of a pipeline; the status is the
// run's, which the shell would otherwise hide behind the pipeline's.
TEST_F(CliTest, StandardOutputCarriesTheTableThroughAPipe) {
  // A pipeline's status is that of cat, the last command, so the group writes the tool's own $? to
  // a file, which the test then reads.
  const std::string table = streams / "table";
  const std::string status = streams / "status";
  // Each element of the braced list is converted into a fresh std::string strict, and the empty
  // one adds no option.
  for (const std::string strict : {"", "--strict"}) {
    std::vector<std::string> options = {"--output", "-"};
    if (!strict.empty()) options.push_back(strict);
    Result r = Shell("{ " + Cli(Args(options)) + "; echo $? >" + Quote(status) + "; } | cat >" +
                     Quote(table));
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(TempFolder::ReadFile(status), strict.empty() ? "0\n" : "3\n");
    EXPECT_EQ(TempFolder::ReadFile(table), kTable);
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.err, kCodaWarning);
  }
  EXPECT_EQ(program.Listing(), "notes.txt");
}

// A path that names standard output, a pipe here, is refused before the run
// starts: the table has '--output -' of its own, and a workbook is a file
// that takes its name only when complete. A link to another pipe is no file
// either. Nothing goes down the pipe, and nothing is written.
TEST_F(CliTest, PathsToStandardOutputAreRefused) {
  const std::string piped = streams / "piped";
  const std::string status = streams / "status";
  // /dev/stdout, /proc/self/fd/1 and /dev/fd/1 are refused while the options are read, with status
  // 2; /dev/fd/3, made a copy of the pipe by 3>&1 while stdout goes to /dev/null, is refused only
  // at run time, with status 1.
  const struct Case {
    std::vector<std::string> options;
    const char* redirections;  // of tessary-cli, inside the pipeline
    int status;
    std::string problem;  // the first line on stderr
  } cases[] = {
      {{"--output", "/dev/stdout"},
       "",
       2,
       "option '--output' names standard output: use '--output -'"},
      {{"--output=/proc/self/fd/1"},
       "",
       2,
       "option '--output' names standard output: use '--output -'"},
      {{"--xlsx", "/dev/stdout"}, "", 2, "option '--xlsx' cannot write to standard output"},
      {{"--output", "-", "--xlsx", "/dev/fd/1"},
       "",
       2,
       "option '--xlsx' cannot write to standard output"},
      {{"--output", "/dev/fd/3"}, " 3>&1 >/dev/null", 1, "Path/File access error: /dev/fd/3"},
      {{"--xlsx", "/dev/fd/3"}, " 3>&1 >/dev/null", 1, "Path/File access error: /dev/fd/3"},
  };
  for (const Case& c : cases) {
    const std::string name = testing::PrintToString(c.options) + c.redirections;
    Result r = Shell("{ " + Cli(Args(c.options)) + c.redirections + "; echo $? >" + Quote(status) +
                         "; } | cat >" + Quote(piped),
                     program.Path());
    EXPECT_EQ(TempFolder::ReadFile(status), std::to_string(c.status) + "\n") << name;
    // Only the first line of stderr is compared, since more may follow it.
    EXPECT_EQ(r.err.substr(0, r.err.find('\n')), "tessary-cli: " + c.problem) << name;
    EXPECT_EQ(TempFolder::ReadFile(piped), "") << name;
    EXPECT_EQ(program.Listing(), "notes.txt") << name;
  }
}

TEST_F(CliTest, StandardOutputKeepsWhatWasWrittenBeforeAFailure) {
  std::filesystem::remove(learner / "parameters.params");
  Result r = Run(Args({"--output=-"}));
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.err, "tessary-cli: File not found: " + (learner / "parameters.params") + "\n");
  // rfind(out, 0) == 0 holds when out is a prefix of kTable, and the empty string is one.
  EXPECT_EQ(kTable.rfind(r.out, 0), 0u) << r.out;  // a beginning of the table, or nothing
  EXPECT_EQ(program.Listing(), "notes.txt");
}

// Appending the printed names gives an annotation file that names every
// selected constraint, whatever its line ends and however its last line ends.
TEST_F(CliTest, MissingNamesAppendAsRowsThatCompleteTheAnnotationFile) {
  learner.Write("grammar.txt", "h\r\nx\tOnset\t1\t1\r\nx\t*CC\t2.5\t14\r\nx\tCoda\t1\t2\r\n");
  struct Case {
    const char* name;
    std::string notes;
    std::string printed;
  };
  // The printed rows take the annotation file's line end, and a CR only file gets CR LF. An
  // unended last line gets a line end first, so "Name\tGloss\n*CC\tno clusters" gets
  // "\nOnset\t\nCoda\t\n" appended.
  const std::vector<Case> cases = {
      {"CR LF", "Name\tGloss\r\n*CC\tno clusters\r\n", "Onset\t\r\nCoda\t\r\n"},
      {"LF", "Name\tGloss\n*CC\tno clusters\n", "Onset\t\nCoda\t\n"},
      {"CR", "Name\tGloss\r*CC\tno clusters\r", "Onset\t\r\nCoda\t\r\n"},
      {"CR LF, last line unended", "Name\tGloss\r\n*CC\tno clusters", "\r\nOnset\t\r\nCoda\t\r\n"},
      {"LF, last line unended", "Name\tGloss\n*CC\tno clusters", "\nOnset\t\nCoda\t\n"},
  };
  for (const Case& c : cases) {
    program.Write("notes.txt", c.notes);
    // An earlier table is put in place to show that --missing leaves it untouched and writes no
    // file of its own.
    program.Write("Interpretednotes.txt", "earlier");
    Result listed = Run(Args({"--missing"}));
    EXPECT_EQ(listed.status, 0) << c.name;
    EXPECT_EQ(listed.out, c.printed) << c.name;
    EXPECT_EQ(listed.err, "") << c.name;
    EXPECT_EQ(program.Read("Interpretednotes.txt"), "earlier") << c.name;
    EXPECT_EQ(program.Listing(), "Interpretednotes.txt notes.txt") << c.name;

    Result appended = Shell(Cli(Args({"--missing"})) + " >>" + Quote(program / "notes.txt"));
    EXPECT_EQ(appended.status, 0) << c.name;
    EXPECT_EQ(program.Read("notes.txt"), c.notes + c.printed) << c.name;

    // Once the names are appended, every constraint in the grammar is annotated, so --strict exits
    // 0 with no warning.
    Result again = Run(Args({"--strict"}));
    EXPECT_EQ(again.status, 0) << c.name;
    EXPECT_EQ(again.err, "") << c.name;
    const std::string table = program.Read("Interpretednotes.txt");
    // In the rows expected here, Onset takes weight 1 and 1 violation from the grammar, and Coda
    // takes 1 and 2, with the discovery orders 1 and 3 that the run reports.
    EXPECT_NE(table.find("\tOnset\t\t 1 \t1\t 1 \r\n"), std::string::npos) << c.name << table;
    EXPECT_NE(table.find("\tCoda\t\t 1 \t2\t 3 \r\n"), std::string::npos) << c.name << table;
  }
}

TEST_F(CliTest, MissingExitStatusAndFailures) {
  struct Case {
    const char* name;
    std::vector<std::string> options;
    std::string notes;
    int status;
    std::string out;
    std::string err;
  };
  const std::string someMissing = "Name\r\n*CC\r\n";
  const std::string noneMissing = "Name\r\n*CC\r\nCoda\r\n";
  // --strict decides the status of --missing, while --quiet changes nothing, since the names go to
  // stdout. A last line "Coda" without a line end still counts as annotating Coda. An empty
  // annotation file fails with status 1.
  const std::vector<Case> cases = {
      {"strict, some missing", {"--missing", "--strict"}, someMissing, 3, "Coda\t\r\n", ""},
      {"strict, none missing", {"--missing", "--strict"}, noneMissing, 0, "", ""},
      {"quiet changes nothing", {"--missing", "--quiet"}, someMissing, 0, "Coda\t\r\n", ""},
      {"unended, none missing", {"--missing"}, "Name\r\n*CC\r\nCoda", 0, "", ""},
      {"empty annotation file",
       {"--missing"},
       "",
       1,
       "",
       "tessary-cli: Input past end of file: " + (program / "notes.txt") + "\n"},
  };
  for (const Case& c : cases) {
    program.Write("notes.txt", c.notes);
    Result r = Run(Args(c.options));
    EXPECT_EQ(r.status, c.status) << c.name;
    EXPECT_EQ(r.out, c.out) << c.name;
    EXPECT_EQ(r.err, c.err) << c.name;
    EXPECT_EQ(program.Listing(), "notes.txt") << c.name;
  }
  // With the grammar gone, --missing fails like any other run, with status 1.
  std::filesystem::remove(learner / "grammar.txt");
  Result r = Run(Args({"--missing"}));
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.err, "tessary-cli: File not found: " + (learner / "grammar.txt") + "\n");
}

TEST_F(CliTest, XlsxWritesTheWorkbookTooAndPrintsItsPathAsGiven) {
  TempFolder elsewhere;
  // The relative workbook path is resolved against the working folder, elsewhere, and printed as
  // given after the table's path; "PK" is the start of a zip archive.
  Result r = Run(Args({"--xlsx", "run 1.xlsx"}), elsewhere.Path());
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.out, program / "Interpretednotes.txt" + "\nrun 1.xlsx\n");
  EXPECT_EQ(r.err, kCodaWarning);
  EXPECT_EQ(program.Read("Interpretednotes.txt"), kTable);  // the text file as without it
  EXPECT_EQ(elsewhere.Read("run 1.xlsx").substr(0, 2), "PK");
  EXPECT_EQ(elsewhere.Listing(), "run 1.xlsx");
  // The executable sets the workbook library's deflate level.
  EXPECT_EQ(
      tessary::testing::ReadBack(elsewhere / "run 1.xlsx").deflate.at("xl/worksheets/sheet1.xml"),
      "superfast");

  // With the table on standard output, only the table is printed.
  r = Run(Args({"--output", "-", "--xlsx=" + (elsewhere / "run 2.xlsx")}));
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.out, kTable);
  EXPECT_EQ(elsewhere.Read("run 2.xlsx").substr(0, 2), "PK");

  // Without the option, no workbook.
  r = Run(Args());
  EXPECT_EQ(r.out, program / "Interpretednotes.txt" + "\n");
  EXPECT_EQ(program.Listing(), "Interpretednotes.txt notes.txt");
}

// In a chroot or container without /proc, --xlsx writes the workbook, and
// the new files get the bits of the umask the program was started with.
// /proc hidden under an empty tmpfs in a mount namespace of its own.
TEST_F(CliTest, XlsxWithoutProcWritesTheWorkbookWithTheUmasksBits) {
  // Making / rprivate keeps the tmpfs over /proc inside the namespace that unshare creates; this
  // first run only checks that the machine allows it.
  const std::string hideProc = "mount --make-rprivate / && mount -t tmpfs tmpfs /proc";
  if (Shell("unshare -m sh -c " + Quote(hideProc)).status != 0) {
    GTEST_SKIP() << "cannot hide /proc here (needs root and unshare)";
  }
  // A sanitizer's runtime reads its options and the leak check its maps there.
  if (Shell("unshare -m sh -c " + Quote(hideProc + " && " + Cli({"--version"}))).status != 0) {
    GTEST_SKIP() << "this build of tessary-cli needs /proc for itself (a sanitizer's runtime)";
  }
  const struct Case {
    const char* umask;
    std::filesystem::perms bits;
  } cases[] = {{"022", std::filesystem::perms(0644)}, {"027", std::filesystem::perms(0640)}};
  for (const Case& c : cases) {
    TempFolder out;
    const Result r =
        Shell("unshare -m sh -c " +
              Quote(hideProc + " && test ! -e /proc/self && umask " + c.umask + " && " +
                    Cli(Args({"--output", out / "t.txt", "--xlsx", out / "w.xlsx"}))));
    EXPECT_EQ(r.status, 0) << c.umask << ": " << r.err;
    EXPECT_EQ(r.err, kCodaWarning) << c.umask;
    EXPECT_EQ(out.Read("t.txt"), kTable) << c.umask;
    EXPECT_EQ(std::filesystem::status(out / "t.txt").permissions(), c.bits) << c.umask;
    EXPECT_EQ(std::filesystem::status(out / "w.xlsx").permissions(), c.bits) << c.umask;
    const auto book = tessary::testing::ReadBack(out / "w.xlsx");
    // Row 2, column 3 is the gloss of the first constraint, as in kTable's Index, Name, Gloss
    // columns.
    ASSERT_NE(book.At(2, 3), nullptr) << c.umask;
    EXPECT_EQ(book.At(2, 3)->text, "no clusters") << c.umask;
    EXPECT_EQ(out.Listing(), "t.txt w.xlsx") << c.umask;
  }
}

TEST_F(CliTest, XlsxUsageErrorsExitTwoAndWriteNothing) {
  // These are refused while the options are read: status 2, nothing written. "./t.txt" and "t.txt"
  // are the same file, and so are the interpreted file spelled with and without "./".
  const std::vector<std::pair<std::vector<std::string>, std::string>> cases = {
      {{"--xlsx", "-"}, "option '--xlsx' cannot write to standard output"},
      {{"--xlsx="}, "option '--xlsx' needs a value"},
      {{"--xlsx", ""}, "option '--xlsx' needs a value"},
      {{"--xlsx", "a.xlsx", "--xlsx", "b.xlsx"}, "option '--xlsx' given twice"},
      {{"--xlsx", "a.xlsx", "--missing"}, "options '--xlsx' and '--missing' exclude each other"},
      {{"--xlsx", program / "Interpretednotes.txt"}, "option '--xlsx' names the interpreted file"},
      {{"--xlsx", program / "./Interpretednotes.txt"},
       "option '--xlsx' names the interpreted file"},
      {{"--output", "t.txt", "--xlsx", "./t.txt"}, "option '--xlsx' names the interpreted file"},
  };
  for (const auto& [options, problem] : cases) {
    Result r = Run(Args(options), program.Path());
    EXPECT_EQ(r.status, 2) << problem;
    EXPECT_EQ(r.err.substr(0, r.err.find('\n')), "tessary-cli: " + problem);
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(program.Listing(), "notes.txt") << problem;
  }
}

TEST_F(CliTest, XlsxThatNamesAnInputIsRefused) {
  for (const std::string& path : {std::string("notes.txt"), learner / "grammar.txt"}) {
    // A workbook over an input is refused only at run time, so the status is 1, not 2, and
    // notes.txt keeps its bytes.
    Result r = Run(Args({"--xlsx", path}), program.Path());
    EXPECT_EQ(r.status, 1) << path;
    EXPECT_EQ(r.err, "tessary-cli: Output would replace an input: " + path + "\n");
    EXPECT_EQ(r.out, "");
  }
  EXPECT_EQ(program.Read("notes.txt"), "Name\tGloss\r\n*CC\tno clusters\r\n");
  EXPECT_EQ(program.Listing(), "notes.txt");
}

// The window says nothing of a cell cut short; the command line says so,
// even with --quiet, which silences only the missing constraints.
TEST_F(CliTest, CellCutShortIsReportedOnStderr) {
  // 40000 characters exceed the 32767 a cell holds; the gloss lands in column C of row 2, hence
  // "cell C2".
  program.Write("notes.txt", "Name\tGloss\r\n*CC\t" + std::string(40000, 'x') + "\r\n");
  for (const bool quiet : {false, true}) {
    Result r = Run(Args(quiet ? std::vector<std::string>{"--xlsx", "out.xlsx", "--quiet"}
                              : std::vector<std::string>{"--xlsx", "out.xlsx"}),
                   program.Path());
    EXPECT_EQ(r.status, 0);
    // The cut message comes before the Coda warning, and --quiet removes only the warning.
    EXPECT_EQ(r.err,
              "tessary-cli: Text cut at 32767 characters, as much as a cell holds: out.xlsx, "
              "cell C2\n" +
                  (quiet ? std::string() : kCodaWarning));
  }
}

// An output that LibreOffice has open (its lock file beside it) is named on
// stderr before anything is written, even with --quiet; the run goes on.
TEST_F(CliTest, OutputsOpenInLibreOfficeAreNamedOnStderr) {
  // A lock file named ".~lock." plus the output's name plus "#" beside each output triggers the
  // notice; the test does not compare the lock file's contents.
  for (const char* lock : {".~lock.Interpretednotes.txt#", ".~lock.out.xlsx#"})
    program.Write(lock, "Someone,host,someone,17.12.2026 12:00,file:///home/someone;");
  const std::string open =
      " open: it goes on showing the file as it was before this run, and saving it there would "
      "put that back. Close it there without saving and open it again.\n";
  // The notices are printed before the writing begins, and the run still exits 0 with both outputs
  // written.
  Result r = Run(Args({"--xlsx", "out.xlsx", "--quiet"}), program.Path());
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.err, "tessary-cli: LibreOffice has " + (program / "Interpretednotes.txt") + open +
                       "tessary-cli: LibreOffice has out.xlsx" + open);
  EXPECT_EQ(program.Read("Interpretednotes.txt"), kTable);
  EXPECT_EQ(program.Read("out.xlsx").substr(0, 2), "PK");
}

// An output that LibreOffice holds open stops the run before it writes
// anything: exit status 1 and the failure's one line, which names the file.
TEST_F(CliTest, AnOutputLibreOfficeHoldsIsNotReplaced) {
  program.Write("Interpretednotes.txt", "earlier table");
  program.Write("out.xlsx", "earlier workbook");
  program.Write(".~lock.out.xlsx#", ",someone,host,17.12.2026 12:00,file:///home/someone;");
  const std::string listing = program.Listing();
  // The constructor returns only once a child process holds out.xlsx open for reading and writing;
  // its destructor kills the child when the test ends.
  tessary::testing::StandInLibreOffice standIn(program / "out.xlsx");
  Result r = Run(Args({"--xlsx", "out.xlsx"}), program.Path());
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.out, "");
  EXPECT_EQ(r.err, "tessary-cli: Open in LibreOffice: out.xlsx\n");
  EXPECT_EQ(program.Read("Interpretednotes.txt"), "earlier table");
  EXPECT_EQ(program.Read("out.xlsx"), "earlier workbook");
  // The run stops before writing anything, so both earlier files and the whole listing stay as
  // they were.
  EXPECT_EQ(program.Listing(), listing);
}

// Several learner folders compare their runs: the table and the workbook
// beside the annotation file or where --output and --xlsx say, each missing
// name reported once with the runs that selected it.
TEST_F(CliTest, SeveralLearnerFoldersCompareTheirRuns) {
  TempFolder other;
  other.Write("run/grammar.txt", "h\r\nx\t*CC\t-0.75\t3\r\nx\tCoda\t2\t1\r\n");
  other.Write("run/programtrace.txt", "all\t-99\r\n");
  other.Write("run/parameters.params", "a=2\r\nb=3\r\n");
  const std::vector<std::string> args = {
      "--learner-folder",  learner.Path(), "--learner-folder", other / "run",
      "--annotation-file", "notes.txt",    "--program-folder", program.Path()};
  // The first folder's column headers use its base name, a random mkdtemp name, so the expected
  // text is built from it; the second folder's name is "run".
  const std::string first = std::filesystem::path(learner.Path()).filename().string();
  Result r = Run(args);
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.out, program / "Comparednotes.txt\n");
  EXPECT_EQ(r.err, "Caution:  the constraint Coda was present in the output of " + first +
                       ", run, but not in the annotation file notes.txt.\n");
  // Parameters line up by name: a appears in both runs, so one row holds a=1 and a=2, while b=3
  // exists only in run and gets a row of its own. The table is named Compared, not Interpreted,
  // plus the annotation file's name.
  EXPECT_EQ(program.Read("Comparednotes.txt"),
            "Index\tName\tGloss\t" + first + " Wght.\t" + first +
                " Viols.\trun Wght.\trun Viols.\r\n"
                "1\t*CC\tno clusters\t 2.5 \t14\t-0.75 \t3\r\n"
                "2\tzzzControlFile\t\t a=1\t\t a=2\r\n"
                "3\tzzzControlFile\t\t\t\t b=3\r\n"
                "4\tzzzzPlog of entire grammar\t\t-123.5\t\t-99\r\n");
  EXPECT_FALSE(program.Exists("Interpretednotes.txt"));

  std::vector<std::string> more = args;
  more.insert(more.end(),
              {"--output", streams / "c.txt", "--xlsx", streams / "c.xlsx", "--quiet", "--strict"});
  r = Run(more);
  EXPECT_EQ(r.status, 3);
  EXPECT_EQ(r.out, streams / "c.txt\n" + streams / "c.xlsx\n");
  EXPECT_EQ(r.err, "");
  EXPECT_EQ(streams.Read("c.txt"), program.Read("Comparednotes.txt"));
  EXPECT_EQ(tessary::testing::ReadBack(streams / "c.xlsx").sheets, 3);

  more = args;
  more.push_back("--missing");
  r = Run(more);
  EXPECT_EQ(r.status, 0);
  // Coda is missing from both runs but is printed once.
  EXPECT_EQ(r.out, "Coda\t\r\n");
}

TEST_F(CliTest, AComparisonFailsWholeWithTheMessageOfTheRunAtFault) {
  TempFolder other;
  other.Write("run/grammar.txt", "h\r\n");
  program.Write("Comparednotes.txt", "earlier");
  const std::vector<std::pair<std::string, std::string>> cases = {
      {other / "run", "File not found: " + other / "run/programtrace.txt"},
      {learner.Path() + "/", "Learner folder given twice: " + learner.Path() + "/"},
  };
  for (const auto& [second, message] : cases) {
    Result r =
        Run({"--learner-folder", learner.Path(), "--learner-folder", second, "--annotation-file",
             "notes.txt", "--program-folder", program.Path(), "--xlsx", program / "c.xlsx"});
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.err, "tessary-cli: " + message + "\n");
    EXPECT_EQ(program.Read("Comparednotes.txt"), "earlier");
    EXPECT_FALSE(program.Exists("c.xlsx"));
  }
}

}  // namespace
