#include "Form1.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QIcon>
#include <QScreen>
#include <QShortcut>
#include <QVBoxLayout>
#include <QWindow>
#include <algorithm>
#include <cstdio>

#include "DetachedStart.h"
#include "LastRecords.h"
#include "LearnerFolderList.h"
#include "QueuedInput.h"
#include "ShownText.h"
#include "SpreadsheetViewers.h"
#include "ViewerCommand.h"
#include "io/Paths.h"
#include "io/Platform.h"
#include "run/InterpretedFileName.h"
#include "run/LearnerFolderBox.h"
#include "run/MissingConstraint.h"
#include "run/RunInterpretation.h"
#include "text/TextRules.h"

namespace {

// The sizes were drawn in twips; at 96 dots per inch a twip is 1/15 of a pixel.
constexpr int Px(int twips) { return twips / 15; }

// The size the window opens at, where the screen has room.
const QSize kOpeningSize(Px(8820), Px(8805));
constexpr int kMargin = 40;  // on every side
constexpr int kButtonHeight = Px(855);
constexpr int kBoxHeight = Px(495);
constexpr int kChooserGap = 6;
constexpr int kAfterButton = 24;
constexpr int kBetweenGroups = 16;
constexpr int kLabelToBox = 6;

// Each chooser opens from the keyboard too, while its box has the focus.
const QKeySequence kChooserKey(Qt::CTRL | Qt::Key_O);

// A path as a label shows it: a line may break after any "/", so that a long
// path wraps rather than widening the window.
QString Breakable(const std::string& path) {
  return ShownText(path).replace('/', QString("/") + QChar(0x200B));
}

// What a label says, as a screen reader should say it: without the breaks
// that Breakable adds.
QString Spoken(QString text) { return text.remove(QChar(0x200B)); }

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

  scrollArea = new QScrollArea(this);
  scrollArea->setObjectName("scrollArea");
  scrollArea->setWidgetResizable(true);
  scrollArea->setFrameShape(QFrame::NoFrame);
  // Tab visits only the button and the boxes; the area scrolls to each in turn.
  scrollArea->setFocusPolicy(Qt::NoFocus);
  auto* contents = new QWidget;
  contents->setObjectName("contents");
  scrollArea->setWidget(contents);

  goButton = new WrappingButton(tr("Go"), kButtonHeight, contents);
  goButton->setObjectName("Command1");
  goButton->setDefault(true);
  connect(goButton, &QPushButton::clicked, this, &Form1::GoClicked);

  learnerFolderBox = AddTextBox("txtDorranProgramFolder", "C:\\Dorran2", PathBox::Takes::Folder);
  annotationFileBox = AddTextBox("Text1", "AnnotatedTempGrammar.txt", PathBox::Takes::File);
  viewerBox = AddTextBox("textExcelLocation", kDefaultViewer, PathBox::Takes::File);

  purposeLabel = AddLabel(
      "Label1", tr("This program joins the grammar file of Dorran Kelvey's current phonotactic "
                   "learner with a source file explaining the constraints that the learner "
                   "selected from."));
  learnerFolderLabel =
      AddLabel("Label4",
               tr("List here the folder where Dorran Kelvey's current (2010) phonotactic "
                  "learner is running:"),
               learnerFolderBox);
  // Names the program folder where it is: beside the program in a copy run
  // where it was built, elsewhere (the user's own) in an installed one.
  const bool besideProgram = tessary::NameSameFile(tessary::ExecutableFolder(), programFolder_);
  annotationFileLabel =
      AddLabel("Label2",
               (besideProgram ? tr("In the same folder as this program, %1, you must place a "
                                   "file that has the constraints Dorran's program selected "
                                   "from, along with helpful annotations.  The name of this "
                                   "file should appear in the box below.")
                              : tr("In the program folder, %1, you must place a file that has "
                                   "the constraints Dorran's program selected from, along "
                                   "with helpful annotations.  The name of this file should "
                                   "appear in the box below."))
                   .arg(Breakable(programFolder_)),
               annotationFileBox);
  outputLabel = AddLabel(
      "Label3", tr("Program output will appear in a file in the program folder, same name as "
                   "above but prefixed with \"Interpreted\"."));
  viewerLabel =
      AddLabel("Label5",
               tr("The output will auto-open if you list the program you want to use (e.g. "
                  "Excel) here:"),
               viewerBox);

  chooseLearnerFolder = AddChooser("chooseLearnerFolder", learnerFolderBox,
                                   tr("Choose the learner folder"), &Form1::ChooseLearnerFolder);
  chooseAnnotationFile = AddChooser("chooseAnnotationFile", annotationFileBox,
                                    tr("Choose the annotation file"), &Form1::ChooseAnnotationFile);
  chooseViewer = AddChooser("chooseViewer", viewerBox,
                            tr("Choose the program that opens the output"), &Form1::ChooseViewer);
  connect(learnerFolderBox, &PathBox::pathDropped, learnerFolderBox, &QLineEdit::setText);
  connect(viewerBox, &PathBox::pathDropped, viewerBox, &QLineEdit::setText);
  connect(learnerFolderBox, &PathBox::pathsDropped, learnerFolderBox,
          [box = learnerFolderBox](const QStringList& paths) {
            box->setText(LearnerFolderText(paths));
          });
  // Queued: a message box must not open while the file manager waits for the drop to finish.
  connect(annotationFileBox, &PathBox::pathDropped, this, &Form1::TakeAnnotationFile,
          Qt::QueuedConnection);

  LayOut();

  setTabOrder(goButton, annotationFileBox);
  setTabOrder(annotationFileBox, learnerFolderBox);
  setTabOrder(learnerFolderBox, viewerBox);
  goButton->setFocus();

  if (std::optional<std::string> last = RestoreLastLearnerFolder(programFolder_)) {
    learnerFolderBox->SetBytes(*last);
  }
  if (std::optional<std::string> last = RestoreLastAnnotationFile(programFolder_)) {
    annotationFileBox->SetBytes(*last);
  }
}

void Form1::LayOut() {
  auto* column = new QVBoxLayout(scrollArea->widget());
  column->setContentsMargins(kMargin, kMargin, kMargin, kMargin);
  column->setSpacing(0);
  const auto boxRow = [&](PathBox* box, QToolButton* chooser) {
    auto* row = new QHBoxLayout;
    row->setSpacing(kChooserGap);
    row->addWidget(box, 1);
    row->addWidget(chooser);
    column->addSpacing(kLabelToBox);
    column->addLayout(row);
  };
  // Height to spare goes between the groups, as much to each, and below them.
  const auto gap = [&](int least) {
    column->addSpacing(least);
    column->addStretch(1);
  };
  column->addWidget(goButton);
  gap(kAfterButton);
  column->addWidget(purposeLabel);
  gap(kBetweenGroups);
  column->addWidget(learnerFolderLabel);
  boxRow(learnerFolderBox, chooseLearnerFolder);
  gap(kBetweenGroups);
  column->addWidget(annotationFileLabel);
  boxRow(annotationFileBox, chooseAnnotationFile);
  gap(kBetweenGroups);
  column->addWidget(outputLabel);
  gap(kBetweenGroups);
  column->addWidget(viewerLabel);
  boxRow(viewerBox, chooseViewer);
  column->addStretch(1);

  auto* whole = new QVBoxLayout(this);
  whole->setContentsMargins(0, 0, 0, 0);
  whole->addWidget(scrollArea);
  // Where the screen has room; else its free area, and the area scrolls.
  resize(kOpeningSize.boundedTo(screen()->availableGeometry().size()));
}

void Form1::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  if (!fitted_) {
    fitted_ = true;
    FitToScreen();
  }
}

void Form1::FitToScreen() {
  const QRect available = screen()->availableGeometry();
  const QMargins frame = windowHandle() != nullptr ? windowHandle()->frameMargins() : QMargins();
  const QSize room(available.width() - frame.left() - frame.right(),
                   available.height() - frame.top() - frame.bottom());
  if (room.isEmpty()) return;
  if (width() > room.width() || height() > room.height()) resize(size().boundedTo(room));
  // Moved only where the frame would stick out.
  QRect outer = frameGeometry();
  if (available.contains(outer)) return;
  outer.moveLeft(std::clamp(outer.left(), available.left(), available.right() - outer.width() + 1));
  outer.moveTop(std::clamp(outer.top(), available.top(), available.bottom() - outer.height() + 1));
  move(outer.topLeft());
}

QLabel* Form1::AddLabel(const char* name, const QString& text, PathBox* box) {
  // A label with a box takes "&" for a shortcut's mark, "&&" for itself.
  QLabel* label =
      new QLabel(box != nullptr ? QString(text).replace('&', "&&") : text, scrollArea->widget());
  label->setObjectName(name);
  label->setTextFormat(Qt::PlainText);
  label->setWordWrap(true);
  label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  label->setFocusPolicy(Qt::NoFocus);
  label->setAccessibleName(Spoken(text));
  if (box != nullptr) {
    label->setBuddy(box);
    box->setAccessibleName(Spoken(text));
  }
  return label;
}

PathBox* Form1::AddTextBox(const char* name, const QString& text, PathBox::Takes takes) {
  PathBox* box = new PathBox(text, takes, scrollArea->widget());
  box->setObjectName(name);
  box->setMinimumHeight(kBoxHeight);
  box->setAlignment(Qt::AlignCenter);
  // Enter in a box presses the button, as in any form.
  connect(box, &QLineEdit::returnPressed, goButton, &QAbstractButton::click);
  return box;
}

QToolButton* Form1::AddChooser(const char* name, PathBox* box, const QString& what,
                               void (Form1::*choose)()) {
  // A small square right of its box. It takes no focus, so Tab still visits
  // only the button and the three boxes; the keyboard reaches it through
  // kChooserKey in the box instead.
  QToolButton* button = new QToolButton(scrollArea->widget());
  button->setObjectName(name);
  button->setText(QString::fromUtf8("\u2026"));
  button->setAccessibleName(what);
  button->setFixedSize(kBoxHeight, kBoxHeight);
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

void Form1::GoClicked() {
  tessary::RunSettings settings;
  settings.LearnerFolders = tessary::LearnerFoldersInBox(learnerFolderBox->Bytes());
  settings.AnnotationFileName = annotationFileBox->Bytes();
  settings.ProgramFolder = programFolder_;
  settings.DecimalSeparator = decimalSeparator_;
  settings.Workbook = tessary::OutputPlace::InProgramFolder();
  yesToAll_ = false;
  const tessary::RunOutcome outcome = tessary::RunInterpretation(settings, *this);
  const tessary::RunEnd end = outcome.End;
  failed_ = end == tessary::RunEnd::Failed;
  if (failed_) {
    // Ready for the user to mend a box and press again.
    goButton->setText(tr("Go"));
    return;
  }
  // Any other end has ended the program already.
  if (end != tessary::RunEnd::Completed) return;
  // What was pressed while the run worked was meant for the window as it
  // was; the completion caption waits for a press made after it shows.
  DiscardQueuedInput();
  // A spreadsheet program opens the workbook; any other viewer the text file.
  OpenOutputFile(OpensWorkbook(viewerBox->text()) ? outcome.Workbook.Name : outcome.Table.Name);
}

void Form1::OpenOutputFile(const std::string& MyOutputFileName) {
  const QString viewer = viewerBox->text();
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
  ShowMessage(QMessageBox::Critical,
              tr("Trouble opening output file with your program; please open %1 (in program "
                 "folder, %2) by hand.")
                  .arg(ShownText(MyOutputFileName), ShownText(programFolder_)));
  EndProgram();
}

void Form1::SetPathChooser(std::unique_ptr<PathChooser> chooser) { chooser_ = std::move(chooser); }

void Form1::SetMessageBoxes(std::unique_ptr<MessageBoxes> boxes) { boxes_ = std::move(boxes); }

void Form1::SetProgramStarter(ProgramStarter start) { start_ = std::move(start); }

void Form1::ChooseLearnerFolder() {
  const QString typed = learnerFolderBox->text();
  const QString start = tessary::IsFolder(TypedBytes(typed)) ? typed : QDir::homePath();
  const QStringList folders = chooser_->ChooseFolders(this, tr("Learner folder"), start);
  if (!folders.isEmpty()) learnerFolderBox->setText(LearnerFolderText(folders));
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
    ShowMessage(QMessageBox::Warning,
                tr("The annotation file must be in the program folder, %1. Copy it there, then "
                   "choose it again.")
                    .arg(ShownText(programFolder_)));
    return;
  }
  annotationFileBox->setText(file.fileName());
}

void Form1::ChooseViewer() {
  const QString typed = viewerBox->text();
  const QString start =
      tessary::IsFile(TypedBytes(typed)) ? QFileInfo(typed).absolutePath() : QString("/usr/bin");
  const QString program = chooser_->ChooseFile(this, tr("Viewer program"), start);
  if (!program.isEmpty()) viewerBox->setText(program);
}

bool Form1::ReadAndSetRanOnce() { return std::exchange(ranOnce_, true); }

void Form1::ClearRanOnce() { ranOnce_ = false; }

void Form1::SetCaption(const std::string& caption) {
  // "&&" is a literal "&" to the toolkit: a name such as "R&D.txt" must not
  // give the button a keyboard shortcut.
  goButton->setText(ShownText(caption).replace('&', "&&"));
  // The run holds the event loop, so the caption is laid out and painted now
  // or not at all; a long one makes the button taller.
  if (isVisible()) scrollArea->widget()->layout()->activate();
  goButton->repaint();
}

tessary::RunHost::MissingAnswer Form1::AskAboutMissing(const tessary::MissingConstraint& missing) {
  if (yesToAll_) return MissingAnswer::Continue;
  // Add is a standard button, so that its answer comes back as one; M is free
  // of the mnemonics of Yes, Yes to All and No.
  const QMessageBox::StandardButton answer =
      boxes_->Ask(this, QMessageBox::Question, ShownText(tessary::CoverageQuestion(missing)),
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

void Form1::ReportFailure(const std::string& message, const std::string& advice) {
  ShowMessage(QMessageBox::Critical, ShownText(advice.empty() ? message : message + "\n" + advice));
}

void Form1::Warn(const std::string& message) {
  ShowMessage(QMessageBox::Warning, ShownText(message));
}

void Form1::ShowMessage(QMessageBox::Icon icon, const QString& text) {
  boxes_->Ask(this, icon, text, QMessageBox::Ok, QMessageBox::Ok, QString());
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
