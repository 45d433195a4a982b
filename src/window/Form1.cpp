#include "Form1.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QIcon>
#include <QShortcut>
#include <algorithm>
#include <cstdio>

#include "DetachedStart.h"
#include "LastAnnotationFile.h"
#include "QueuedInput.h"
#include "ShownText.h"
#include "SpreadsheetViewers.h"
#include "ViewerCommand.h"
#include "io/Paths.h"
#include "io/Platform.h"
#include "run/AnnotationCoverage.h"
#include "run/InterpretedFileName.h"
#include "run/RunInterpretation.h"
#include "run/RunPaths.h"
#include "text/TextRules.h"

namespace {

// The layout is given in twips; at 96 dots per inch a twip is 1/15 of a pixel.
constexpr int Px(int twips) { return twips / 15; }

constexpr int kLeft = Px(1320);
constexpr int kBoxWidth = Px(6375);
constexpr int kBoxHeight = Px(495);
constexpr int kChooserGap = 6;

// Each chooser opens from the keyboard too, while its box has the focus.
const QKeySequence kChooserKey(Qt::CTRL | Qt::Key_O);

}  // namespace

Form1::Form1(const std::string& programFolder, const std::string& decimalSeparator, QWidget* parent)
    : QWidget(parent),
      programFolder_(programFolder),
      decimalSeparator_(decimalSeparator),
      chooser_(std::make_unique<DesktopPathChooser>()),
      boxes_(std::make_unique<PlainMessageBoxes>()),
      start_(StartDetached) {
  setObjectName("Form1");
  setWindowTitle(tr("Tessary"));
  setWindowIcon(QIcon(":/tessary.svg"));
  setFixedSize(Px(8820), Px(8805));

  Command1 = new WrappingButton(tr("Go"), this);
  Command1->setObjectName("Command1");
  Command1->setGeometry(kLeft, Px(720), kBoxWidth, Px(855));
  Command1->setDefault(true);
  connect(Command1, &QPushButton::clicked, this, &Form1::Command1_Click);

  Label1 = AddLabel("Label1",
                    tr("This program joins the grammar file of Dorran Kelvey's current phonotactic "
                       "learner with a source file explaining the constraints that the learner "
                       "selected from."),
                    Px(2040), Px(6255), Px(615));
  Label4 = AddLabel("Label4",
                    tr("List here the folder where Dorran Kelvey's current (2010) phonotactic "
                       "learner is running:"),
                    Px(2640), Px(6735), Px(495));
  txtDorranProgramFolder =
      AddTextBox("txtDorranProgramFolder", "C:\\Dorran2", Px(3120), PathBox::Takes::Folder);
  Label2 = AddLabel("Label2",
                    tr("In the same folder as this program you must place a file that has the "
                       "constraints Dorran's program selected from, along with helpful "
                       "annotations.  The name of this file should appear in the box below."),
                    Px(3960), kBoxWidth, Px(615));
  Text1 = AddTextBox("Text1", "AnnotatedTempGrammar.txt", Px(4920), PathBox::Takes::File);
  Label3 = AddLabel("Label3",
                    tr("Program output will appear in a file in the program folder, same name as "
                       "above but prefixed with \"Interpreted\"."),
                    Px(6000), Px(6495), Px(615));
  Label5 = AddLabel("Label5",
                    tr("The output will auto-open if you list the program you want to use (e.g. "
                       "Excel) here:"),
                    Px(6840), Px(6615), Px(375));
  textExcelLocation =
      AddTextBox("textExcelLocation", kDefaultViewer, Px(7440), PathBox::Takes::File);

  chooseLearnerFolder = AddChooser("chooseLearnerFolder", txtDorranProgramFolder,
                                   tr("Choose the learner folder"), &Form1::ChooseLearnerFolder);
  chooseAnnotationFile = AddChooser("chooseAnnotationFile", Text1, tr("Choose the annotation file"),
                                    &Form1::ChooseAnnotationFile);
  chooseViewer = AddChooser("chooseViewer", textExcelLocation,
                            tr("Choose the program that opens the output"), &Form1::ChooseViewer);
  connect(txtDorranProgramFolder, &PathBox::pathDropped, txtDorranProgramFolder,
          &QLineEdit::setText);
  connect(textExcelLocation, &PathBox::pathDropped, textExcelLocation, &QLineEdit::setText);
  // Queued: a message box must not open while the file manager waits for the drop to finish.
  connect(Text1, &PathBox::pathDropped, this, &Form1::TakeAnnotationFile, Qt::QueuedConnection);

  FitFontToLabels();

  setTabOrder(Command1, Text1);
  setTabOrder(Text1, txtDorranProgramFolder);
  setTabOrder(txtDorranProgramFolder, textExcelLocation);
  Command1->setFocus();

  if (std::optional<std::string> last = RestoreLastAnnotationFile(programFolder_)) {
    Text1->SetBytes(*last);
  }
}

QLabel* Form1::AddLabel(const char* name, const QString& text, int top, int width, int height) {
  QLabel* label = new QLabel(text, this);
  label->setObjectName(name);
  label->setGeometry(kLeft, top, width, height);
  label->setWordWrap(true);
  label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  label->setFocusPolicy(Qt::NoFocus);
  return label;
}

void Form1::FitFontToLabels() {
  // The fixed layout was drawn for a small dialog font. Where the desktop's
  // font is larger, step it down until every label's text fits its box.
  QFont fitted = font();
  const qreal start = fitted.pointSizeF() > 0 ? fitted.pointSizeF() : 9;
  for (qreal size = start; size >= 6; size -= 0.5) {
    fitted.setPointSizeF(size);
    setFont(fitted);
    const QList<QLabel*> labels = findChildren<QLabel*>();
    if (std::all_of(labels.begin(), labels.end(), [](QLabel* label) {
          return label->heightForWidth(label->width()) <= label->height();
        })) {
      return;
    }
  }
}

PathBox* Form1::AddTextBox(const char* name, const QString& text, int top, PathBox::Takes takes) {
  PathBox* box = new PathBox(text, takes, this);
  box->setObjectName(name);
  box->setGeometry(kLeft, top, kBoxWidth, kBoxHeight);
  box->setAlignment(Qt::AlignCenter);
  return box;
}

QToolButton* Form1::AddChooser(const char* name, PathBox* box, const QString& what,
                               void (Form1::*choose)()) {
  // A small square right of its box. It takes no focus, so Tab still visits
  // only the button and the three boxes; the keyboard reaches it through
  // kChooserKey in the box instead.
  QToolButton* button = new QToolButton(this);
  button->setObjectName(name);
  button->setText(QString::fromUtf8("\u2026"));
  button->setGeometry(box->geometry().right() + 1 + kChooserGap, box->y(), kBoxHeight, kBoxHeight);
  button->setFocusPolicy(Qt::NoFocus);
  button->setToolTip(what + " (" + kChooserKey.toString(QKeySequence::NativeText) + ")");
  connect(button, &QToolButton::clicked, this, choose);
  connect(new QShortcut(kChooserKey, box, nullptr, nullptr, Qt::WidgetShortcut),
          &QShortcut::activated, this, choose);
  return button;
}

int Form1::NumberOfTabs(const QString& MyString) const {
  return tessary::NumberOfTabs(TypedBytes(MyString));
}

void Form1::Command1_Click() {
  tessary::RunSettings settings;
  settings.LearnerFolder = txtDorranProgramFolder->Bytes();
  settings.AnnotationFileName = Text1->Bytes();
  settings.ProgramFolder = programFolder_;
  settings.DecimalSeparator = decimalSeparator_;
  settings.WorkbookInProgramFolder = true;
  // Any other end has ended the program already.
  if (tessary::RunInterpretation(settings, *this).End != tessary::RunEnd::Completed) return;
  // What was pressed while the run worked was meant for the window as it
  // was; the completion caption waits for a press made after it shows.
  DiscardQueuedInput();
  // A spreadsheet program opens the workbook; any other viewer the text file.
  OpenOutputFile(OpensWorkbook(textExcelLocation->text())
                     ? tessary::WorkbookFileName(settings.AnnotationFileName)
                     : tessary::InterpretedFileName(settings.AnnotationFileName));
}

void Form1::OpenOutputFile(const std::string& MyOutputFileName) {
  const QString viewer = textExcelLocation->text();
  if (viewer.trimmed().isEmpty()) return;
  // Never through a shell: each word reaches the program as it stands, and
  // the file as one argument, spaces and all, byte for byte.
  const std::string file = tessary::JoinPath(programFolder_, MyOutputFileName);
  std::string tried;
  for (const ViewerCommand& command : ViewerCommands(viewer, file)) {
    if (start_(command.Program, command.Arguments)) return;
    tried += (tried.empty() ? "" : ", ") + command.Program;
  }
  // The message box names no program; whoever started the window from a
  // terminal learns here which ones were looked for.
  const std::string what =
      tried.empty() ? "nothing in the viewer box to try" : "tried " + tried + "; none could start";
  std::fprintf(stderr, "tessary: could not open %s: %s\n", file.c_str(), what.c_str());
  failed_ = true;
  ShowMessage(tr("Trouble opening output file with your program; please open %1 (in program "
                 "folder) by hand.")
                  .arg(ShownText(MyOutputFileName)));
  EndProgram();
}

void Form1::SetPathChooser(std::unique_ptr<PathChooser> chooser) { chooser_ = std::move(chooser); }

void Form1::SetMessageBoxes(std::unique_ptr<MessageBoxes> boxes) { boxes_ = std::move(boxes); }

void Form1::SetProgramStarter(ProgramStarter start) { start_ = std::move(start); }

void Form1::ChooseLearnerFolder() {
  const QString typed = txtDorranProgramFolder->text();
  const QString start = QFileInfo(typed).isDir() ? typed : QDir::homePath();
  const QString folder = chooser_->ChooseFolder(this, tr("Learner folder"), start);
  if (!folder.isEmpty()) txtDorranProgramFolder->setText(folder);
}

void Form1::ChooseAnnotationFile() {
  const QString file =
      chooser_->ChooseAnnotationFile(this, tr("Annotation file"), ShownText(programFolder_));
  if (!file.isEmpty()) TakeAnnotationFile(file);
}

void Form1::TakeAnnotationFile(const QString& path) {
  const QFileInfo file(path);
  // Compared as the folders themselves: the program folder's name need not
  // be UTF-8, and a link to it is the same folder.
  if (!tessary::NameSameFile(TypedBytes(file.absolutePath()), programFolder_)) {
    ShowMessage(tr("The annotation file must be in the program folder, %1. Copy it there, then "
                   "choose it again.")
                    .arg(ShownText(programFolder_)));
    return;
  }
  Text1->setText(file.fileName());
}

void Form1::ChooseViewer() {
  const QFileInfo typed(textExcelLocation->text());
  const QString start = typed.isFile() ? typed.absolutePath() : QString("/usr/bin");
  const QString program = chooser_->ChooseFile(this, tr("Viewer program"), start);
  if (!program.isEmpty()) textExcelLocation->setText(program);
}

bool Form1::ReadAndSetRanOnce() { return std::exchange(ranOnce_, true); }

void Form1::SetCaption(const std::string& caption) {
  // "&&" is a literal "&" to the toolkit: a name such as "R&D.txt" must not
  // give the button a keyboard shortcut.
  Command1->setText(ShownText(caption).replace('&', "&&"));
  // The run holds the event loop, so the caption is painted now or not at all.
  Command1->repaint();
}

tessary::RunHost::MissingAnswer Form1::AskAboutMissing(const std::string& warning,
                                                       const std::string& question) {
  if (yesToAll_) return MissingAnswer::Continue;
  // Add is a standard button, so that its answer comes back as one; M is free
  // of the mnemonics of Yes, Yes to All and No.
  const QMessageBox::StandardButton answer =
      boxes_->Ask(this, ShownText(tessary::WarningAndQuestion(warning, question)),
                  QMessageBox::Yes | QMessageBox::YesToAll | QMessageBox::No, QMessageBox::Yes,
                  tr("Add &Missing to File"));
  yesToAll_ = answer == QMessageBox::YesToAll;
  switch (answer) {
    case QMessageBox::Apply:
      return MissingAnswer::AddAll;
    case QMessageBox::No:
      return MissingAnswer::Stop;
    default:
      return MissingAnswer::Continue;
  }
}

void Form1::ReportFailure(const std::string& message) {
  failed_ = true;
  ShowMessage(ShownText(message));
  EndProgram();
}

void Form1::ShowMessage(const QString& text) {
  boxes_->Ask(this, text, QMessageBox::Ok, QMessageBox::Ok, QString());
}

int Form1::Exec() {
  // Queued: the run that ends the program is still on the stack when it does.
  connect(this, &Form1::programEnded, qApp, &QCoreApplication::quit, Qt::QueuedConnection);
  show();
  QApplication::exec();
  return failed_ ? 1 : 0;
}

void Form1::EndProgram() {
  // The run has closed its files by the time it asks for this; the window holds none.
  close();
  emit programEnded();
}
