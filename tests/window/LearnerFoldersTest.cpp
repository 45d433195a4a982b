// Several learner folders in the window's first box: dropped together or
// picked together, shown one after another, and compared by one press.
#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QMimeData>
#include <QPushButton>
#include <QToolButton>
#include <QUrl>
#include <QtTest>
#include <memory>

#include "DropEvents.h"
#include "Form1.h"
#include "LearnerFolderList.h"
#include "TempFolder.h"

using tessary::testing::TempFolder;

namespace {

// Converts a std::string path, such as one built with a TempFolder and "/", to QString so it can
// be compared with a box's text or turned into a URL.
QString Q(const std::string& text) { return QString::fromStdString(text); }

// Looks a child widget up by object name and stops the whole run with qFatal when none matches, so
// a renamed widget fails at the lookup instead of at a null pointer later.
template <typename T>
T* Find(QWidget& form, const char* name) {
  T* widget = form.findChild<T*>(name);
  if (widget == nullptr) qFatal("no widget %s", name);
  return widget;
}

// Answers every question Yes, and keeps what each asked.
class YesBoxes : public MessageBoxes {
 public:
  // texts is not owned; each Ask appends the question's text to the caller's list.
  explicit YesBoxes(QStringList* texts) : texts_(texts) {}
  // Keeps only the question's text, ignoring icon, buttons, default and title, and answers Yes, so
  // any caution lets the comparison go on and the test can check afterwards what was asked.
  QMessageBox::StandardButton Ask(QWidget*, QMessageBox::Icon, const QString& text,
                                  QMessageBox::StandardButtons, QMessageBox::StandardButton,
                                  const QString&) override {
    *texts_ << text;
    return QMessageBox::Yes;
  }

 private:
  QStringList* texts_;
};

// Picks the folders it is given, all at once.
class FoldersChooser : public PathChooser {
 public:
  // Only ChooseFolders answers; the single-folder and file choosers return an empty string.
  explicit FoldersChooser(QStringList folders) : folders_(folders) {}
  QString ChooseFolder(QWidget*, const QString&, const QString&) override { return {}; }
  QStringList ChooseFolders(QWidget*, const QString&, const QString&) override { return folders_; }
  QString ChooseFile(QWidget*, const QString&, const QString&) override { return {}; }
  QString ChooseAnnotationFile(QWidget*, const QString&, const QString&) override { return {}; }

 private:
  QStringList folders_;
};

}  // namespace

// init gives every test slot fresh temp folders, and each slot builds its own Form1 over them.
class LearnerFoldersTest : public QObject {
  Q_OBJECT

 private:
  // program holds the annotation file and receives the window's outputs; learners holds the run
  // folders.
  std::unique_ptr<TempFolder> program, learners;

  // Writes one run folder. grammar.txt has a heading line and two constraints, *CC at the given
  // weight with 1 violation and Coda at weight 1 with 2. The trace's "all -5" and the params'
  // "a=1" come back as the zzzzPlog and zzzControlFile rows of the comparison.
  void WriteRun(const std::string& name, const std::string& weight) {
    learners->Write(name + "/grammar.txt", "h\r\nx\t*CC\t" + weight + "\t1\r\nx\tCoda\t1\t2\r\n");
    learners->Write(name + "/programtrace.txt", "all\t-5\r\n");
    learners->Write(name + "/parameters.params", "a=1\r\n");
  }

 private slots:
  // notes.txt lists only *CC, so Coda, which every run has, leads to exactly one caution per
  // press.
  void init() {
    program = std::make_unique<TempFolder>();
    learners = std::make_unique<TempFolder>();
    program->Write("notes.txt", "Name\r\n*CC\r\n");
    WriteRun("alpha/run1", "2.5");
    WriteRun("beta/run1", "-0.75");
  }
  void cleanup() {
    program.reset();
    learners.reset();
  }

  // Several folders dropped at once show in the box separated by " | ", and
  // one press writes their comparison and its workbook, asking once about
  // the constraint both selected that the annotation file lacks.
  void severalDroppedFoldersAreCompared() {
    // "." is the decimal separator, so weights are written 2.5 and -0.75.
    Form1 form(program->Path(), ".");
    QStringList asked;
    // The form takes the boxes; asked collects every question put during the press.
    form.SetMessageBoxes(std::make_unique<YesBoxes>(&asked));
    Find<QLineEdit>(form, "Text1")->setText("notes.txt");
    // An empty viewer box means the finished run opens nothing.
    Find<QLineEdit>(form, "textExcelLocation")->setText("");
    auto* box = Find<QLineEdit>(form, "txtDorranProgramFolder");
    // Two local-file URLs in one QMimeData stand for two folders dragged together; Drop reports
    // whether the box accepted them.
    QMimeData mime;
    mime.setUrls({QUrl::fromLocalFile(Q(*learners / "alpha/run1")),
                  QUrl::fromLocalFile(Q(*learners / "beta/run1"))});
    QVERIFY(Drop(box, mime));
    QCOMPARE(box->text(), Q(*learners / "alpha/run1") + " | " + Q(*learners / "beta/run1"));

    QTest::mouseClick(Find<QPushButton>(form, "Command1"), Qt::LeftButton);
    // One question names both runs, rather than one question per run.
    QCOMPARE(asked,
             QStringList{"Caution:  the constraint Coda was present in the output of alpha/run1, "
                         "beta/run1, but not in the annotation file notes.txt.  Continue?"});
    // Two columns per run, in drop order, after Index and Name. Only *CC, the one constraint in
    // notes.txt, gets a row. Weights are padded: " 2.5 " gets a leading blank and "-0.75 " does
    // not.
    QCOMPARE(Q(program->Read("Comparednotes.txt")),
             QString("Index\tName\talpha/run1 Wght.\talpha/run1 Viols.\tbeta/run1 Wght.\t"
                     "beta/run1 Viols.\r\n"
                     "1\t*CC\t 2.5 \t1\t-0.75 \t1\r\n"
                     "2\tzzzControlFile\t a=1\t\t a=1\r\n"
                     "3\tzzzzPlog of entire grammar\t-5\t\t-5\r\n"));
    // Several folders give a Compared table and workbook, and no Interpreted file.
    QVERIFY(program->Exists("Comparednotes.xlsx"));
    QVERIFY(!program->Exists("Interpretednotes.txt"));
    // The button's caption names the written table.
    QVERIFY(Find<QPushButton>(form, "Command1")->text().contains("Comparednotes.txt"));
  }

  // A drop of one folder, and a drop that holds a file, are taken as before.
  void oneFolderOrAFileAmongFoldersAsBefore() {
    Form1 form(program->Path(), ".");
    // A single folder is shown as its bare path, with no separator.
    auto* box = Find<QLineEdit>(form, "txtDorranProgramFolder");
    QMimeData one;
    one.setUrls({QUrl::fromLocalFile(Q(*learners / "alpha/run1"))});
    QVERIFY(Drop(box, one));
    QCOMPARE(box->text(), Q(*learners / "alpha/run1"));
    QMimeData withFile;
    withFile.setUrls({QUrl::fromLocalFile(Q(*learners / "beta/run1")),
                      QUrl::fromLocalFile(Q(*learners / "beta/run1/grammar.txt"))});
    // A folder with a file among it is refused as a whole, and the box keeps its earlier text.
    QVERIFY(!Drop(box, withFile));
    QCOMPARE(box->text(), Q(*learners / "alpha/run1"));
    // The annotation box takes one file, never several.
    QMimeData files;
    // The same file twice is still two URLs, and that is enough for the annotation box to refuse
    // the drop.
    files.setUrls({QUrl::fromLocalFile(Q(*program / "notes.txt")),
                   QUrl::fromLocalFile(Q(*program / "notes.txt"))});
    QVERIFY(!Drop(Find<QLineEdit>(form, "Text1"), files));
  }

  void severalChosenFoldersShowTogether() {
    Form1 form(program->Path(), ".");
    form.SetPathChooser(std::make_unique<FoldersChooser>(
        QStringList{Q(*learners / "alpha/run1"), Q(*learners / "beta/run1")}));
    auto* box = Find<QLineEdit>(form, "txtDorranProgramFolder");
    // The tool button asks the injected chooser for several folders and shows them joined with " |
    // ", just as a drop would.
    QTest::mouseClick(Find<QToolButton>(form, "chooseLearnerFolder"), Qt::LeftButton);
    QCOMPARE(box->text(), Q(*learners / "alpha/run1") + " | " + Q(*learners / "beta/run1"));
  }

  // 300 folders, longer together than the 32,767 characters a QLineEdit
  // keeps unless told otherwise: dropped or pasted, the box holds them all,
  // one press compares every run, and the next start shows them all again.
  void threeHundredFoldersAreAllCompared() {
    QStringList folders;
    QString heading = "Index\tName";
    for (int i = 0; i < 300; ++i) {
      // Each name is "run i " followed by 90 x's. With the temp path in front and " | " between
      // them, 300 of these pass 32,767 characters. Weights run from 1000.25 to 1299.25.
      const std::string name = "run " + std::to_string(i) + " " + std::string(90, 'x');
      WriteRun(name, std::to_string(1000 + i) + ".25");
      folders << Q(*learners / name);
      // Builds the expected heading line, a Wght. and a Viols. column per run, in folder order.
      heading += "\t" + Q(name) + " Wght.\t" + Q(name) + " Viols.";
    }
    const QString text = LearnerFolderText(folders);
    // Checks that the list really is longer than the default limit the test is about.
    QVERIFY(text.size() > 32767);

    Form1 form(program->Path(), ".");
    QStringList asked;
    form.SetMessageBoxes(std::make_unique<YesBoxes>(&asked));
    Find<QLineEdit>(form, "Text1")->setText("notes.txt");
    Find<QLineEdit>(form, "textExcelLocation")->setText("");
    auto* box = Find<QLineEdit>(form, "txtDorranProgramFolder");
    QMimeData mime;
    QList<QUrl> urls;
    for (const QString& folder : folders) urls << QUrl::fromLocalFile(folder);
    mime.setUrls(urls);
    QVERIFY(Drop(box, mime));
    QCOMPARE(box->text(), text);
    // Clears the box and pastes the same text, so the paste is checked apart from the drop.
    box->clear();
    box->setFocus();
    QApplication::clipboard()->setText(text);
    QTest::keyClick(box, Qt::Key_V, Qt::ControlModifier);
    QCOMPARE(box->text(), text);

    QTest::mouseClick(Find<QPushButton>(form, "Command1"), Qt::LeftButton);
    QCOMPARE(asked.size(), 1);  // about Coda, which every run selected
    QVERIFY(Find<QPushButton>(form, "Command1")->text().startsWith("Done."));
    const QStringList lines = Q(program->Read("Comparednotes.txt")).split("\r\n");
    QCOMPARE(lines.first(), heading);
    const QStringList row = lines[1].split('\t');
    // Index and Name, then two cells for each of the 300 runs: 602 cells.
    QCOMPARE(row.size(), 2 + 2 * 300);
    for (int i = 0; i < 300; ++i) {
      // Trimmed because weights are written with padding blanks.
      QCOMPARE(row[2 + 2 * i].trimmed(), QString::number(1000 + i) + ".25");
      QCOMPARE(row[3 + 2 * i], QString("1"));
    }
    // The whole box text is saved with a trailing CRLF, and a new window over the same program
    // folder reads it back unchanged.
    QCOMPARE(Q(program->Read("LastLearnerFolder.txt")), text + "\r\n");
    Form1 next(program->Path(), ".");
    QCOMPARE(Find<QLineEdit>(next, "txtDorranProgramFolder")->text(), text);
  }
};

QTEST_MAIN(LearnerFoldersTest)
#include "LearnerFoldersTest.moc"
