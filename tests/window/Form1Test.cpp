// The window driven as a user would: real widgets, real files, real processes.
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QSignalSpy>
#include <QTimer>
#include <QtTest>
#include <filesystem>

#include "Form1.h"
#include "TempFolder.h"

using tessary::testing::TempFolder;

namespace {

// Answers each modal message box as it opens, recording its title, text and buttons.
class DialogAnswerer : public QObject {
 public:
  explicit DialogAnswerer(QList<QMessageBox::StandardButton> answers) : answers_(answers) {
    connect(&timer_, &QTimer::timeout, this, &DialogAnswerer::Answer);
    timer_.start(5);
  }
  QStringList texts;
  QStringList titles;
  QList<QMessageBox::StandardButtons> buttons;
  QList<QMessageBox::StandardButton> defaults;

 private:
  void Answer() {
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    if (box == nullptr || !box->isVisible()) return;
    texts << box->text();
    titles << box->windowTitle();
    buttons << box->standardButtons();
    defaults << box->standardButton(box->defaultButton());
    QMessageBox::StandardButton answer =
        answers_.isEmpty() ? QMessageBox::Ok : answers_.takeFirst();
    QAbstractButton* button = box->button(answer);
    if (button == nullptr) button = box->buttons().first();
    button->click();
  }
  QList<QMessageBox::StandardButton> answers_;
  QTimer timer_;
};

template <typename T>
T* Find(QWidget& form, const char* name) {
  T* widget = form.findChild<T*>(name);
  if (widget == nullptr) qFatal("no widget %s", name);
  return widget;
}

}  // namespace

class Form1Test : public QObject {
  Q_OBJECT

 private:
  TempFolder* program = nullptr;
  TempFolder* learner = nullptr;

  void Click(Form1& form) {
    QTest::mouseClick(Find<QPushButton>(form, "Command1"), Qt::LeftButton);
  }

  // Points the window at the learner folder and sets the viewer box.
  void Fill(Form1& form, const QString& viewer = "") {
    Find<QLineEdit>(form, "txtDorranProgramFolder")
        ->setText(QString::fromStdString(learner->Path()));
    Find<QLineEdit>(form, "textExcelLocation")->setText(viewer);
  }

  QString Caption(Form1& form) { return Find<QPushButton>(form, "Command1")->text(); }

  // A script that writes its arguments, one a line, to a file beside it.
  QString RecordingViewer() {
    program->Write("viewer dir/record-args",
                   "#!/bin/sh\nfor a in \"$@\"; do echo \"$a\"; done > \"$0.out\"\n");
    std::filesystem::permissions(*program / "viewer dir/record-args",
                                 std::filesystem::perms::owner_all);
    return QString::fromStdString(*program / "viewer dir/record-args");
  }

 private slots:
  void init() {
    program = new TempFolder;
    learner = new TempFolder;
    learner->Write("grammar.txt", "h\r\nx\t*CC\t2.5\t14\r\nx\tCoda\t1\t2\r\n");
    learner->Write("programtrace.txt", "all\t-9\r\n");
    learner->Write("parameters.params", "");
    program->Write("AnnotatedTempGrammar.txt", "Name\r\n*CC\r\n");
  }
  void cleanup() {
    delete program;
    delete learner;
  }

  void contentsAtStart() {
    Form1 form(program->Path(), ".");
    QCOMPARE(form.windowTitle(), QString("Tessary"));
    QCOMPARE(form.size(), QSize(588, 587));
    struct Expected {
      const char* name;
      QRect geometry;
      QString text;
    };
    const Expected expected[] = {
        {"Command1", {88, 48, 425, 57}, "Go"},
        {"Label1",
         {88, 136, 417, 41},
         "This program joins the grammar file of Dorran Kelvey's current phonotactic learner with "
         "a source file explaining the constraints that the learner selected from."},
        {"Label4",
         {88, 176, 449, 33},
         "List here the folder where Dorran Kelvey's current (2010) phonotactic learner is "
         "running:"},
        {"txtDorranProgramFolder", {88, 208, 425, 33}, "C:\\Dorran2"},
        {"Label2",
         {88, 264, 425, 41},
         "In the same folder as this program you must place a file that has the constraints "
         "Dorran's program selected from, along with helpful annotations.  The name of this file "
         "should appear in the box below."},
        {"Text1", {88, 328, 425, 33}, "AnnotatedTempGrammar.txt"},
        {"Label3",
         {88, 400, 433, 41},
         "Program output will appear in a file in the program folder, same name as above but "
         "prefixed with \"Interpreted\"."},
        {"Label5",
         {88, 456, 441, 25},
         "The output will auto-open if you list the program you want to use (e.g. Excel) here:"},
        {"textExcelLocation",
         {88, 496, 425, 33},
         "C:\\Program Files\\Microsoft Office\\OFFICE11\\excel.exe"},
    };
    for (const Expected& e : expected) {
      QWidget* widget = Find<QWidget>(form, e.name);
      QCOMPARE(widget->geometry(), e.geometry);
      if (auto* label = qobject_cast<QLabel*>(widget)) {
        QCOMPARE(label->text(), e.text);
        QVERIFY(label->wordWrap());
      } else if (auto* box = qobject_cast<QLineEdit*>(widget)) {
        QCOMPARE(box->text(), e.text);
        QCOMPARE(box->alignment(), Qt::AlignCenter);
        QVERIFY(!box->isReadOnly());
      } else {
        QCOMPARE(qobject_cast<QPushButton*>(widget)->text(), e.text);
      }
    }
  }

  void labelsFitTheirBoxes() {
    Form1 form(program->Path(), ".");
    for (QLabel* label : form.findChildren<QLabel*>()) {
      QVERIFY2(label->heightForWidth(label->width()) <= label->height(),
               qPrintable(label->objectName() + " needs " +
                          QString::number(label->heightForWidth(label->width())) + " px"));
    }
  }

  void focusStartsOnTheButtonAndTabSkipsLabels() {
    Form1 form(program->Path(), ".");
    form.show();
    QVERIFY(QTest::qWaitForWindowActive(&form));
    QStringList visited;
    for (int i = 0; i < 5; ++i) {
      visited << QApplication::focusWidget()->objectName();
      QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    }
    QCOMPARE(visited, (QStringList{"Command1", "Text1", "txtDorranProgramFolder",
                                   "textExcelLocation", "Command1"}));
  }

  void restoreLastAnnotationFile_data() {
    QTest::addColumn<bool>("present");
    QTest::addColumn<QByteArray>("record");
    QTest::addColumn<QString>("text1");
    QTest::newRow("no record") << false << QByteArray() << "AnnotatedTempGrammar.txt";
    QTest::newRow("zero bytes") << true << QByteArray() << "AnnotatedTempGrammar.txt";
    QTest::newRow("two lines") << true << QByteArray("MyNotes.txt\r\nOther.txt\r\n")
                               << "MyNotes.txt";
    QTest::newRow("empty first line") << true << QByteArray("\r\nOther.txt\r\n") << "";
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

  void completedRunAsksAndShowsTheOutputName() {
    Form1 form(program->Path(), ".");
    Fill(form);
    QSignalSpy ended(&form, &Form1::programEnded);
    DialogAnswerer answerer({QMessageBox::Yes});
    Click(form);
    QCOMPARE(answerer.texts,
             QStringList{"Caution:  the constraint Coda was present in the output file, but not in "
                         "the annotation file AnnotatedTempGrammar.txt.  Continue?"});
    QCOMPARE(answerer.titles, QStringList{"Tessary"});
    QCOMPARE(answerer.buttons.first(), QMessageBox::Yes | QMessageBox::No);
    QCOMPARE(answerer.defaults.first(), QMessageBox::Yes);
    QCOMPARE(Caption(form),
             QString("Done.  The output file is in this folder, entitled "
                     "InterpretedAnnotatedTempGrammar.txt.  Click this button again to exit."));
    QVERIFY(program->Exists("InterpretedAnnotatedTempGrammar.txt"));
    QCOMPARE(program->Read("LastFileOpened.txt"), std::string("AnnotatedTempGrammar.txt\r\n"));
    QCOMPARE(ended.count(), 0);

    const std::string before = program->Listing();
    Click(form);
    QCOMPARE(ended.count(), 1);
    QVERIFY(!form.isVisible());
    QCOMPARE(program->Listing(), before);
  }

  void enterOnTheButtonStartsTheRun() {
    Form1 form(program->Path(), ".");
    Fill(form);
    DialogAnswerer answerer({QMessageBox::Yes});
    QTest::keyClick(Find<QPushButton>(form, "Command1"), Qt::Key_Return);
    QCOMPARE(answerer.texts.size(), 1);
    QVERIFY(Caption(form).startsWith("Done."));
  }

  void answerNoEndsTheProgram() {
    Form1 form(program->Path(), ".");
    Fill(form, RecordingViewer());
    QSignalSpy ended(&form, &Form1::programEnded);
    DialogAnswerer answerer({QMessageBox::No});
    Click(form);
    QCOMPARE(answerer.texts.size(), 1);
    QCOMPARE(ended.count(), 1);
    QCOMPARE(Caption(form), QString("Working..."));
    QTest::qWait(300);
    QVERIFY(!program->Exists("viewer dir/record-args.out"));  // an early end opens nothing
  }

  void failingRunShowsItsMessageAndEnds() {
    Form1 form(program->Path(), ".");
    Fill(form, RecordingViewer());
    Find<QLineEdit>(form, "Text1")->setText(" Missing.txt ");  // passed on untrimmed
    QSignalSpy ended(&form, &Form1::programEnded);
    DialogAnswerer answerer({QMessageBox::Ok});
    Click(form);
    QCOMPARE(answerer.texts,
             QStringList{"File not found: " + QString::fromStdString(*program / " Missing.txt ")});
    QCOMPARE(answerer.titles, QStringList{"Tessary"});
    QCOMPARE(answerer.buttons.first(), QMessageBox::StandardButtons(QMessageBox::Ok));
    QCOMPARE(ended.count(), 1);
    QCOMPARE(program->Read("LastFileOpened.txt"), std::string(" Missing.txt \r\n"));
    QTest::qWait(300);
    QVERIFY(!program->Exists("viewer dir/record-args.out"));

    Form1 nextStart(program->Path(), ".");
    QCOMPARE(Find<QLineEdit>(nextStart, "Text1")->text(), QString(" Missing.txt "));
  }

  void completedRunOpensItsOutputInTheListedProgram() {
    program->Write("AnnotatedTempGrammar.txt", "Name\r\n*CC\r\nCoda\r\n");
    Form1 form(program->Path(), ".");
    Fill(form, RecordingViewer());
    Click(form);
    QTRY_VERIFY(program->Exists("viewer dir/record-args.out"));
    QTRY_COMPARE(program->Read("viewer dir/record-args.out"),
                 *program / "InterpretedAnnotatedTempGrammar.txt" + "\n");
  }

  void openOutputFilePassesTheWholePathAsOneArgument() {
    Form1 form(program->Path(), ".");
    Fill(form, RecordingViewer());
    QSignalSpy ended(&form, &Form1::programEnded);
    form.OpenOutputFile("my output file.txt");
    QTRY_VERIFY(program->Exists("viewer dir/record-args.out"));
    QTRY_COMPARE(program->Read("viewer dir/record-args.out"),
                 *program / "my output file.txt" + "\n");
    QCOMPARE(ended.count(), 0);
  }

  void openOutputFileWithNoSuchProgramSaysSoAndEnds() {
    Form1 form(program->Path(), ".");
    Fill(form, "/no/such/spreadsheet program");
    QSignalSpy ended(&form, &Form1::programEnded);
    DialogAnswerer answerer({QMessageBox::Ok});
    form.OpenOutputFile("Out put.txt");
    QCOMPARE(answerer.texts, QStringList{"Trouble opening output file with your program; please "
                                         "open Out put.txt (in program folder) by hand."});
    QCOMPARE(answerer.titles, QStringList{"Tessary"});
    QCOMPARE(answerer.buttons.first(), QMessageBox::StandardButtons(QMessageBox::Ok));
    QCOMPARE(ended.count(), 1);
  }

  void numberOfTabsCountsTabs() {
    Form1 form(program->Path(), ".");
    QCOMPARE(form.NumberOfTabs(""), 0);
    QCOMPARE(form.NumberOfTabs("a\tb\t\t"), 3);
  }
};

QTEST_MAIN(Form1Test)
#include "Form1Test.moc"
