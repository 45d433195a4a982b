#include "output/InterpretedFile.h"

#include <algorithm>
#include <cstring>
#include <new>

#include "io/FileError.h"
#include "io/FileVersion.h"
#include "io/ShortCopy.h"
#include "io/System.h"
#include "output/ConstraintIndex.h"
#include "output/InterpretedFileWays.h"
#include "output/NameHash.h"
#include "output/Padding.h"
#include "output/RowCounter.h"
#include "output/TableDestination.h"
#include "output/TableOutput.h"
#include "text/LineReader.h"
#include "text/TextRules.h"

namespace tessary {
namespace {

constexpr std::string_view kHeadingTitles =
    "\tWght.\tViols.\tDisc. order\tPlog\tChiSquare\tp\tSignificance";

// The padding of most rows, copied as one short piece.
constexpr std::string_view kTabs =
    "\t\t\t\t\t\t\t\t\t\t\t\t\t\t\t\t\t\t\t\t\t\t\t\t\t\t\t\t\t\t\t\t";
static_assert(kTabs.size() == 32 && kTabs.size() <= LineWriter::kSlack);

// The heading row: the annotation file's own heading, padded out to the
// widest line, then the grammar and statistics titles.
void WriteHeading(TableOutput& out, LineReader& annotation, int32_t maxTabs) {
  std::string_view heading = annotation.ReadLine();  // a file of zero bytes fails here
  // A spreadsheet reads the file as UTF-8 when it starts with the mark, so
  // the mark moves to the front of the output rather than into a cell.
  if (annotation.StartsWithByteOrderMark()) out.Write("\xEF\xBB\xBF");
  out.Write("Index\t");
  out.Write(heading);
  out.WriteRepeated('\t', Padding(maxTabs, annotation.LastTabs(), 0));
  out.Write(kHeadingTitles);
  out.EndRow(RowKind::Heading);
}

// The row of the annotation line that starts at start and that span
// describes, with the columns of the grammar entry and trace groups it
// names; marks the entries it matches. A row is the row number, TAB, the
// trimmed line and, when the line names anything, the padding and the
// grammar columns (or two TABs for none) and trace groups, which the index
// keeps back to back. step computes the key's hash (NameHashWith), move
// moves 32 bytes (CopyInlineWith).
template <typename Step, typename Move>
__attribute__((always_inline)) inline void WriteAnnotationRow(
    Step step, Move move, TableOutput& out, LineWriter* inPlace, const char* start,
    const LineSpan& span, int32_t maxTabs, ConstraintIndex& index, GrammarEntry* grammar,
    RowCounter& row) {
  const std::string_view read(start, static_cast<size_t>(span.end - start));
  const std::string_view line = Trim(read);
  row.Next();
  // The reader found the line's first TAB as it read it.
  const std::string_view key = AnnotationKey(start, span.end, span.firstTab);
  const ConstraintIndex::Match match = index.Find(key, NameHashWith(key, step));
  const bool hasGrammar = match.grammarPosition != 0;
  const bool named = hasGrammar || !match.traceGroups.empty();
  if (hasGrammar) grammar[match.grammarPosition - 1].Annotated = true;
  // Pad so that the weight stands under "Wght." however many columns the line has.
  const size_t padding = named ? Padding(maxTabs, span.tabs, 1) : 0;
  // The padding, and two TABs in place of the grammar columns of a line
  // that names only trace entries.
  const size_t tabs = hasGrammar || !named ? padding : padding + 2;
  const std::string_view columns(match.grammarColumns.data(),
                                 match.grammarColumns.size() + match.traceGroups.size());
  const size_t numberSize = row.Text().size();
  // The whole row in one piece, straight into the output's buffer. The
  // fixed-size moves of the number and the TABs may run past the row into
  // the writer's slack (LineWriter::kSlack, 32).
  const size_t size = numberSize + 1 + line.size() + tabs + columns.size() + 2;
  if (char* p = inPlace != nullptr ? inPlace->Reserve(size) : nullptr) {
    p = row.CopyTo(p, move);
    *p++ = '\t';
    p = CopyInlineWith(p, line, move);
    if (tabs <= kTabs.size()) {
      move(p, kTabs.data());
      p += tabs;
    } else {
      p = std::fill_n(p, tabs, '\t');
    }
    if (named) p = CopyInlineWith(p, columns, move);  // none for a line that names nothing
    p[0] = '\r';
    p[1] = '\n';
    return;
  }
  out.Write(row.Text());
  out.Write('\t');
  out.Write(line);
  out.WriteRepeated('\t', tabs);
  out.Write(columns);
  out.EndRow(RowKind::Annotation);
}

// One row for each remaining annotation line, a batch of lines at a time.
// Always inlined into a loop for each step and move.
template <typename Step, typename Move>
__attribute__((always_inline)) inline void WriteAnnotationRowsWith(
    Step step, Move move, TableOutput& out, LineReader& annotation, int32_t maxTabs,
    ConstraintIndex& index, GrammarTable& grammar, RowCounter& row) {
  // A copy whose address the loop keeps to itself, so that the compiler
  // need not load it again after each row's stores.
  RowCounter counter = row;
  LineWriter* const inPlace = out.LineWriterForInPlaceLines();
  // The table's entries do not move while the rows mark them.
  GrammarEntry* const entries = grammar.size() != 0 ? &grammar[0] : nullptr;
  while (!annotation.AtEnd()) {
    const LineBatch batch = annotation.ReadBatch();
    const char* start = batch.start;
    if (!batch.crLf) {
      // Each line starts right after the one before's LF; past the last
      // one that is at most the end of the bytes.
      for (const LineSpan *span = batch.lines, *last = span + batch.count; span != last; ++span) {
        WriteAnnotationRow(step, move, out, inPlace, start, *span, maxTabs, index, entries,
                           counter);
        start = span->end + 1;
      }
      continue;
    }
    for (const LineSpan *span = batch.lines, *last = span + batch.count - 1;; ++span) {
      WriteAnnotationRow(step, move, out, inPlace, start, *span, maxTabs, index, entries, counter);
      if (span == last) break;
      start = batch.After(*span);
    }
  }
  row = counter;
}

void WriteAnnotationRowsPlain(TableOutput& out, LineReader& annotation, int32_t maxTabs,
                              ConstraintIndex& index, GrammarTable& grammar, RowCounter& row) {
  WriteAnnotationRowsWith(PlainCrcStep, Move32, out, annotation, maxTabs, index, grammar, row);
}

#if defined(__x86_64__)
TESSARY_CRC32 void WriteAnnotationRowsCrc32(TableOutput& out, LineReader& annotation,
                                            int32_t maxTabs, ConstraintIndex& index,
                                            GrammarTable& grammar, RowCounter& row) {
  WriteAnnotationRowsWith(InstructionCrcStep, Move32, out, annotation, maxTabs, index, grammar,
                          row);
}

// The same where there is AVX2 too, whose 32-byte moves are one instruction.
__attribute__((target("sse4.2,avx2"))) void WriteAnnotationRowsAvx2(
    TableOutput& out, LineReader& annotation, int32_t maxTabs, ConstraintIndex& index,
    GrammarTable& grammar, RowCounter& row) {
  WriteAnnotationRowsWith(InstructionCrcStep, Move32Avx, out, annotation, maxTabs, index, grammar,
                          row);
}
#endif

using RowWriter = void (*)(TableOutput&, LineReader&, int32_t, ConstraintIndex&, GrammarTable&,
                           RowCounter&);
struct RowWay {
  const char* name;
  RowWriter write;
};

// The ways this processor can run, the plain one first, the fastest last;
// found once per process.
const std::vector<RowWay>& RowWays() {
  static const std::vector<RowWay> ways = [] {
    std::vector<RowWay> found = {{"plain", WriteAnnotationRowsPlain}};
#if defined(__x86_64__)
    // NameHashHasInstruction, asked first, initializes what __builtin_cpu_supports reads.
    if (NameHashHasInstruction()) {
      found.push_back({"crc32", WriteAnnotationRowsCrc32});
      if (__builtin_cpu_supports("avx2")) found.push_back({"avx2", WriteAnnotationRowsAvx2});
    }
#endif
    return found;
  }();
  return ways;
}

// One row for each line of the parameters file at path, numbered on from
// row; the file checked against version where it is given.
void WriteParameterRows(TableOutput& out, const std::string& path, FileVersion* version,
                        RowCounter& row) {
  LineReader parameters(path);
  if (version != nullptr) version->Check(parameters.Source(), path);
  while (!parameters.AtEnd()) {
    std::string_view line = parameters.ReadLine();
    row.Next();
    out.Write(row.Text());
    out.Write("\tzzzControlFile\t ");
    out.Write(line);
    out.EndRow(RowKind::Parameter);
  }
  if (version != nullptr) version->Check(parameters.Source(), path);
}

// The heading and one row for each annotation line. A first pass finds the
// widest line, which decides where the grammar columns start. Both passes
// read one open file, so that a file saved over the name meanwhile, as
// editors save, changes nothing; one written over in place fails.
void WriteAnnotationPart(TableOutput& out, const WriterChoices& choices,
                         const InterpretedFileJob& job, GrammarTable& grammar,
                         const TraceTable& trace, RowCounter& row) {
  System& system = CurrentSystem();
  FileInfo version;
  File file = system.OpenForReading(job.AnnotationPath, &version);
  if (job.AnnotationVersion != nullptr && !version.SameVersionAs(*job.AnnotationVersion)) {
    throw ChangedWhileRead(job.AnnotationPath);
  }
  const TabScan scan = ScanTabs(file, job.AnnotationPath);
  const int32_t maxTabs = scan.maxTabs;
  if (choices.BetweenPasses) choices.BetweenPasses();

  LineReader annotation(std::move(file), job.AnnotationPath, scan.ends);
  WriteHeading(out, annotation, maxTabs);
  ConstraintIndex index(grammar, trace, job.DecimalSeparator);
  const std::vector<RowWay>& ways = RowWays();
  const RowWriter rows =
      choices.RowWay < 0 ? ways.back().write : ways.at(static_cast<size_t>(choices.RowWay)).write;
  rows(out, annotation, maxTabs, index, grammar, row);
  // Written over in place during the passes, the file gave rows of one
  // version padded for another.
  CheckVersion(annotation.Source(), version, job.AnnotationPath);
}

// The closing row: the whole grammar's Plog.
void WriteClosingRow(TableOutput& out, RowCounter& row, const std::string& wholeGrammarPlog) {
  row.Next();  // the closing row's number; the count itself ends here
  out.Write(row.Text());
  out.Write("\tzzzzPlog of entire grammar\t");
  out.Write(wholeGrammarPlog);
  out.EndRow(RowKind::Closing);
}

}  // namespace

std::vector<std::string> AnnotationRowWays() {
  std::vector<std::string> names;
  for (const RowWay& way : RowWays()) names.push_back(way.name);
  return names;
}

void WriteInterpretedFile(const InterpretedFileJob& job, GrammarTable& grammar,
                          const TraceTable& trace, const std::string& wholeGrammarPlog) {
  WriteInterpretedFileAs(WriterChoices(), job, grammar, trace, wholeGrammarPlog);
}

void WriteInterpretedFileAs(const WriterChoices& choices, const InterpretedFileJob& job,
                            GrammarTable& grammar, const TraceTable& trace,
                            const std::string& wholeGrammarPlog) {
  // Memory that runs out is blamed on the file being read or written then.
  const std::string* current = &job.OutputPath;
  try {
    TableDestination destination(job.OutputPath, job.ToStandardOutput, job.CopyOnly, job.Copy);
    TableOutput& out = destination.Output();

    current = &job.AnnotationPath;
    RowCounter row;
    WriteAnnotationPart(out, choices, job, grammar, trace, row);

    current = &job.ParametersPath;
    WriteParameterRows(out, job.ParametersPath, job.ParametersVersion, row);

    current = &job.OutputPath;
    WriteClosingRow(out, row, wholeGrammarPlog);
    destination.Commit();
  } catch (const std::bad_alloc&) {
    throw FileError(ErrorKind::OutOfMemory, *current);
  }
}

}  // namespace tessary
