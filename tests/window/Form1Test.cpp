// The window driven as a user would: real widgets, real files, real processes.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QAccessible>
#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QMimeData>
#include <QPointer>
#include <QPushButton>
#include <QSignalSpy>
#include <QTextDocument>
#include <QTextDocumentFragment>
#include <QTimer>
#include <QToolButton>
#include <QtTest>
#include <filesystem>
#include <map>
#include <memory>
#include <vector>

#include "DetachedStart.h"
#include "DropEvents.h"
#include "Form1.h"
#include "StandInLibreOffice.h"
#include "TempFolder.h"
#include "run/LibreOfficeLock.h"
#include "run/RecordingHost.h"
#include "run/RunInterpretation.h"
#include "workbook/WorkbookReader.h"

using tessary::testing::TempFolder;

namespace {

// A box's text as the box shows it: read as rich text wherever the box would.
QString Shown(const QMessageBox* box) {
  // QMessageBox treats AutoText as rich when Qt::mightBeRichText says so. The same test is
  // repeated here so that what is recorded is what the user reads, with markup rendered and
  // stripped.
  const QString text = box->text();
  const bool rich = box->textFormat() == Qt::RichText ||
                    (box->textFormat() == Qt::AutoText && Qt::mightBeRichText(text));
  return rich ? QTextDocumentFragment::fromHtml(text).toPlainText() : text;
}

// Stands in for the window's message boxes: records each box and answers
// from a list (Ok when it runs out). With real, each box is a real one,
// answered as the user would once it shows: Yes to All and Add Missing to
// File (Apply) from the keyboard, by their mnemonics, once it is active;
// what is recorded is what the real box shows.
class Boxes : public MessageBoxes, public QObject {
 public:
  // The answers are consumed front to back, one per Ask call.
  Boxes(QList<QMessageBox::StandardButton> answers, bool real) : answers_(answers), real_(real) {}
  QStringList texts;
  QStringList titles;  // real boxes only
  QList<QMessageBox::Icon> icons;
  QList<QMessageBox::StandardButtons> buttons;
  QList<QMessageBox::StandardButton> defaults;
  QStringList applyTexts;     // the Apply button's caption, or ""; stand-ins only
  QStringList mnemonicTexts;  // the text of each button pressed by its mnemonic

  QMessageBox::StandardButton Ask(QWidget* parent, QMessageBox::Icon icon, const QString& text,
                                  QMessageBox::StandardButtons shown,
                                  QMessageBox::StandardButton defaultButton,
                                  const QString& applyText) override {
    answer_ = answers_.isEmpty() ? QMessageBox::Ok : answers_.takeFirst();
    if (!real_) {
      texts << text;
      icons << icon;
      // Apply is added to the recorded buttons only when an apply caption is passed.
      buttons << (applyText.isEmpty() ? shown : shown | QMessageBox::Apply);
      defaults << defaultButton;
      applyTexts << applyText;
      return answer_;
    }
    // The flag is reset for each box, so that the filter answers this box once and ignores its
    // later events.
    answered_ = false;
    // An application-wide filter sees the Show and WindowActivate events of a box that
    // PlainMessageBoxes creates itself.
    qApp->installEventFilter(this);
    // This blocks in the box's own event loop until the filter's queued action or a timer clicks a
    // button.
    const QMessageBox::StandardButton answer =
        PlainMessageBoxes().Ask(parent, icon, text, shown, defaultButton, applyText);
    // The filter is removed so that boxes shown after this Ask are not touched by it.
    qApp->removeEventFilter(this);
    return answer;
  }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    // Only a shown box is whole enough to look at.
    if (answered_ || (event->type() != QEvent::Show && event->type() != QEvent::WindowActivate)) {
      return false;
    }
    // Events of widgets other than message boxes pass through untouched.
    auto* box = qobject_cast<QMessageBox*>(watched);
    if (box == nullptr) return false;
    // A mnemonic works in the active window only.
    const auto mnemonic = kMnemonics.find(answer_);
    // Only YesToAll and Apply have mnemonics in kMnemonics. They are pressed by key only when the
    // box actually shows that button; every other answer is clicked directly.
    const bool byKey = mnemonic != kMnemonics.end() && box->button(answer_) != nullptr;
    // The watchdog is armed once, on Show, for answers given by key. It clicks the button itself
    // and records a marker text, so the comparisons then fail.
    if (byKey && event->type() == QEvent::Show) {
      // A box that never becomes active fails the test instead of waiting for
      // ever. The timer ends with the box.
      QTimer::singleShot(10000, box, [this, box] {
        if (answered_) return;
        answered_ = true;
        texts << "the box never became active";
        box->button(answer_)->click();
      });
    }
    // A by-key answer waits for WindowActivate, any other answer for Show. The other event type is
    // let through without acting.
    if (event->type() != (byKey ? QEvent::WindowActivate : QEvent::Show)) return false;
    // This is set before queuing, so that further Show or Activate events of the same box do
    // nothing.
    answered_ = true;
    // Answered from the box's own event loop, once this event is through.
    QMetaObject::invokeMethod(
        box,
        [this, box, byKey, key = byKey ? mnemonic->second : Qt::Key_unknown] {
          // Everything is recorded from the live box, so titles, icons and defaults come from what
          // was actually shown.
          texts << Shown(box);
          titles << box->windowTitle();
          icons << box->icon();
          buttons << box->standardButtons();
          defaults << box->standardButton(box->defaultButton());
          QAbstractButton* button = box->button(answer_);
          // An answer the box lacks falls back to its first button, so that the box still closes
          // and the test goes on.
          if (button == nullptr) button = box->buttons().first();
          if (!byKey) {
            button->click();
            return;
          }
          mnemonicTexts << button->text();
          // Alt plus the mnemonic letter, as a user would press it.
          QTest::keyClick(box, key, Qt::AltModifier);
          // The mnemonic clicks after a short animation; a box still open
          // long after has not taken it. The timer ends with the box.
          QTimer::singleShot(10000, box, [this, button] {
            texts << "the mnemonic did not answer";
            button->click();
          });
        },
        Qt::QueuedConnection);
    return false;
  }

 private:
  QList<QMessageBox::StandardButton> answers_;
  bool real_;
  QMessageBox::StandardButton answer_ = QMessageBox::NoButton;
  bool answered_ = false;
  inline static const std::map<QMessageBox::StandardButton, Qt::Key> kMnemonics = {
      {QMessageBox::YesToAll, Qt::Key_A}, {QMessageBox::Apply, Qt::Key_M}};
};

// Stands in for the desktop's choosers: records each call as its kind and
// start folder, and answers from a list (cancelled when it runs out).
class FakeChooser : public PathChooser {
 public:
  explicit FakeChooser(QStringList answers) : answers_(answers) {}
  // Each chooser call is recorded as its kind plus the folder it would start in. Tests then
  // compare these strings to check where each chooser opens.
  QString ChooseFolder(QWidget*, const QString&, const QString& start) override {
    return Answer("folder " + start);
  }
  QString ChooseFile(QWidget*, const QString&, const QString& start) override {
    return Answer("file " + start);
  }
  QString ChooseAnnotationFile(QWidget*, const QString&, const QString& folder) override {
    return Answer("annotation " + folder);
  }
  QStringList calls;

 private:
  QString Answer(const QString& call) {
    calls << call;
    // An empty QString stands for a cancelled chooser.
    return answers_.isEmpty() ? QString() : answers_.takeFirst();
  }
  QStringList answers_;
};

// Posts a press to the button when it first paints "Working...": the run has
// begun and holds the event loop, so the press waits in the queue as one that
// the user makes while the run works.
class PressWhileWorking : public QObject {
 public:
  PressWhileWorking(QPushButton* button, bool click) : button_(button), click_(click) {
    // It filters the button's own events, to catch the paint that shows "Working...".
    button->installEventFilter(this);
  }
  bool posted = false;

 protected:
  bool eventFilter(QObject*, QEvent* event) override {
    // Only the first paint with that caption posts anything, so at most one press is queued per
    // run.
    if (posted || event->type() != QEvent::Paint || button_->text() != "Working...") return false;
    posted = true;
    if (click_) {
      // The press and release are aimed at the button's centre, so that together they make one
      // click that lands on the button.
      const QPointF at = button_->rect().center();
      const QPointF global = button_->mapToGlobal(at);
      for (QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
        // The events are posted, not sent: they wait in the queue until the run returns control to
        // the event loop.
        QCoreApplication::postEvent(
            button_,
            new QMouseEvent(type, at, global, Qt::LeftButton,
                            type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton,
                            Qt::NoModifier));
      }
    } else {
      for (QEvent::Type type : {QEvent::KeyPress, QEvent::KeyRelease}) {
        // Return is posted as a key press and release on the button.
        QCoreApplication::postEvent(button_, new QKeyEvent(type, Qt::Key_Return, Qt::NoModifier));
      }
    }
    return false;
  }

 private:
  QPushButton* button_;
  bool click_;
};

template <typename T>
T* Find(QWidget& form, const char* name) {
  T* widget = form.findChild<T*>(name);
  // qFatal aborts the whole test binary, so a renamed or missing widget stops the run at once with
  // its name.
  if (widget == nullptr) qFatal("no widget %s", name);
  return widget;
}

QString Q(const std::string& path) { return QString::fromStdString(path); }

// A label's text as it reads: without the zero-width spaces where a path may break.
QString Spoken(const QLabel* label) { return label->text().remove(QChar(0x200B)); }

// Where widget is in form, as the user sees it.
QRect Placed(QWidget& form, const QWidget* widget) {
  // mapTo gives the widget's top-left corner in form coordinates; the widget's own size completes
  // the rectangle.
  return QRect(widget->mapTo(&form, QPoint(0, 0)), widget->size());
}

// Sends what the process writes to standard error into a file while it lives.
class CapturedStderr {
 public:
  explicit CapturedStderr(const std::string& file) : file_(file) {
    // Flushing first keeps anything written earlier out of the capture file.
    std::fflush(stderr);
    // A duplicate of the real standard error is kept so that Restore can put it back.
    saved_ = dup(STDERR_FILENO);
    const int fd = open(file.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    // Standard error now points at the file. The extra descriptor from open is closed, because
    // dup2 made its own copy.
    dup2(fd, STDERR_FILENO);
    close(fd);
  }
  ~CapturedStderr() { Restore(); }
  // Ends the capture and returns the lines that begin with prefix.
  QStringList Lines(const QString& prefix) {
    // Restoring first flushes everything written during the capture into the file before it is
    // read.
    Restore();
    QStringList lines;
    for (const QString& line :
         QString::fromStdString(TempFolder::ReadFile(file_)).split('\n', Qt::SkipEmptyParts)) {
      // Only lines with the prefix are kept, so other output written to standard error does not
      // disturb comparisons.
      if (line.startsWith(prefix)) lines << line;
    }
    return lines;
  }

 private:
  void Restore() {
    // Setting saved_ to -1 afterwards makes Restore act once, whether it is called from Lines or
    // from the destructor.
    if (saved_ < 0) return;
    std::fflush(stderr);
    dup2(saved_, STDERR_FILENO);
    close(saved_);
    saved_ = -1;
  }
  std::string file_;
  int saved_ = -1;
};

// Root may write any file: while it lives, a process run by root acts as the
// user nobody, so that a file's permissions count.
class AsAnotherUser {
 public:
  AsAnotherUser() {
    // A process that is not root already has its file permissions enforced, so there is nothing to
    // switch.
    if (geteuid() != 0) return;
    // The group is switched first: once the effective user is no longer root, setegid would be
    // refused.
    active_ = setegid(65534) == 0 && seteuid(65534) == 0;
  }
  ~AsAnotherUser() {
    if (!active_) return;
    // The order is reversed on the way back: becoming root again is what allows the group to be
    // restored.
    if (seteuid(0) != 0 || setegid(0) != 0) qFatal("cannot become root again");
  }
  AsAnotherUser(const AsAnotherUser&) = delete;
  AsAnotherUser& operator=(const AsAnotherUser&) = delete;

 private:
  bool active_ = false;
};

// The viewer box's text at start-up. The openOutputFileStartsTheViewer rows show that a program of
// exactly this name on PATH is tried first, and only then the built-in list of spreadsheets.
const QString kDefaultViewerText = "C:\\Program Files\\Microsoft Office\\OFFICE11\\excel.exe";
// The option that the default viewer chain passes to the spreadsheet programs that take it, ahead
// of the output path.
const QString kCalcTextImport =
    "--infilter=Text - txt - csv (StarCalc):9,,76,1,,0,false,false,,,false,,false";

}  // namespace

class Form1Test : public QObject {
  Q_OBJECT

 private:
  // Three folders are created afresh in init and deleted in cleanup, so no test sees another's
  // files.
  TempFolder* program = nullptr;
  TempFolder* learner = nullptr;
  TempFolder* viewers = nullptr;
  // This holds PATH as the test run began. InstallViewers overwrites PATH, and cleanup puts this
  // value back.
  QByteArray path;

  void Click(Form1& form) {
    QTest::mouseClick(Find<QPushButton>(form, "Command1"), Qt::LeftButton);
  }

  // Points the window at the learner folder and sets the viewer box.
  void Fill(Form1& form, const QString& viewer = "") {
    Find<QLineEdit>(form, "txtDorranProgramFolder")->setText(Q(learner->Path()));
    Find<QLineEdit>(form, "textExcelLocation")->setText(viewer);
  }

  QString Caption(Form1& form) { return Find<QPushButton>(form, "Command1")->text(); }

  // Answers the form's message boxes from answers, shown as real boxes with real.
  static Boxes* Answer(Form1& form, const QList<QMessageBox::StandardButton>& answers,
                       bool real = false) {
    auto boxes = std::make_unique<Boxes>(answers, real);
    Boxes* raw = boxes.get();
    // The form takes ownership of the answerer. The returned pointer is valid only while the form
    // lives.
    form.SetMessageBoxes(std::move(boxes));
    return raw;
  }

  // Starts the form's programs as it would, and lists the names of those
  // that started: a start is over when OpenOutputFile returns.
  static std::shared_ptr<QStringList> RecordStarts(Form1& form) {
    auto started = std::make_shared<QStringList>();
    form.SetProgramStarter(
        [started](const std::string& program, const std::vector<std::string>& arguments) {
          // A failed start returns false, so the form can try its next program. Only programs that
          // really started are listed.
          if (!StartDetached(program, arguments)) return false;
          *started << Q(program);
          return true;
        });
    return started;
  }

  FakeChooser* Answering(Form1& form, const QStringList& answers) {
    auto chooser = std::make_unique<FakeChooser>(answers);
    FakeChooser* raw = chooser.get();
    form.SetPathChooser(std::move(chooser));
    return raw;
  }

  // The folder of the stand-in viewers, and the whole PATH while a test runs.
  QString Bin() const { return Q(*viewers / "viewer bin"); }

  // Puts stand-ins for the named programs in Bin() and makes it the PATH.
  // Each writes its name and then its arguments, one a line, to Bin()/record.
  // A name after "!" is a program that cannot start.
  void InstallViewers(const QStringList& names) {
    viewers->MakeFolder("viewer bin");
    for (const QString& name : names) {
      const bool broken = name.startsWith('!');
      // A leading "!" only marks the entry as broken; the file takes the rest of the name.
      const std::string file = "viewer bin/" + name.mid(broken ? 1 : 0).toStdString();
      viewers->Write(file, broken ? "#!/no/such/interpreter\n"
                                  : "#!/bin/sh\n{ printf '%s\\n' \"${0##*/}\"; printf '%s\\n' "
                                    "\"$@\"; } > \"${0%/*}/record\"\n");
      // The owner gets read, write and execute, so the script can be run.
      std::filesystem::permissions(*viewers / file, std::filesystem::perms::owner_all);
    }
    qputenv("PATH", QFile::encodeName(Bin()));
  }

  // What a stand-in viewer recorded, or "" when none has started.
  std::string Recorded() const {
    return viewers->Exists("viewer bin/record") ? viewers->Read("viewer bin/record") : "";
  }

  // The button's caption after a run that wrote output into the program folder.
  QString Done(const QString& output) const {
    return "Done.  The output file is in this folder, " + Q(program->Path()) + ", entitled " +
           output + ".  Click this button again to exit.";
  }

  // What the second label says of a program folder that is not the program's own.
  static QString InTheProgramFolder(const QString& folder) {
    return "In the program folder, " + folder +
           ", you must place a file that has the constraints Dorran's program selected from, "
           "along with helpful annotations.  The name of this file should appear in the box "
           "below.";
  }

  QString MustBeInProgramFolder() const {
    return "The annotation file must be in the program folder, " + Q(program->Path()) +
           ". Copy it there, then choose it again.";
  }

 private slots:
  void initTestCase() { path = qgetenv("PATH"); }
  void init() {
    program = new TempFolder;
    learner = new TempFolder;
    viewers = new TempFolder;
    // The grammar selects *CC and Coda, while the annotation file names only *CC. A default run
    // therefore asks exactly one question, about Coda, and most tests answer it with Yes.
    learner->Write("grammar.txt", "h\r\nx\t*CC\t2.5\t14\r\nx\tCoda\t1\t2\r\n");
    learner->Write("programtrace.txt", "all\t-9\r\n");
    // An empty parameters file is enough: the tests need it to exist, not to hold anything.
    learner->Write("parameters.params", "");
    program->Write("AnnotatedTempGrammar.txt", "Name\r\n*CC\r\n");
  }
  void cleanup() {
    qputenv("PATH", path);
    delete program;
    delete learner;
    delete viewers;
  }

  void contentsAtStart() {
    Form1 form(program->Path(), ".");
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    QCOMPARE(form.windowTitle(), QString("Tessary"));
    QCOMPARE(form.size(), QSize(588, 587));
    struct Expected {
      const char* name;
      QString text;
    };
    // From top to bottom.
    const Expected expected[] = {
        {"Command1", "Go"},
        {"Label1",
         "This program joins the grammar file of Dorran Kelvey's current phonotactic learner with "
         "a source file explaining the constraints that the learner selected from."},
        {"Label4",
         "List here the folder where Dorran Kelvey's current (2010) phonotactic learner is "
         "running:"},
        {"txtDorranProgramFolder", "C:\\Dorran2"},
        {"Label2", InTheProgramFolder(Q(program->Path()))},
        {"Text1", "AnnotatedTempGrammar.txt"},
        {"Label3",
         "Program output will appear in a file in the program folder, same name as above but "
         "prefixed with \"Interpreted\"."},
        {"Label5",
         "The output will auto-open if you list the program you want to use (e.g. Excel) here:"},
        {"textExcelLocation", kDefaultViewerText},
    };
    // This holds the previous widget's bottom edge. Each widget must start below it, which proves
    // the list is in top-to-bottom order.
    int above = -1;
    for (const Expected& e : expected) {
      QWidget* widget = Find<QWidget>(form, e.name);
      const QRect placed = Placed(form, widget);
      QVERIFY2(placed.top() > above, e.name);
      above = placed.bottom();
      QVERIFY2(form.rect().contains(placed), e.name);
      if (auto* label = qobject_cast<QLabel*>(widget)) {
        QCOMPARE(Spoken(label), e.text);
        QVERIFY(label->wordWrap());
      } else if (auto* box = qobject_cast<QLineEdit*>(widget)) {
        QCOMPARE(box->text(), e.text);
        QCOMPARE(box->alignment(), Qt::AlignCenter);
        QVERIFY(!box->isReadOnly());
      } else {
        QCOMPARE(qobject_cast<QPushButton*>(widget)->text(), e.text);
      }
    }
    // pixmap(64) is null when the window has no icon set.
    QVERIFY(!form.windowIcon().pixmap(64).isNull());
  }

  // Where the program folder is the program's own, the label's words are true as they stand.
  void programFolderBesideTheProgramKeepsItsWords() {
    // When the program folder is the executable's own directory, Label2 uses its "same folder as
    // this program" wording.
    const QString here = QCoreApplication::applicationDirPath();
    Form1 form(here.toStdString(), ".");
    QCOMPARE(Spoken(Find<QLabel>(form, "Label2")),
             "In the same folder as this program, " + here +
                 ", you must place a file that has the constraints Dorran's program selected "
                 "from, along with helpful annotations.  The name of this file should appear in "
                 "the box below.");
  }

  void longProgramFolderWrapsWithinTheWindow() {
    // Sixty 'x's make a word too long to wrap at a space. The "&" checks that the label escapes
    // it.
    const std::string deep = "a-folder-name-that-goes-on/" + std::string(60, 'x') + "/and on & on";
    program->MakeFolder(deep);
    Form1 form(*program / deep, ".");
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    auto* label = Find<QLabel>(form, "Label2");
    // The label doubles "&" so that it shows literally. The doubling is undone here before
    // comparing with the plain text.
    QCOMPARE(Spoken(label).replace("&&", "&"), InTheProgramFolder(Q(*program / deep)));
    QVERIFY(form.rect().contains(Placed(form, label)));
    // heightForWidth no greater than the height means the wrapped text fits without being clipped.
    QVERIFY(label->heightForWidth(label->width()) <= label->height());
    // The "&" shows as itself, and makes no shortcut.
    QCOMPARE(QKeySequence::mnemonic(label->text()), QKeySequence());
    // Text1's accessible name is Label2's wording with the real, unescaped folder.
    QCOMPARE(Find<QLineEdit>(form, "Text1")->accessibleName(),
             InTheProgramFolder(Q(*program / deep)));
  }

  void labelsFitTheirBoxes() {
    Form1 form(program->Path(), ".");
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    for (QLabel* label : form.findChildren<QLabel*>()) {
      // Every label, including ones not named in the tests, must fit its wrapped text in the
      // height it was given.
      QVERIFY2(label->heightForWidth(label->width()) <= label->height(),
               qPrintable(label->objectName() + " needs " +
                          QString::number(label->heightForWidth(label->width())) + " px"));
    }
  }

  void choosersSitRightOfTheirBoxesInsideTheWindow() {
    Form1 form(program->Path(), ".");
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    const QList<QPair<const char*, const char*>> pairs = {
        {"chooseLearnerFolder", "txtDorranProgramFolder"},
        {"chooseAnnotationFile", "Text1"},
        {"chooseViewer", "textExcelLocation"}};
    for (const auto& [name, boxName] : pairs) {
      auto* button = Find<QToolButton>(form, name);
      const QRect box = Placed(form, Find<QLineEdit>(form, boxName));
      const QRect placed = Placed(form, button);
      QCOMPARE(button->text(), QString::fromUtf8("\u2026"));
      QVERIFY(placed.left() > box.right());
      // The chooser's centre must be level with its box's centre.
      QCOMPARE(placed.center().y(), box.center().y());
      QVERIFY(form.rect().contains(placed));
      for (QWidget* other :
           button->parentWidget()->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        // Only direct siblings are checked: the chooser must not overlap any other control in its
        // parent.
        QVERIFY2(other == button || !Placed(form, other).intersects(placed),
                 qPrintable(QString(name) + " covers " + other->objectName()));
      }
      // NoFocus keeps the choosers out of the Tab order, which
      // focusStartsOnTheButtonAndTabSkipsLabels relies on.
      QCOMPARE(button->focusPolicy(), Qt::NoFocus);
      // Every chooser's tooltip advertises the Ctrl+O shortcut.
      QVERIFY2(button->toolTip().endsWith(" (Ctrl+O)"), qPrintable(button->toolTip()));
    }
  }

  // The space left and right of the controls is the same, and they grow with the window.
  void marginsAreEvenAndControlsGrowWithTheWindow() {
    Form1 form(program->Path(), ".");
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    QCOMPARE(form.maximumSize(), QSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX));
    const char* const controls[] = {"Command1", "txtDorranProgramFolder", "Text1",
                                    "textExcelLocation", "chooseViewer"};
    const auto extent = [&] {
      int left = form.width(), right = 0;
      for (const char* name : controls) {
        const QRect placed = Placed(form, Find<QWidget>(form, name));
        left = std::min(left, placed.left());
        right = std::max(right, placed.right());
      }
      // QRect::right is the last pixel inside, so the right margin is the width minus one minus
      // that edge.
      return QPair<int, int>(left, form.width() - 1 - right);
    };
    // The extent is measured over the button, the three boxes and the viewer chooser, the controls
    // that reach the sides.
    const auto [left, right] = extent();
    QCOMPARE(left, right);
    const int box = Find<QWidget>(form, "Text1")->width();
    const int button = Find<QWidget>(form, "Command1")->width();
    form.resize(form.width() + 200, form.height());
    // QTRY_COMPARE waits, because the layout is applied after the resize event. The box and the
    // button each gain the full 200 pixels.
    QTRY_COMPARE(Find<QWidget>(form, "Text1")->width(), box + 200);
    QCOMPARE(Find<QWidget>(form, "Command1")->width(), button + 200);
    // Both margins stay as they were, so all the extra width went to the controls.
    QCOMPARE(extent(), (QPair<int, int>(left, right)));
  }

  void focusStartsOnTheButtonAndTabSkipsLabels() {
    Form1 form(program->Path(), ".");
    form.show();
    QVERIFY(QTest::qWaitForWindowActive(&form));
    QStringList visited;
    // Five Tab presses come back round to Command1. Text1 comes before the learner folder box in
    // the Tab order, though it sits lower in the window.
    for (int i = 0; i < 5; ++i) {
      visited << QApplication::focusWidget()->objectName();
      QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    }
    QCOMPARE(visited, (QStringList{"Command1", "Text1", "txtDorranProgramFolder",
                                   "textExcelLocation", "Command1"}));
  }

  void eachControlIsNamedForAScreenReader() {
    Form1 form(program->Path(), ".");
    const struct {
      const char* box;
      const char* label;
      const char* chooser;
      QString choose;
    } controls[] = {
        {"txtDorranProgramFolder", "Label4", "chooseLearnerFolder", "Choose the learner folder"},
        {"Text1", "Label2", "chooseAnnotationFile", "Choose the annotation file"},
        {"textExcelLocation", "Label5", "chooseViewer", "Choose the program that opens the output"},
    };
    for (const auto& c : controls) {
      auto* box = Find<QLineEdit>(form, c.box);
      auto* label = Find<QLabel>(form, c.label);
      QCOMPARE(label->buddy(), box);
      QCOMPARE(box->accessibleName(), Spoken(label));
      // As the accessibility interface gives them to a screen reader.
      QAccessibleInterface* spoken = QAccessible::queryAccessibleInterface(box);
      QVERIFY(spoken != nullptr);
      QCOMPARE(spoken->text(QAccessible::Name), Spoken(label));
      // The accessibility layer must report exactly one Label relation, pointing at the buddy
      // label.
      const auto labelledBy = spoken->relations(QAccessible::Label);
      QCOMPARE(labelledBy.size(), 1);
      QCOMPARE(labelledBy.first().first->object(), label);
      QCOMPARE(labelledBy.first().first->text(QAccessible::Name), Spoken(label));
      QAccessibleInterface* chooser =
          QAccessible::queryAccessibleInterface(Find<QToolButton>(form, c.chooser));
      QCOMPARE(chooser->text(QAccessible::Name), c.choose);
    }
  }

  void enterInABoxPressesTheButton_data() {
    QTest::addColumn<QString>("box");
    QTest::addColumn<int>("key");
    QTest::newRow("the learner folder, Return") << "txtDorranProgramFolder" << int(Qt::Key_Return);
    QTest::newRow("the annotation file, Enter") << "Text1" << int(Qt::Key_Enter);
    QTest::newRow("the viewer, Return") << "textExcelLocation" << int(Qt::Key_Return);
  }
  void enterInABoxPressesTheButton() {
    QFETCH(QString, box);
    QFETCH(int, key);
    Form1 form(program->Path(), ".");
    Fill(form);
    form.show();
    QVERIFY(QTest::qWaitForWindowActive(&form));
    QSignalSpy ended(&form, &Form1::programEnded);
    // Yes answers the one question about Coda.
    Boxes& answerer = *Answer(form, {QMessageBox::Yes});
    auto* typedIn = Find<QLineEdit>(form, qPrintable(box));
    typedIn->setFocus();
    // The key goes to the box that has focus, not to the button: Enter or Return in any box
    // presses Command1.
    QTest::keyClick(typedIn, static_cast<Qt::Key>(key));
    QCOMPARE(answerer.texts.size(), 1);
    QCOMPARE(Caption(form), Done("InterpretedAnnotatedTempGrammar.txt"));
    // And the next Enter, as the next press, ends the program.
    QTest::keyClick(typedIn, static_cast<Qt::Key>(key));
    QCOMPARE(ended.count(), 1);
  }

  void restoreLastAnnotationFile_data() {
    QTest::addColumn<bool>("present");
    QTest::addColumn<QByteArray>("record");
    QTest::addColumn<QString>("text1");
    // A missing record and an empty one both leave Text1 at its default name.
    QTest::newRow("no record") << false << QByteArray() << "AnnotatedTempGrammar.txt";
    QTest::newRow("zero bytes") << true << QByteArray() << "AnnotatedTempGrammar.txt";
    // Only the first line of the record is used.
    QTest::newRow("two lines") << true << QByteArray("MyNotes.txt\r\nOther.txt\r\n")
                               << "MyNotes.txt";
    // An empty first line is taken as it stands, leaving Text1 empty rather than falling back to
    // the default.
    QTest::newRow("empty first line") << true << QByteArray("\r\nOther.txt\r\n") << "";
    // The leading and trailing spaces are kept, and the bytes are read as UTF-8.
    QTest::newRow("spaces and UTF-8")
        << true << QByteArray(" Notizen \xc3\xbc.txt\r\n") << " Notizen ü.txt";
  }
  void restoreLastAnnotationFile() {
    QFETCH(bool, present);
    QFETCH(QByteArray, record);
    QFETCH(QString, text1);
    if (present) program->Write("LastFileOpened.txt", record.toStdString());
    Form1 form(program->Path(), ".");
    QCOMPARE(Find<QLineEdit>(form, "Text1")->text(), text1);
  }

  void restoreLastLearnerFolder_data() {
    QTest::addColumn<bool>("present");
    QTest::addColumn<QByteArray>("record");
    QTest::addColumn<QString>("shown");
    QTest::newRow("no record") << false << QByteArray() << "C:\\Dorran2";
    QTest::newRow("zero bytes") << true << QByteArray() << "C:\\Dorran2";
    QTest::newRow("two lines") << true << QByteArray("/home/me/learner\r\n/other\r\n")
                               << "/home/me/learner";
  }
  void restoreLastLearnerFolder() {
    QFETCH(bool, present);
    QFETCH(QByteArray, record);
    QFETCH(QString, shown);
    // Only the learner folder record is written here.
    if (present) program->Write("LastLearnerFolder.txt", record.toStdString());
    Form1 form(program->Path(), ".");
    QCOMPARE(Find<QLineEdit>(form, "txtDorranProgramFolder")->text(), shown);
    // The other record keeps to itself.
    QCOMPARE(Find<QLineEdit>(form, "Text1")->text(), QString("AnnotatedTempGrammar.txt"));
  }

  // A record larger than any run writes, or whose line holds a NUL, is no
  // record: the window starts with both boxes at their defaults.
  void recordTooLargeOrHoldingANulCountsAsAbsent_data() {
    QTest::addColumn<QString>("record");
    // Rows with empty bytes are turned into a 256 MB sparse file by truncate, and have no line
    // end.
    QTest::addColumn<QByteArray>("bytes");  // empty for 256 MB of a hole, without a line end
    for (const char* record : {"LastFileOpened.txt", "LastLearnerFolder.txt"}) {
      QTest::addRow("%s of 256 MB", record) << record << QByteArray();
      // The explicit length 17 keeps the NUL and the bytes after it in the QByteArray.
      QTest::addRow("%s holding a NUL", record) << record << QByteArray("planted\0learner\r\n", 17);
    }
  }
  void recordTooLargeOrHoldingANulCountsAsAbsent() {
    QFETCH(QString, record);
    QFETCH(QByteArray, bytes);
    const std::string file = *program / record.toStdString();
    program->Write(record.toStdString(), bytes.toStdString());
    // off_t{256} << 20 is 256 × 1,048,576 = 268,435,456 bytes. Truncating upward leaves a hole of
    // zero bytes without writing them.
    if (bytes.isEmpty()) QCOMPARE(truncate(file.c_str(), off_t{256} << 20), 0);
    Form1 form(program->Path(), ".");
    QCOMPARE(Find<QLineEdit>(form, "txtDorranProgramFolder")->text(), QString("C:\\Dorran2"));
    QCOMPARE(Find<QLineEdit>(form, "Text1")->text(), QString("AnnotatedTempGrammar.txt"));
  }

  // No box cuts what it is given at QLineEdit's default 32,767 characters.
  void everyBoxTakesAnyLength_data() {
    QTest::addColumn<QString>("name");
    for (const char* name : {"txtDorranProgramFolder", "Text1", "textExcelLocation"}) {
      QTest::newRow(name) << name;
    }
  }
  void everyBoxTakesAnyLength() {
    QFETCH(QString, name);
    Form1 form(program->Path(), ".");
    auto* box = Find<QLineEdit>(form, qPrintable(name));
    QString text;
    // The text grows until it holds at least 40,000 characters, past QLineEdit's default limit of
    // 32,767.
    for (int i = 0; text.size() < 40000; ++i) text += "/folder " + QString::number(i);
    box->clear();
    box->setFocus();
    QApplication::clipboard()->setText(text);
    // The paste goes through the clipboard, so the box's input path is exercised, not only
    // setText.
    QTest::keyClick(box, Qt::Key_V, Qt::ControlModifier);
    QCOMPARE(box->text(), text);
    // setText with twice the length checks that the box's maximum length was raised, not merely
    // that pasting skips the limit.
    box->setText(text + text);
    QCOMPARE(box->text(), text + text);
  }

  // A NUL cannot be typed, but it can be pasted: the run refuses the name
  // that holds it, naming it, and uses nothing that the bytes before it name.
  void nulPastedIntoABoxIsRefusedByTheRun_data() {
    QTest::addColumn<QString>("name");
    // The pasted text and the expected message both hold the placeholder. The NUL and the text
    // after it are part of the QString.
    QTest::addColumn<QString>("pasted");  // LEARNER stands for the learner folder
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("left");  // the program folder afterwards
    // The annotation file name is recorded before the learner files are read.
    QTest::newRow("learner folder")
        << "txtDorranProgramFolder" << QString("LEARNER/planted") + QChar(0) + "learner"
        << "Name holds a NUL byte: LEARNER/planted<NUL>learner/grammar.txt"
        << "AnnotatedTempGrammar.txt LastFileOpened.txt planted";
    QTest::newRow("annotation file") << "Text1" << QString("planted") + QChar(0) + "notes.txt"
                                     << "Name holds a NUL byte: planted<NUL>notes.txt"
                                     << "AnnotatedTempGrammar.txt planted";
  }
  void nulPastedIntoABoxIsRefusedByTheRun() {
    QFETCH(QString, name);
    QFETCH(QString, pasted);
    QFETCH(QString, message);
    QFETCH(QString, left);
    pasted.replace("LEARNER", Q(learner->Path()));
    message.replace("LEARNER", Q(learner->Path()));
    // The "planted" learner folder and the program folder file "planted" make everything a name
    // cut at the NUL would reach valid. Such a run would succeed, so only refusing the whole name
    // keeps the listing as expected.
    learner->MakeFolder("planted");
    for (const char* file : {"grammar.txt", "programtrace.txt", "parameters.params"}) {
      std::filesystem::copy_file(*learner / file, *learner / ("planted/" + std::string(file)));
    }
    program->Write("planted", "Name\r\n*CC\r\nCoda\r\n");
    Form1 form(program->Path(), ".");
    Fill(form);
    auto* box = Find<QLineEdit>(form, qPrintable(name));
    box->clear();
    box->setFocus();
    QApplication::clipboard()->setText(pasted);
    QTest::keyClick(box, Qt::Key_V, Qt::ControlModifier);
    // The NUL survives the paste into the box.
    QCOMPARE(box->text(), pasted);
    Boxes& answerer = *Answer(form, {});
    Click(form);
    // The only box shows the refusal message, which marks the NUL as <NUL>.
    QCOMPARE(answerer.texts, QStringList{message});
    QCOMPARE(Caption(form), QString("Go"));
    // No output was written, and for the learner folder case no LastLearnerFolder.txt either.
    QCOMPARE(Q(program->Listing()), left);
  }

  void learnerFolderOfTheLastCompletedRunAtTheNextStart() {
    {
      Form1 first(program->Path(), ".");
      Fill(first);
      Answer(first, {QMessageBox::Yes});
      Click(first);
      // This run completes and so writes LastLearnerFolder.txt with the learner path.
      QCOMPARE(Caption(first), Done("InterpretedAnnotatedTempGrammar.txt"));
    }
    {
      // A failed run keeps the folder of the last completed one.
      Form1 failing(program->Path(), ".");
      QCOMPARE(Find<QLineEdit>(failing, "txtDorranProgramFolder")->text(), Q(learner->Path()));
      // The folder that does not exist makes this run fail after the box shows the completed run's
      // folder.
      Find<QLineEdit>(failing, "txtDorranProgramFolder")->setText(Q(*learner / "typo"));
      Answer(failing, {QMessageBox::Ok});
      Click(failing);
      QCOMPARE(Caption(failing), QString("Go"));
    }
    // The failed run did not overwrite the record, so a third window still starts at the completed
    // run's folder.
    Form1 next(program->Path(), ".");
    QCOMPARE(Find<QLineEdit>(next, "txtDorranProgramFolder")->text(), Q(learner->Path()));
    // The record is written with a CR LF line end.
    QCOMPARE(program->Read("LastFileOpened.txt"), std::string("AnnotatedTempGrammar.txt\r\n"));
  }

  void learnerFolderThatIsNotUtf8IsUsedAsItsBytes() {
    // The folder name holds bytes that are not valid UTF-8.
    const std::string latin1 = *learner / "dossier \xE9t\xE9";
    learner->MakeFolder("dossier \xE9t\xE9");
    for (const char* name : {"grammar.txt", "programtrace.txt", "parameters.params"}) {
      std::filesystem::copy_file(*learner / name, latin1 + "/" + name);
    }
    program->Write("LastLearnerFolder.txt", latin1 + "\r\n");
    Form1 form(program->Path(), ".");
    auto* box = Find<QLineEdit>(form, "txtDorranProgramFolder");
    // Those bytes show as U+FFFD in the box. The run must still use the original bytes.
    QCOMPARE(box->text(), Q(learner->Path()) + "/dossier \uFFFDt\uFFFD");  // a visible stand-in
    // The viewer box is emptied, so the completed run starts no program.
    Find<QLineEdit>(form, "textExcelLocation")->setText("");
    Boxes& answerer = *Answer(form, {QMessageBox::Yes});
    Click(form);
    QCOMPARE(answerer.texts.size(), 1);  // the question about Coda; no failure
    QCOMPARE(Caption(form), Done("InterpretedAnnotatedTempGrammar.txt"));
    // The record keeps the original bytes, not the replacement characters shown in the box.
    QCOMPARE(program->Read("LastLearnerFolder.txt"), latin1 + "\r\n");
  }

  void completedRunAsksAndShowsTheOutputName() {
    Form1 form(program->Path(), ".");
    Fill(form);
    QSignalSpy ended(&form, &Form1::programEnded);
    // Real boxes are used, so the title and buttons recorded are what the user would see.
    Boxes& answerer = *Answer(form, {QMessageBox::Yes}, true);
    Click(form);
    QCOMPARE(answerer.texts,
             QStringList{"Caution:  the constraint Coda was present in the output file, but not in "
                         "the annotation file AnnotatedTempGrammar.txt.  Continue?"});
    QCOMPARE(answerer.titles, QStringList{"Tessary"});
    QCOMPARE(answerer.icons, QList{QMessageBox::Question});
    // Apply is the "Add Missing to File" button, offered next to Yes, Yes to All and No.
    QCOMPARE(answerer.buttons.first(),
             QMessageBox::Yes | QMessageBox::YesToAll | QMessageBox::No | QMessageBox::Apply);
    QCOMPARE(answerer.defaults.first(), QMessageBox::Yes);
    QCOMPARE(Caption(form), Done("InterpretedAnnotatedTempGrammar.txt"));
    QVERIFY(program->Exists("InterpretedAnnotatedTempGrammar.txt"));
    QCOMPARE(program->Read("LastFileOpened.txt"), std::string("AnnotatedTempGrammar.txt\r\n"));
    QCOMPARE(program->Read("LastLearnerFolder.txt"), learner->Path() + "\r\n");
    // A completed run leaves the window open; programEnded fires only on the next press.
    QCOMPARE(ended.count(), 0);

    // The second press must write nothing, so the listing is taken before it.
    const std::string before = program->Listing();
    Click(form);
    QCOMPARE(ended.count(), 1);
    QVERIFY(!form.isVisible());
    QCOMPARE(program->Listing(), before);
  }

  void enterOnTheButtonStartsTheRun() {
    Form1 form(program->Path(), ".");
    Fill(form);
    Boxes& answerer = *Answer(form, {QMessageBox::Yes});
    QTest::keyClick(Find<QPushButton>(form, "Command1"), Qt::Key_Return);
    QCOMPARE(answerer.texts.size(), 1);
    // Return on the focused button runs and completes as a click would.
    QVERIFY(Caption(form).startsWith("Done."));
  }

  void coverageAnswers_data() {
    QTest::addColumn<QList<QMessageBox::StandardButton>>("answers");
    QTest::addColumn<QStringList>("asked");
    QTest::addColumn<bool>("completed");
    // The grammar selects A, B and C, and the annotation file names none of them. Yes asks about
    // each in turn; Yes to All stops the questions; No stops after B, and the run does not
    // complete.
    QTest::newRow("Yes to each") << QList{QMessageBox::Yes, QMessageBox::Yes, QMessageBox::Yes}
                                 << QStringList{"A", "B", "C"} << true;
    QTest::newRow("Yes to All at once") << QList{QMessageBox::YesToAll} << QStringList{"A"} << true;
    QTest::newRow("Yes, then Yes to All")
        << QList{QMessageBox::Yes, QMessageBox::YesToAll} << QStringList{"A", "B"} << true;
    QTest::newRow("Yes, then No") << QList{QMessageBox::Yes, QMessageBox::No}
                                  << QStringList{"A", "B"} << false;
  }
  void coverageAnswers() {
    QFETCH(QList<QMessageBox::StandardButton>, answers);
    QFETCH(QStringList, asked);
    QFETCH(bool, completed);
    learner->Write("grammar.txt", "h\r\nx\tA\t1\t1\r\nx\tB\t1\t1\r\nx\tC\t1\t1\r\n");
    // The annotation file holds only its heading.
    program->Write("AnnotatedTempGrammar.txt", "Name\r\n");
    Form1 form(program->Path(), ".");
    Fill(form);
    form.show();
    QSignalSpy ended(&form, &Form1::programEnded);
    // Real boxes, so Yes to All is pressed through its mnemonic.
    Boxes& answerer = *Answer(form, answers, true);
    Click(form);
    QStringList expected;
    for (const QString& name : asked) {
      expected << "Caution:  the constraint " + name +
                      " was present in the output file, but not in the annotation file "
                      "AnnotatedTempGrammar.txt.  Continue?";
    }
    QCOMPARE(answerer.texts, expected);
    // Every button pressed by mnemonic here is Yes to All, shown with its "&" marker.
    for (const QString& text : answerer.mnemonicTexts) QCOMPARE(text, QString("Yes to &All"));
    QCOMPARE(Caption(form).startsWith("Done."), completed);
    // Answering No ends the program instead of completing the run.
    QCOMPARE(ended.count(), completed ? 0 : 1);
  }

  void answerNoEndsTheProgram() {
    InstallViewers({"viewer"});
    Form1 form(program->Path(), ".");
    // A viewer is installed and named, to show that an early end starts nothing.
    Fill(form, "viewer");
    QSignalSpy ended(&form, &Form1::programEnded);
    Boxes& answerer = *Answer(form, {QMessageBox::No});
    const std::shared_ptr<QStringList> started = RecordStarts(form);
    Click(form);
    QCOMPARE(answerer.texts.size(), 1);
    QCOMPARE(ended.count(), 1);
    // The program ends inside the run, so the caption still reads "Working...".
    QCOMPARE(Caption(form), QString("Working..."));
    QCOMPARE(*started, QStringList());  // an early end opens nothing
  }

  void failedRunKeepsTheWindowForAnotherPress() {
    InstallViewers({"viewer"});
    program->Write("LastLearnerFolder.txt", learner->Path() + "\r\n");
    Form1 form(program->Path(), ".");
    Fill(form, "viewer");
    // The surrounding spaces reach the file path unchanged, as the message shows.
    Find<QLineEdit>(form, "Text1")->setText(" Missing.txt ");  // passed on untrimmed
    form.show();
    QSignalSpy ended(&form, &Form1::programEnded);
    // Real boxes check the error box's title, icon and single Ok button.
    Boxes& answerer = *Answer(form, {QMessageBox::Ok}, true);
    const std::shared_ptr<QStringList> started = RecordStarts(form);
    Click(form);
    QCOMPARE(answerer.texts,
             QStringList{"File not found: " + Q(*program / " Missing.txt ") +
                         "\nThe annotation file must be in the program folder, " +
                         Q(program->Path()) + ": copy it there, or correct its name."});
    QCOMPARE(answerer.titles, QStringList{"Tessary"});
    QCOMPARE(answerer.icons, QList{QMessageBox::Critical});
    QCOMPARE(answerer.buttons.first(), QMessageBox::StandardButtons(QMessageBox::Ok));
    // The record is written before the missing file is found, spaces included.
    QCOMPARE(program->Read("LastFileOpened.txt"), std::string(" Missing.txt \r\n"));
    QCOMPARE(*started, QStringList());
    // The window stays as the user left it, ready for another press.
    QCOMPARE(ended.count(), 0);
    QVERIFY(form.isVisible());
    QCOMPARE(Caption(form), QString("Go"));
    QCOMPARE(Find<QLineEdit>(form, "Text1")->text(), QString(" Missing.txt "));
    // The box keeps the learner path that was restored from LastLearnerFolder.txt at start.
    QCOMPARE(Find<QLineEdit>(form, "txtDorranProgramFolder")->text(), Q(learner->Path()));
    QCOMPARE(Find<QLineEdit>(form, "textExcelLocation")->text(), QString("viewer"));

    // Mended, the next press runs and completes; the one after ends the program.
    Find<QLineEdit>(form, "Text1")->setText("AnnotatedTempGrammar.txt");
    Click(form);
    // The mended run asks the Coda question; the list now holds two texts.
    QCOMPARE(answerer.texts.size(), 2);  // the question about Coda
    QCOMPARE(Caption(form), Done("InterpretedAnnotatedTempGrammar.txt"));
    // QTRY_COMPARE waits, because the viewer is started detached and reports back asynchronously.
    QTRY_COMPARE(*started, QStringList{"viewer"});
    QCOMPARE(ended.count(), 0);
    Click(form);
    QCOMPARE(ended.count(), 1);
  }

  void failureMessagesAdviseWhatToDo_data() {
    QTest::addColumn<QString>("learnerFolder");  // LEARNER and PROGRAM stand for those folders
    QTest::addColumn<QString>("annotationFile");
    QTest::addColumn<QString>("shown");
    // A file given as the learner folder: "grammar.txt" is appended to it, and the message names
    // it as a file.
    QTest::newRow("a file chosen as the learner folder")
        << "LEARNER/grammar.txt"
        << "AnnotatedTempGrammar.txt"
        << "Path not found: LEARNER/grammar.txt/grammar.txt\nLEARNER/grammar.txt is a file: "
           "choose the folder that holds grammar.txt.";
    QTest::newRow("the default learner folder")
        << "C:\\Dorran2"
        << "AnnotatedTempGrammar.txt"
        << "Path not found: C:\\Dorran2/grammar.txt\nC:\\Dorran2 does not exist: choose the "
           "folder that holds grammar.txt.";
    // The program folder exists but has no grammar.txt, so the advice names all three learner
    // files.
    QTest::newRow("a folder without the learner's files")
        << "PROGRAM"
        << "AnnotatedTempGrammar.txt"
        << "File not found: PROGRAM/grammar.txt\nPROGRAM has no grammar.txt: choose the folder "
           "where the learner ran, which holds grammar.txt, programtrace.txt and "
           "parameters.params.";
    // An empty annotation box leaves the program folder path with a trailing "/", reported as an
    // access error.
    QTest::newRow("an empty annotation file box")
        << "LEARNER"
        << ""
        << "Path/File access error: PROGRAM/\nThe annotation file is not named: give the name of "
           "a file in the program folder, PROGRAM.";
  }
  void failureMessagesAdviseWhatToDo() {
    QFETCH(QString, learnerFolder);
    QFETCH(QString, annotationFile);
    QFETCH(QString, shown);
    Form1 form(program->Path(), ".");
    // The placeholders are expanded in both the typed text and the expected message.
    const auto place = [&](QString text) {
      return text.replace("LEARNER", Q(learner->Path())).replace("PROGRAM", Q(program->Path()));
    };
    Find<QLineEdit>(form, "txtDorranProgramFolder")->setText(place(learnerFolder));
    Find<QLineEdit>(form, "Text1")->setText(annotationFile);
    Boxes& answerer = *Answer(form, {QMessageBox::Ok});
    Click(form);
    QCOMPARE(answerer.texts, QStringList{place(shown)});
    QCOMPARE(answerer.icons, QList{QMessageBox::Critical});
    QCOMPARE(Caption(form), QString("Go"));
  }

  void completedRunOpensItsOutputInTheListedProgram() {
    InstallViewers({"viewer"});
    // This annotation file names both constraints, so no question is asked and no answerer is
    // needed.
    program->Write("AnnotatedTempGrammar.txt", "Name\r\n*CC\r\nCoda\r\n");
    Form1 form(program->Path(), ".");
    Fill(form, "viewer");
    Click(form);
    // A viewer that is not a known spreadsheet receives the text output's full path as its one
    // argument.
    QTRY_COMPARE(Recorded(), "viewer\n" + *program / "InterpretedAnnotatedTempGrammar.txt" + "\n");
  }

  // Every completed run writes both files; a spreadsheet the default would
  // try opens the workbook, any other viewer the text file.
  void completedRunOpensTheWorkbookInASpreadsheet_data() {
    QTest::addColumn<QStringList>("installed");
    QTest::addColumn<QString>("viewer");       // BIN stands for the stand-ins' folder
    QTest::addColumn<QStringList>("started");  // the program, then its arguments
    const QString workbook = "InterpretedAnnotatedTempGrammar.xlsx";
    const QString text = "InterpretedAnnotatedTempGrammar.txt";
    // For the default, the first spreadsheet found gets the workbook; libreoffice also gets
    // --calc.
    QTest::newRow("default: the workbook, as it is")
        << QStringList{"localc"} << kDefaultViewerText << QStringList{"localc", workbook};
    QTest::newRow("default: through libreoffice")
        << QStringList{"libreoffice"} << kDefaultViewerText
        << QStringList{"libreoffice", "--calc", workbook};
    QTest::newRow("a known spreadsheet by name")
        << QStringList{"gnumeric"} << "gnumeric" << QStringList{"gnumeric", workbook};
    // A known spreadsheet given by a full path is recognised by its base name.
    QTest::newRow("a known spreadsheet by its full path")
        << QStringList{"soffice"} << "BIN/soffice" << QStringList{"soffice", workbook};
    // Any option the user typed makes the run open the text file instead of the workbook.
    QTest::newRow("a known spreadsheet with options of the user's")
        << QStringList{"localc"} << "localc --nologo" << QStringList{"localc", "--nologo", text};
    QTest::newRow("any other viewer")
        << QStringList{"viewer"} << "viewer" << QStringList{"viewer", text};
  }
  void completedRunOpensTheWorkbookInASpreadsheet() {
    QFETCH(QStringList, installed);
    QFETCH(QString, viewer);
    QFETCH(QStringList, started);
    InstallViewers(installed);
    program->Write("AnnotatedTempGrammar.txt", "Name\r\n*CC\r\nCoda\r\n");
    Form1 form(program->Path(), ".");
    Fill(form, QString(viewer).replace("BIN", Bin()));
    Click(form);
    QStringList expected = started;
    // The last expected argument is a bare file name, made absolute in the program folder.
    expected.last() = Q(*program / expected.last().toStdString());
    QTRY_COMPARE(Recorded(), expected.join('\n').toStdString() + "\n");
    // The window sets the workbook library's deflate level, as the command line does.
    const auto book = tessary::testing::ReadBack(*program / "InterpretedAnnotatedTempGrammar.xlsx");
    // The window passes the same deflate level to the workbook writer as the command line does.
    QCOMPARE(book.deflate.at("xl/worksheets/sheet1.xml"), std::string("superfast"));
    QCOMPARE(Caption(form), Done("InterpretedAnnotatedTempGrammar.txt"));
    QCOMPARE(program->Listing(),
             std::string("AnnotatedTempGrammar.txt InterpretedAnnotatedTempGrammar.txt "
                         "InterpretedAnnotatedTempGrammar.xlsx LastFileOpened.txt "
                         "LastLearnerFolder.txt"));
    // A workbook is a zip archive, so it starts with the "PK" signature.
    QCOMPARE(program->Read("InterpretedAnnotatedTempGrammar.xlsx").substr(0, 2), std::string("PK"));
  }

  void openOutputFileStartsTheViewer_data() {
    QTest::addColumn<QStringList>("installed");
    QTest::addColumn<QString>("viewer");       // BIN stands for the stand-ins' folder
    QTest::addColumn<QStringList>("started");  // the program, then its arguments; OUT the output
    // Each default row installs a shorter tail of this list with mid(n), so the next program in
    // the fallback order is the first one found.
    const QStringList all = {"localc", "libreoffice", "soffice", "gnumeric", "xdg-open"};
    QTest::newRow("default: localc first")
        << all << kDefaultViewerText << QStringList{"localc", kCalcTextImport, "OUT"};
    QTest::newRow("default: then libreoffice")
        << all.mid(1) << kDefaultViewerText
        << QStringList{"libreoffice", "--calc", kCalcTextImport, "OUT"};
    QTest::newRow("default: then soffice")
        << all.mid(2) << kDefaultViewerText
        << QStringList{"soffice", "--calc", kCalcTextImport, "OUT"};
    QTest::newRow("default: then gnumeric")
        << all.mid(3) << kDefaultViewerText << QStringList{"gnumeric", "OUT"};
    QTest::newRow("default: then the desktop's choice")
        << all.mid(4) << kDefaultViewerText << QStringList{"xdg-open", "OUT"};
    // A localc that cannot start is skipped, and the chain moves on to libreoffice.
    QTest::newRow("default: past a localc that cannot start")
        << QStringList{"!localc", "libreoffice"} << kDefaultViewerText
        << QStringList{"libreoffice", "--calc", kCalcTextImport, "OUT"};
    // A program named exactly like the default text is tried before the list.
    QTest::newRow("default: a program of that name first")
        << QStringList{kDefaultViewerText, "localc"} << kDefaultViewerText
        << QStringList{kDefaultViewerText, "OUT"};
    QTest::newRow("a name on PATH")
        << QStringList{"gnumeric"} << "gnumeric" << QStringList{"gnumeric", "OUT"};
    QTest::newRow("a name and an option") << QStringList{"libreoffice"} << "libreoffice --calc"
                                          << QStringList{"libreoffice", "--calc", "OUT"};
    // Quotes are removed as a shell would, joining the quoted part to the rest of its word.
    QTest::newRow("an option with quotes")
        << QStringList{"localc"} << "localc --infilter=\"Text - txt - csv (StarCalc)\":9,,76"
        << QStringList{"localc", "--infilter=Text - txt - csv (StarCalc):9,,76", "OUT"};
    // An unquoted path with spaces is taken whole when it names a file.
    QTest::newRow("a path with spaces, whole")
        << QStringList{"my viewer"} << "BIN/my viewer" << QStringList{"my viewer", "OUT"};
    QTest::newRow("a quoted path and an option") << QStringList{"my viewer"} << "'BIN/my viewer' -x"
                                                 << QStringList{"my viewer", "-x", "OUT"};
  }
  void openOutputFileStartsTheViewer() {
    QFETCH(QStringList, installed);
    QFETCH(QString, viewer);
    QFETCH(QStringList, started);
    InstallViewers(installed);
    Form1 form(program->Path(), ".");
    Fill(form, QString(viewer).replace("BIN", Bin()));
    QSignalSpy ended(&form, &Form1::programEnded);
    Boxes& answerer = *Answer(form, {});
    // OpenOutputFile is called directly: it needs no run, only a name in the program folder.
    form.OpenOutputFile("my output file.txt");
    QTRY_COMPARE(
        Recorded(),
        started.join('\n').replace("OUT", Q(*program / "my output file.txt")).toStdString() + "\n");
    // Success shows no box and does not end the program.
    QCOMPARE(answerer.texts, QStringList());
    QCOMPARE(ended.count(), 0);
  }

  void openOutputFileWithNothingToStartSaysSoAndEnds_data() {
    QTest::addColumn<QStringList>("installed");
    QTest::addColumn<QString>("viewer");
    QTest::addColumn<QString>("tried");  // what standard error says after the output's path
    QTest::newRow("default, no spreadsheet here")
        << QStringList() << kDefaultViewerText
        << "tried localc, libreoffice, soffice, gnumeric, xdg-open; none could start";
    // The whole path does not exist, so it is split at the space and only the first word is tried.
    QTest::newRow("no such path") << QStringList() << "/no/such/spreadsheet program"
                                  << "tried /no/such/spreadsheet; none could start";
    QTest::newRow("no such name") << QStringList{"viewer"} << "nosuch --calc"
                                  << "tried nosuch; none could start";
    QTest::newRow("a program that cannot start") << QStringList{"!viewer"} << "viewer"
                                                 << "tried viewer; none could start";
    // A quote left open leaves nothing to try.
    QTest::newRow("a quote left open") << QStringList{"localc"} << "localc \"--calc"
                                       << "nothing in the viewer box to try";
    // Pasted: it would reach the program cut short at the NUL.
    QTest::newRow("an option holding a NUL")
        << QStringList{"viewer"} << QString("viewer --calc") + QChar(0) + "x"
        << "tried viewer; none could start";
  }
  void openOutputFileWithNothingToStartSaysSoAndEnds() {
    QFETCH(QStringList, installed);
    QFETCH(QString, viewer);
    InstallViewers(installed);
    Form1 form(program->Path(), ".");
    Fill(form, viewer);
    QFETCH(QString, tried);
    QSignalSpy ended(&form, &Form1::programEnded);
    Boxes& answerer = *Answer(form, {QMessageBox::Ok}, true);
    const std::shared_ptr<QStringList> started = RecordStarts(form);
    // Standard error goes to a file in the viewers folder while the form reports what it tried.
    CapturedStderr err(*viewers / "stderr");
    form.OpenOutputFile("Out put.txt");
    QCOMPARE(err.Lines("tessary:"),
             QStringList{"tessary: could not open " + Q(*program / "Out put.txt") + ": " + tried});
    QCOMPARE(answerer.texts, QStringList{"Trouble opening output file with your program; please "
                                         "open Out put.txt (in program folder, " +
                                         Q(program->Path()) + ") by hand."});
    QCOMPARE(answerer.titles, QStringList{"Tessary"});
    QCOMPARE(answerer.icons, QList{QMessageBox::Critical});
    QCOMPARE(answerer.buttons.first(), QMessageBox::StandardButtons(QMessageBox::Ok));
    // Failing to open the output ends the program after the box.
    QCOMPARE(ended.count(), 1);
    QCOMPARE(*started, QStringList());
  }

  void openOutputFileWithABlankBoxOpensNothing_data() {
    QTest::addColumn<QString>("viewer");
    QTest::newRow("empty") << "";
    QTest::newRow("blanks") << " \t ";
  }
  // An empty or all-blank viewer box starts nothing, shows no box and does not end the program.
  void openOutputFileWithABlankBoxOpensNothing() {
    QFETCH(QString, viewer);
    Form1 form(program->Path(), ".");
    Fill(form, viewer);
    QSignalSpy ended(&form, &Form1::programEnded);
    Boxes& answerer = *Answer(form, {});
    const std::shared_ptr<QStringList> started = RecordStarts(form);
    form.OpenOutputFile("Out.txt");
    QCOMPARE(answerer.texts, QStringList());
    QCOMPARE(*started, QStringList());
    QCOMPARE(ended.count(), 0);
  }

  void learnerFolderChooser() {
    Form1 form(program->Path(), ".");
    // The first call answers with the learner folder; the second gets no answer and so is
    // cancelled.
    FakeChooser* chooser = Answering(form, {Q(learner->Path())});
    auto* box = Find<QLineEdit>(form, "txtDorranProgramFolder");
    QTest::mouseClick(Find<QToolButton>(form, "chooseLearnerFolder"), Qt::LeftButton);
    QCOMPARE(box->text(), Q(learner->Path()));
    // A cancelled chooser leaves the box as it was.
    QTest::mouseClick(Find<QToolButton>(form, "chooseLearnerFolder"), Qt::LeftButton);  // cancel
    QCOMPARE(box->text(), Q(learner->Path()));
    // It opens in the folder typed, or at home while the box names no folder here.
    QCOMPARE(chooser->calls,
             (QStringList{"folder " + QDir::homePath(), "folder " + Q(learner->Path())}));
  }

  void viewerChooser() {
    InstallViewers({"my viewer"});
    Form1 form(program->Path(), ".");
    FakeChooser* chooser = Answering(form, {Bin() + "/my viewer"});
    auto* box = Find<QLineEdit>(form, "textExcelLocation");
    QTest::mouseClick(Find<QToolButton>(form, "chooseViewer"), Qt::LeftButton);
    QCOMPARE(box->text(), Bin() + "/my viewer");
    QTest::mouseClick(Find<QToolButton>(form, "chooseViewer"), Qt::LeftButton);  // cancel
    QCOMPARE(box->text(), Bin() + "/my viewer");
    // It opens in the folder of the program named, or in /usr/bin.
    QCOMPARE(chooser->calls, (QStringList{"file /usr/bin", "file " + Bin()}));
  }

  void annotationChooser_data() {
    QTest::addColumn<QString>("chosen");  // PROGRAM and LEARNER stand for those folders
    QTest::addColumn<QString>("text1");
    QTest::addColumn<bool>("refused");
    QTest::newRow("in the program folder") << "PROGRAM/My Notes.txt"
                                           << "My Notes.txt" << false;
    // A path through a symlink into the program folder is accepted and shown by name alone.
    QTest::newRow("through a link to it") << "LEARNER/link/My Notes.txt"
                                          << "My Notes.txt" << false;
    QTest::newRow("elsewhere") << "LEARNER/My Notes.txt"
                               << "AnnotatedTempGrammar.txt" << true;
    // A file in a folder inside the program folder is refused, just like one elsewhere.
    QTest::newRow("in a folder inside it") << "PROGRAM/sub/My Notes.txt"
                                           << "AnnotatedTempGrammar.txt" << true;
    // The empty answer is a cancel: Text1 keeps its default and no box is shown.
    QTest::newRow("cancelled") << ""
                               << "AnnotatedTempGrammar.txt" << false;
  }
  void annotationChooser() {
    QFETCH(QString, chosen);
    QFETCH(QString, text1);
    QFETCH(bool, refused);
    // The link inside the learner folder points at the program folder.
    std::filesystem::create_directory_symlink(program->Path(), *learner / "link");
    program->Write("My Notes.txt", "Name\r\n");
    program->Write("sub/My Notes.txt", "Name\r\n");
    learner->Write("My Notes.txt", "Name\r\n");
    Form1 form(program->Path(), ".");
    FakeChooser* chooser = Answering(
        form,
        {chosen.replace("PROGRAM", Q(program->Path())).replace("LEARNER", Q(learner->Path()))});
    Boxes& answerer = *Answer(form, {QMessageBox::Ok});
    QTest::mouseClick(Find<QToolButton>(form, "chooseAnnotationFile"), Qt::LeftButton);
    QCOMPARE(Find<QLineEdit>(form, "Text1")->text(), text1);
    QCOMPARE(answerer.texts, refused ? QStringList{MustBeInProgramFolder()} : QStringList());
    QCOMPARE(answerer.icons, refused ? QList{QMessageBox::Warning} : QList<QMessageBox::Icon>());
    // The annotation chooser always starts in the program folder, whatever Text1 holds.
    QCOMPARE(chooser->calls, QStringList{"annotation " + Q(program->Path())});
  }

  void chooserShortcuts_data() {
    QTest::addColumn<QString>("focus");
    QTest::addColumn<QStringList>("calls");
    QTest::newRow("learner box") << "txtDorranProgramFolder"
                                 << QStringList{"folder " + QDir::homePath()};
    QTest::newRow("annotation box") << "Text1" << QStringList{"annotation PROGRAM"};
    QTest::newRow("viewer box") << "textExcelLocation" << QStringList{"file /usr/bin"};
    // Ctrl+O on the button opens no chooser.
    QTest::newRow("the button") << "Command1" << QStringList();
  }
  void chooserShortcuts() {
    QFETCH(QString, focus);
    QFETCH(QStringList, calls);
    Form1 form(program->Path(), ".");
    FakeChooser* chooser = Answering(form, {});
    form.show();
    QVERIFY(QTest::qWaitForWindowActive(&form));
    QWidget* widget = Find<QWidget>(form, qPrintable(focus));
    widget->setFocus();
    // Ctrl+O opens the chooser that belongs to the focused box.
    QTest::keyClick(widget, Qt::Key_O, Qt::ControlModifier);
    QCOMPARE(chooser->calls, calls.replaceInStrings("PROGRAM", Q(program->Path())));
  }

  void drops_data() {
    QTest::addColumn<QString>("box");
    QTest::addColumn<QStringList>("urls");  // DROPS and PROGRAM stand for those folders
    QTest::addColumn<QString>("text");      // what a text drag carries besides
    QTest::addColumn<bool>("taken");
    QTest::addColumn<QString>("after");
    // A local folder dropped on the learner box replaces its text with the folder's path.
    QTest::newRow("a folder on the learner box")
        << "txtDorranProgramFolder" << QStringList{"DROPS/Lerner Ordner \u00fc"} << "" << true
        << "DROPS/Lerner Ordner \u00fc";
    // The learner box refuses a file, and the typed text stays.
    QTest::newRow("a file on the learner box")
        << "txtDorranProgramFolder" << QStringList{"DROPS/my viewer"} << "" << false << "typed";
    // Several folders are runs to compare, shown separated by " | ".
    QTest::newRow("two folders on the learner box")
        << "txtDorranProgramFolder"
        << QStringList{"DROPS/Lerner Ordner \u00fc", "DROPS/Lerner Ordner \u00fc"} << "" << true
        << "DROPS/Lerner Ordner \u00fc | DROPS/Lerner Ordner \u00fc";
    QTest::newRow("two files on the viewer box")
        << "textExcelLocation" << QStringList{"DROPS/my viewer", "DROPS/my viewer"} << "" << false
        << "typed";
    // A remote URL is refused, even though it names a folder.
    QTest::newRow("a remote folder on the learner box")
        << "txtDorranProgramFolder" << QStringList{"sftp://host/learner/"} << "" << false
        << "typed";
    // The viewer box takes a single file and refuses a folder or two files.
    QTest::newRow("a file on the viewer box")
        << "textExcelLocation" << QStringList{"DROPS/my viewer"} << "" << true << "DROPS/my viewer";
    QTest::newRow("a folder on the viewer box")
        << "textExcelLocation" << QStringList{"DROPS/Lerner Ordner \u00fc"} << "" << false
        << "typed";
    // The annotation box takes a file in the program folder and shows its name alone.
    QTest::newRow("a program folder file on the annotation box")
        << "Text1" << QStringList{"PROGRAM/My Notes.txt"} << "" << true << "My Notes.txt";
    // A text drop is inserted where it lands, before the typed text, giving "/a/btyped".
    QTest::newRow("text on the learner box")
        << "txtDorranProgramFolder" << QStringList() << "/a/b" << true << "/a/btyped";
  }
  void drops() {
    QFETCH(QString, box);
    QFETCH(QStringList, urls);
    QFETCH(QString, text);
    QFETCH(bool, taken);
    QFETCH(QString, after);
    TempFolder drops;
    drops.MakeFolder("Lerner Ordner \u00fc");
    drops.Write("my viewer", "");
    program->Write("My Notes.txt", "Name\r\n");
    const auto expand = [&](QString s) {
      return s.replace("DROPS", Q(drops.Path())).replace("PROGRAM", Q(program->Path()));
    };
    QMimeData mime;
    QList<QUrl> list;
    for (const QString& url : urls) {
      // Entries with a scheme are used as URLs as they stand; the others become local file URLs.
      list << (url.contains("://") ? QUrl(url) : QUrl::fromLocalFile(expand(url)));
    }
    if (!list.isEmpty()) mime.setUrls(list);
    if (!text.isEmpty()) mime.setText(text);
    Form1 form(program->Path(), ".");
    Boxes& answerer = *Answer(form, {});
    auto* target = Find<QLineEdit>(form, qPrintable(box));
    target->setText("typed");
    QCOMPARE(Drop(target, mime), taken);
    // QTRY_COMPARE waits in case the box is set after the drop returns.
    QTRY_COMPARE(target->text(), expand(after));
    QCOMPARE(answerer.texts, QStringList());
  }

  void dropElsewhereOnTheAnnotationBoxIsRefused() {
    Form1 form(program->Path(), ".");
    Boxes& answerer = *Answer(form, {QMessageBox::Ok});
    QMimeData mime;
    learner->Write("My Notes.txt", "Name\r\n");
    mime.setUrls({QUrl::fromLocalFile(Q(*learner / "My Notes.txt"))});
    // The drop is accepted, then refused with a warning box, and the box keeps its default.
    QVERIFY(Drop(Find<QLineEdit>(form, "Text1"), mime));
    QTRY_COMPARE(answerer.texts, QStringList{MustBeInProgramFolder()});
    QCOMPARE(Find<QLineEdit>(form, "Text1")->text(), QString("AnnotatedTempGrammar.txt"));
  }

  void exitStatus_data() {
    QTest::addColumn<QString>("viewer");
    QTest::addColumn<QList<QMessageBox::StandardButton>>("answers");
    // What the user does in turn: presses with the annotation file named, or "close".
    QTest::addColumn<QStringList>("steps");
    QTest::addColumn<int>("status");
    const QList<QMessageBox::StandardButton> none;
    // Complete.txt names every selected constraint, so no question is asked. The second press
    // after completion exits with status 0.
    QTest::newRow("a completed run, then the button")
        << "" << none << QStringList{"Complete.txt", "Complete.txt"} << 0;
    QTest::newRow("No") << "" << QList{QMessageBox::No} << QStringList{"AnnotatedTempGrammar.txt"}
                        << 0;
    QTest::newRow("closed") << "" << none << QStringList{"close"} << 0;
    // Closing after a failed run exits with 1. A completed run later in the same session makes it
    // 0 again.
    QTest::newRow("a failed run, then closed")
        << "" << QList{QMessageBox::Ok} << QStringList{"Missing.txt", "close"} << 1;
    QTest::newRow("a failed run, then one that completes, then closed")
        << "" << QList{QMessageBox::Ok} << QStringList{"Missing.txt", "Complete.txt", "close"} << 0;
    // A viewer that cannot start shows its trouble box, and the program ends with status 1.
    QTest::newRow("trouble opening the output")
        << "/no/such/viewer" << QList{QMessageBox::Ok} << QStringList{"Complete.txt"} << 1;
  }
  void exitStatus() {
    QFETCH(QString, viewer);
    QFETCH(QList<QMessageBox::StandardButton>, answers);
    QFETCH(QStringList, steps);
    QFETCH(int, status);
    program->Write("Complete.txt", "Name\r\n*CC\r\nCoda\r\n");
    Form1 form(program->Path(), ".");
    Fill(form, viewer);
    Boxes& answerer = *Answer(form, answers);
    // With a zero delay, the steps run only once Exec's event loop has started.
    QTimer::singleShot(0, &form, [&] {
      for (const QString& step : steps) {
        if (step == "close") {
          form.close();
        } else {
          Find<QLineEdit>(form, "Text1")->setText(step);
          Click(form);
        }
      }
    });
    // This closes the window after ten seconds, so a missing end fails the test instead of hanging
    // it.
    QTimer::singleShot(10000, &form, &QWidget::close);  // a missed end fails rather than hangs
    QCOMPARE(form.Exec(), status);
    // Each answer given was used by exactly one box.
    QCOMPARE(answerer.texts.size(), answers.size());
  }

  void boxesShowTheirTextAsItStands_data() {
    QTest::addColumn<std::string>("constraint");  // a selected constraint the annotations miss
    QTest::addColumn<QString>("learnerFolder");   // LEARNER stands for the learner folder
    QTest::addColumn<QString>("annotationFile");
    QTest::addColumn<QString>("shown");  // PROGRAM stands for the program folder
    const QString question =
        "Caution:  the constraint %1 was present in the output file, but not in the annotation "
        "file AnnotatedTempGrammar.txt.  Continue?";
    QTest::newRow("a constraint with paragraph tags")
        << std::string("*<p><b>#") << "LEARNER"
        << "AnnotatedTempGrammar.txt" << question.arg("*<p><b>#");
    QTest::newRow("a constraint with italics")
        << std::string("*[+son]<i>x</i>") << "LEARNER"
        << "AnnotatedTempGrammar.txt" << question.arg("*[+son]<i>x</i>");
    // Tags in a folder path must show as text in the failure message.
    QTest::newRow("a learner folder with bold tags")
        << std::string("Coda") << "LEARNER/<b>html-learner</b>"
        << "AnnotatedTempGrammar.txt"
        << "Path not found: LEARNER/<b>html-learner</b>/grammar.txt\nLEARNER/<b>html-learner</b> "
           "does not exist: choose the folder that holds grammar.txt.";
    // An entity and a break tag in the file name must show literally.
    QTest::newRow("an annotation name with an entity and a break")
        << std::string("Coda") << "LEARNER"
        << "a&amp;b<br>.txt"
        << "File not found: PROGRAM/a&amp;b<br>.txt\nThe annotation file must be in the program "
           "folder, PROGRAM: copy it there, or correct its name.";
  }
  void boxesShowTheirTextAsItStands() {
    QFETCH(std::string, constraint);
    QFETCH(QString, learnerFolder);
    QFETCH(QString, annotationFile);
    QFETCH(QString, shown);
    // The constraint under test is the one the annotation file lacks, so the question quotes it.
    learner->Write("grammar.txt", "h\r\nx\t*CC\t2.5\t14\r\nx\t" + constraint + "\t1\t2\r\n");
    learner->MakeFolder("<b>html-learner<");  // so that only the last part is missing
    Form1 form(program->Path(), ".");
    Fill(form);
    Find<QLineEdit>(form, "txtDorranProgramFolder")
        ->setText(learnerFolder.replace("LEARNER", Q(learner->Path())));
    Find<QLineEdit>(form, "Text1")->setText(annotationFile);
    // Real boxes are used, so Shown reveals whether the box rendered the text as rich. No stops
    // the run after the question.
    Boxes& answerer = *Answer(form, {QMessageBox::No}, true);
    Click(form);
    QCOMPARE(
        answerer.texts,
        QStringList{
            shown.replace("LEARNER", Q(learner->Path())).replace("PROGRAM", Q(program->Path()))});
  }

  void namesThatAreNotUtf8AreUsedAsTheirBytes_data() {
    QTest::addColumn<QString>("typed");  // typed over the restored name; "" when left alone
    QTest::addColumn<std::string>("used");
    QTest::addColumn<QString>("caption");
    const QString done =
        "Done.  The output file is in this folder, PROGRAM/dossier \uFFFDt\uFFFD, entitled "
        "Interpreted%1.  Click this button again to exit.";
    QTest::newRow("restored, left alone")
        << "" << std::string("caf\xE9.txt") << done.arg("caf\uFFFD.txt");
    // A name typed with é is used as its UTF-8 bytes, not as the restored bytes.
    QTest::newRow("typed over, in the locale's encoding")
        << "caf\u00e9.txt" << std::string("caf\xC3\xA9.txt") << done.arg("caf\u00e9.txt");
  }
  void namesThatAreNotUtf8AreUsedAsTheirBytes() {
    QFETCH(QString, typed);
    QFETCH(std::string, used);
    QFETCH(QString, caption);
    // The program folder's name is Latin-1 too.
    program->MakeFolder("dossier \xE9t\xE9");
    const std::string folder = *program / "dossier \xE9t\xE9";
    // Both spellings of the name exist, so whichever one the run uses is found.
    for (const char* name : {"caf\xE9.txt", "caf\xC3\xA9.txt"}) {
      TempFolder::WriteFile(folder + "/" + name, "Name\r\n*CC\r\nCoda\r\n");
    }
    // The record holds a name that is not valid UTF-8, which shows with U+FFFD.
    TempFolder::WriteFile(folder + "/LastFileOpened.txt", "caf\xE9.txt\r\n");
    InstallViewers({"viewer"});
    Form1 form(folder, ".");
    auto* text1 = Find<QLineEdit>(form, "Text1");
    QCOMPARE(text1->text(), QString("caf\uFFFD.txt"));  // a visible stand-in
    if (!typed.isEmpty()) {
      text1->selectAll();
      text1->insert(typed);  // as typing does; QTest types ASCII only
    }
    Fill(form, "viewer");
    Boxes& answerer = *Answer(form, {});
    Click(form);
    QCOMPARE(answerer.texts, QStringList());
    QCOMPARE(Caption(form), caption.replace("PROGRAM", Q(program->Path())));
    // The record keeps the bytes that were actually used, not the replacement characters shown.
    QCOMPARE(TempFolder::ReadFile(folder + "/LastFileOpened.txt"), used + "\r\n");
    QVERIFY(std::filesystem::exists(folder + "/Interpreted" + used));
    // The viewer receives the output path built from those bytes.
    QTRY_COMPARE(Recorded(), "viewer\n" + folder + "/Interpreted" + used + "\n");
  }

  void missingNameThatIsNotUtf8IsShownWithAStandIn() {
    // The record's name is not valid UTF-8 and no such file exists.
    program->Write("LastFileOpened.txt", "caf\xE9.txt\r\n");
    Form1 form(program->Path(), ".");
    Fill(form);
    Boxes& answerer = *Answer(form, {QMessageBox::Ok});
    Click(form);
    QCOMPARE(answerer.texts,
             QStringList{"File not found: " + Q(*program / "caf\uFFFD.txt") +
                         "\nThe annotation file must be in the program folder, " +
                         Q(program->Path()) + ": copy it there, or correct its name."});
    // A failed run writes the record back with its original bytes.
    QCOMPARE(program->Read("LastFileOpened.txt"), std::string("caf\xE9.txt\r\n"));
  }

  void pressesWhileTheRunWorksAreDiscarded_data() {
    QTest::addColumn<bool>("click");     // else Return
    QTest::addColumn<bool>("question");  // the run asks about a missing constraint
    QTest::newRow("Return, no question") << false << false;
    QTest::newRow("a click, no question") << true << false;
    QTest::newRow("Return, then a question") << false << true;
    QTest::newRow("a click, then a question") << true << true;
  }
  void pressesWhileTheRunWorksAreDiscarded() {
    QFETCH(bool, click);
    QFETCH(bool, question);
    // Without a question, the annotation file names both constraints.
    if (!question) program->Write("AnnotatedTempGrammar.txt", "Name\r\n*CC\r\nCoda\r\n");
    Form1 form(program->Path(), ".");
    Fill(form);
    form.show();
    QVERIFY(QTest::qWaitForWindowActive(&form));
    auto* button = Find<QPushButton>(form, "Command1");
    QSignalSpy ended(&form, &Form1::programEnded);
    // A Return or click is queued while the run works.
    PressWhileWorking press(button, click);
    Boxes& answerer = *Answer(form, {QMessageBox::Yes}, true);
    // Return starts the run synchronously; the queued press is posted during it.
    QTest::keyClick(button, Qt::Key_Return);
    QVERIFY(press.posted);
    // Whatever is still queued acts now: a press that was not discarded ends the program.
    QCoreApplication::sendPostedEvents();
    QCOMPARE(answerer.texts.size(), question ? 1 : 0);
    QCOMPARE(ended.count(), 0);
    QVERIFY(form.isVisible());
    QVERIFY(Caption(form).startsWith("Done."));
    // The caption waits for a press made after it shows.
    QTest::keyClick(button, Qt::Key_Return);
    QCOMPARE(ended.count(), 1);
  }

  void lineBreaksPastedOrDroppedAreLeftOut_data() {
    QTest::addColumn<bool>("drop");     // else pasted from the clipboard
    QTest::addColumn<QString>("text");  // LEARNER stands for the learner folder
    QTest::newRow("pasted with its line end") << false << "LEARNER\n";
    QTest::newRow("pasted between CR LFs") << false << "\r\nLEARNER\r\n";
    QTest::newRow("pasted with a CR inside") << false << "LEA\rRNER";
    QTest::newRow("dropped with its line end") << true << "LEARNER\n";
  }
  void lineBreaksPastedOrDroppedAreLeftOut() {
    QFETCH(bool, drop);
    QFETCH(QString, text);
    const QString folder = Q(learner->Path());
    // Half the path's length is the index where the CR is inserted for the CR-inside row.
    const int cut = static_cast<int>(folder.size()) / 2;
    // Replacing LEA and then RNER rebuilds the whole folder for every row, because LEARNER is LEA
    // followed by RNER.
    text.replace("LEA", folder.left(cut)).replace("RNER", folder.mid(cut));
    text.replace("LEARNER", folder);
    Form1 form(program->Path(), ".");
    Fill(form);
    auto* box = Find<QLineEdit>(form, "txtDorranProgramFolder");
    box->clear();
    box->setFocus();
    if (drop) {
      QMimeData mime;
      mime.setText(text);
      QVERIFY(Drop(box, mime));
    } else {
      QApplication::clipboard()->setText(text);
      QTest::keyClick(box, Qt::Key_V, Qt::ControlModifier);
    }
    // Every CR and LF has been removed, wherever it stood.
    QCOMPARE(box->text(), folder);
    Boxes& answerer = *Answer(form, {QMessageBox::Yes});
    Click(form);
    // On failure, the messages are shown to explain why the run did not complete.
    QVERIFY2(Caption(form).startsWith("Done."), qPrintable(answerer.texts.join('\n')));
  }

  void anAmpersandInTheNameIsShownAndMakesNoShortcut() {
    // R&D.txt names both constraints, so the run asks nothing.
    program->Write("R&D.txt", "Name\r\n*CC\r\nCoda\r\n");
    Form1 form(program->Path(), ".");
    Fill(form);
    auto* text1 = Find<QLineEdit>(form, "Text1");
    text1->setText("R&D.txt");
    form.show();
    QVERIFY(QTest::qWaitForWindowActive(&form));
    QSignalSpy ended(&form, &Form1::programEnded);
    Click(form);
    // "&&" is the toolkit's literal '&'.
    QCOMPARE(Caption(form), Done("InterpretedR&&D.txt"));
    QVERIFY(program->Exists("InterpretedR&D.txt"));
    QCOMPARE(QKeySequence::mnemonic(Caption(form)), QKeySequence());
    text1->setFocus();
    // If the "&" made a shortcut, Alt+D would press the button.
    QTest::keyClick(text1, Qt::Key_D, Qt::AltModifier);
    // A mnemonic holds the button down at once, and clicks it after a short animation.
    QVERIFY(!Find<QPushButton>(form, "Command1")->isDown());
    QCOMPARE(ended.count(), 0);
  }

  void focusIsVisibleOnEveryControlTabReaches() {
    Form1 form(program->Path(), ".");
    form.show();
    QVERIFY(QTest::qWaitForWindowActive(&form));
    for (const char* name : {"Command1", "Text1", "txtDorranProgramFolder", "textExcelLocation"}) {
      QWidget* control = Find<QWidget>(form, name);
      // Focus is moved to another control first, so the image without focus can be taken.
      QWidget* other =
          Find<QWidget>(form, control->objectName() == "Command1" ? "Text1" : "Command1");
      other->setFocus();
      QTRY_VERIFY(!control->hasFocus());
      const QImage without = control->grab().toImage();
      control->setFocus();
      QTRY_VERIFY(control->hasFocus());
      const QImage with = control->grab().toImage();
      // The focused image must differ from the unfocused one.
      QVERIFY2(with != without, name);
      // The ring lies along the edge, in the highlight colour.
      QCOMPARE(with.pixelColor(0, with.height() / 2),
               control->palette().color(QPalette::Active, QPalette::Highlight));
    }
  }

  void addMissingToFile_data() {
    QTest::addColumn<QByteArray>("annotation");
    QTest::addColumn<QByteArray>("after");
    // B and Coda are appended in grammar order, each with an empty note. CR LF is used because the
    // file uses it.
    QTest::newRow("CR LF lines") << QByteArray("Name\r\n*CC\tnote\r\n")
                                 << QByteArray("Name\r\n*CC\tnote\r\nB\t\r\nCoda\t\r\n");
    // The unended last line gets its end first, and the added lines use LF.
    QTest::newRow("LF lines, the last unended")
        << QByteArray("Name\n*CC\tnote") << QByteArray("Name\n*CC\tnote\nB\t\nCoda\t\n");
  }
  void addMissingToFile() {
    QFETCH(QByteArray, annotation);
    QFETCH(QByteArray, after);
    learner->Write("grammar.txt", "h\r\nx\tB\t3\t1\r\nx\t*CC\t2.5\t14\r\nx\tCoda\t1\t2\r\n");
    program->Write("AnnotatedTempGrammar.txt", annotation.toStdString());
    // The mode is set to 0640 so it can be checked after the append.
    std::filesystem::permissions(*program / "AnnotatedTempGrammar.txt",
                                 std::filesystem::perms(0640));
    Form1 form(program->Path(), ".");
    Fill(form);
    form.show();
    QSignalSpy ended(&form, &Form1::programEnded);
    // Apply on the first question adds every missing name, so no further question is asked.
    Boxes& answerer = *Answer(form, {QMessageBox::Apply}, true);
    Click(form);
    // One question, the first; none after the names were added.
    QCOMPARE(answerer.texts,
             QStringList{"Caution:  the constraint B was present in the output file, but not in "
                         "the annotation file AnnotatedTempGrammar.txt.  Continue?"});
    QCOMPARE(answerer.mnemonicTexts, QStringList{"Add &Missing to File"});
    QCOMPARE(program->Read("AnnotatedTempGrammar.txt"), after.toStdString());
    // The append keeps the file's mode.
    QCOMPARE(std::filesystem::status(*program / "AnnotatedTempGrammar.txt").permissions(),
             std::filesystem::perms(0640));
    QVERIFY(Caption(form).startsWith("Done."));
    QCOMPARE(ended.count(), 0);

    // The table is the one a fresh run on the longer file makes, with each
    // added name's row joined to its weight and violations.
    TempFolder twin;
    twin.Write("AnnotatedTempGrammar.txt", after.toStdString());
    tessary::RunSettings settings;
    settings.LearnerFolders = {learner->Path()};
    settings.AnnotationFileName = "AnnotatedTempGrammar.txt";
    settings.ProgramFolder = twin.Path();
    // The twin run writes no record into its folder.
    settings.WriteLastFileRecord = false;
    tessary::testing::RecordingHost host;
    tessary::RunInterpretation(settings, host);
    const std::string table = program->Read("InterpretedAnnotatedTempGrammar.txt");
    QCOMPARE(table, twin.Read("InterpretedAnnotatedTempGrammar.txt"));
    // Each added row is joined to its grammar weight and violations.
    for (const char* row : {"\r\n2\tB\t\t 3 \t1\t", "\r\n3\tCoda\t\t 1 \t2\t"})
      QVERIFY2(table.find(row) != std::string::npos, row);
    QCOMPARE(program->Listing(),
             std::string("AnnotatedTempGrammar.txt InterpretedAnnotatedTempGrammar.txt "
                         "InterpretedAnnotatedTempGrammar.xlsx LastFileOpened.txt "
                         "LastLearnerFolder.txt"));
  }

  void addMissingRefusesAReadOnlyAnnotationFile() {
    const std::string annotation = "Name\r\n*CC\r\n";
    program->Write("AnnotatedTempGrammar.txt", annotation);
    namespace fs = std::filesystem;
    // The annotation file is read-only, so the append fails.
    fs::permissions(*program / "AnnotatedTempGrammar.txt", fs::perms(0444));
    // Open to the user the run acts as, where the test is root.
    fs::permissions(program->Path(), fs::perms::all);
    fs::permissions(learner->Path(), fs::perms(0755));
    Form1 form(program->Path(), ".");
    Fill(form);
    form.show();
    QSignalSpy ended(&form, &Form1::programEnded);
    // Apply answers the question; Ok answers the permission error.
    Boxes& answerer = *Answer(form, {QMessageBox::Apply, QMessageBox::Ok});
    {
      // While this object lives, the run acts as another user when the test runs as root.
      AsAnotherUser nobody;
      Click(form);
    }
    QCOMPARE(answerer.texts,
             (QStringList{"Caution:  the constraint Coda was present in the output file, but not "
                          "in the annotation file AnnotatedTempGrammar.txt.  Continue?",
                          "Permission denied: " + Q(*program / "AnnotatedTempGrammar.txt")}));
    // The error box offers no Apply.
    QCOMPARE(answerer.applyTexts, (QStringList{"Add &Missing to File", ""}));
    // A failure like any other: the window stays for another press.
    QCOMPARE(ended.count(), 0);
    QCOMPARE(Caption(form), QString("Go"));
    // The annotation file is unchanged.
    QCOMPARE(program->Read("AnnotatedTempGrammar.txt"), annotation);
    // The output files were written, and LastFileOpened.txt too, but LastLearnerFolder.txt is
    // missing because the run failed.
    QCOMPARE(program->Listing(),
             std::string("AnnotatedTempGrammar.txt InterpretedAnnotatedTempGrammar.txt "
                         "InterpretedAnnotatedTempGrammar.xlsx LastFileOpened.txt"));
  }

  // LibreOffice holds the workbook and the annotation file open: each is
  // named in a box of its own before it is written, real boxes as the user
  // sees them, and the run goes on once the box is answered.
  void filesOpenInLibreOfficeAreNamedBeforeWriting() {
    // Lock files for the annotation file and the workbook mark both as held open.
    for (const char* lock :
         {".~lock.AnnotatedTempGrammar.txt#", ".~lock.InterpretedAnnotatedTempGrammar.xlsx#"})
      program->Write(lock, "Someone,host,someone,17.12.2026 12:00,file:///home/someone;");
    Form1 form(program->Path(), ".");
    Fill(form);
    form.show();
    QSignalSpy ended(&form, &Form1::programEnded);
    // Ok answers the workbook notice, Apply adds Coda, and Ok answers the annotation notice.
    Boxes& answerer = *Answer(form, {QMessageBox::Ok, QMessageBox::Apply, QMessageBox::Ok}, true);
    Click(form);
    QCOMPARE(
        answerer.texts,
        (QStringList{
            Q(tessary::OutputOpenInLibreOffice(*program / "InterpretedAnnotatedTempGrammar.xlsx")),
            "Caution:  the constraint Coda was present in the output file, but not in the "
            "annotation file AnnotatedTempGrammar.txt.  Continue?",
            Q(tessary::AnnotationOpenInLibreOffice(*program / "AnnotatedTempGrammar.txt"))}));
    QCOMPARE(answerer.buttons.size(), 3);
    // The first and last boxes show only Ok.
    QCOMPARE(answerer.buttons.first(), QMessageBox::StandardButtons(QMessageBox::Ok));
    QCOMPARE(answerer.buttons.last(), QMessageBox::StandardButtons(QMessageBox::Ok));
    // Coda is appended after its box is answered.
    QCOMPARE(program->Read("AnnotatedTempGrammar.txt"), std::string("Name\r\n*CC\r\nCoda\t\r\n"));
    QVERIFY(Caption(form).startsWith("Done."));
    QCOMPARE(ended.count(), 0);
  }

  // LibreOffice holds the workbook open: the run stops before it writes
  // anything, a failure like any other, whose box tells to close it there;
  // closed, the next press completes.
  void anOutputLibreOfficeHoldsStopsTheRun() {
    InstallViewers({"viewer"});
    const std::string workbook = *program / "InterpretedAnnotatedTempGrammar.xlsx";
    // Earlier outputs exist, so the test can check they stay untouched.
    program->Write("InterpretedAnnotatedTempGrammar.txt", "earlier table");
    program->Write("InterpretedAnnotatedTempGrammar.xlsx", "earlier workbook");
    program->Write(".~lock.InterpretedAnnotatedTempGrammar.xlsx#",
                   ",someone,host,17.12.2026 12:00,file:///home/someone;");
    const std::string listing = program->Listing();
    auto standIn = std::make_unique<tessary::testing::StandInLibreOffice>(workbook);
    Form1 form(program->Path(), ".");
    Fill(form, "viewer");
    form.show();
    QSignalSpy ended(&form, &Form1::programEnded);
    Boxes& answerer = *Answer(form, {QMessageBox::Ok, QMessageBox::Ok}, true);
    const std::shared_ptr<QStringList> started = RecordStarts(form);
    Click(form);
    // The box explains why the workbook must be closed first.
    QCOMPARE(answerer.texts,
             QStringList{"Open in LibreOffice: " + Q(workbook) +
                         "\nClose it in LibreOffice, then press Go again: LibreOffice would go on "
                         "showing the earlier file, and saving it there would put that back."});
    QCOMPARE(answerer.icons, QList{QMessageBox::Critical});
    QCOMPARE(program->Read("InterpretedAnnotatedTempGrammar.txt"), std::string("earlier table"));
    QCOMPARE(program->Read("InterpretedAnnotatedTempGrammar.xlsx"),
             std::string("earlier workbook"));
    // Nothing was written or added.
    QCOMPARE(program->Listing(), listing);
    QCOMPARE(*started, QStringList());
    QCOMPARE(ended.count(), 0);
    QVERIFY(form.isVisible());
    QCOMPARE(Caption(form), QString("Go"));

    // Closed in LibreOffice, which takes its lock file away, the next press completes.
    standIn.reset();
    std::filesystem::remove(*program / ".~lock.InterpretedAnnotatedTempGrammar.xlsx#");
    Click(form);
    QVERIFY(Caption(form).startsWith("Done."));
    // The new workbook was written over the earlier one.
    QCOMPARE(program->Read("InterpretedAnnotatedTempGrammar.xlsx").substr(0, 2), std::string("PK"));
    QCOMPARE(ended.count(), 0);
  }
};

QTEST_MAIN(Form1Test)
#include "Form1Test.moc"
