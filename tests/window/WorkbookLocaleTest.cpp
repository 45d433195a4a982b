// The window's workbook under a locale that writes a decimal comma, as on a
// German or French desktop: the text file keeps the locale's comma, the
// workbook holds numbers, which every spreadsheet reads in its own locale.
#include <QLineEdit>
#include <QPushButton>
#include <QtTest>
#include <clocale>
#include <string>

#include "CommaLocales.h"
#include "Form1.h"
#include "TempFolder.h"
#include "io/Platform.h"
#include "workbook/WorkbookReader.h"

using tessary::testing::CommaLocale;
using tessary::testing::ReadBack;
using tessary::testing::ReadWorkbook;
using tessary::testing::TempFolder;

class WorkbookLocaleTest : public QObject {
  Q_OBJECT

 private:
  // Runs the window once in program, on learner, and returns the caption it ends with.
  static QString RunWindow(const TempFolder& program, const TempFolder& learner) {
    Form1 form(program.Path(), tessary::LocaleDecimalSeparator());
    form.findChild<QLineEdit*>("txtDorranProgramFolder")
        ->setText(QString::fromStdString(learner.Path()));
    form.findChild<QLineEdit*>("textExcelLocation")->setText("");  // opens nothing
    QPushButton* button = form.findChild<QPushButton*>("Command1");
    QTest::mouseClick(button, Qt::LeftButton);
    return button->text();
  }

  // The learner's output and an annotation file that names every constraint,
  // so that the run asks nothing.
  static void Prepare(const TempFolder& program, const TempFolder& learner) {
    learner.Write("grammar.txt", "h\r\nx\t*CC\t2.5\t14\r\nx\tCoda\t-10.5\t2\r\n");
    learner.Write("programtrace.txt",
                  "- *CC\t-0.42\t3.2\t.0004\t***\r\n- Coda\t-1.5\t0.07000000000000001\t5.\tns\r\n"
                  "all\t-812.44\r\n");
    learner.Write("parameters.params", "a=1\r\n");
    program.Write("AnnotatedTempGrammar.txt", "Name\r\n*CC\r\nCoda\r\n");
  }

 private slots:
  void commaLocaleWorkbookHoldsNumbers_data() {
    QTest::addColumn<QString>("locale");
    for (const char* name : tessary::testing::kCommaLocales) QTest::newRow(name) << name;
  }
  void commaLocaleWorkbookHoldsNumbers() {
    QFETCH(QString, locale);
    // The same run in the C locale, for the cells it gives.
    TempFolder plainProgram, plainLearner;
    Prepare(plainProgram, plainLearner);
    QVERIFY(RunWindow(plainProgram, plainLearner).startsWith("Done."));
    const ReadWorkbook plain = ReadBack(plainProgram / "InterpretedAnnotatedTempGrammar.xlsx");

    TempFolder program, learner;
    Prepare(program, learner);
    std::string table;
    {
      CommaLocale comma(locale.toStdString());
      if (!comma.Problem().empty()) QSKIP(comma.Problem().c_str());
      QCOMPARE(tessary::LocaleDecimalSeparator(), std::string(","));
      QVERIFY(RunWindow(program, learner).startsWith("Done."));
      // The workbook gave the window its own locale back.
      QCOMPARE(std::string(std::localeconv()->decimal_point), std::string(","));
    }
    // The text file writes weights as the locale does.
    table = program.Read("InterpretedAnnotatedTempGrammar.txt");
    QVERIFY2(table.find("\t 2,5 \t14\t") != std::string::npos, table.c_str());
    QVERIFY2(table.find("\t-10,5 \t2\t") != std::string::npos, table.c_str());

    const ReadWorkbook book = ReadBack(program / "InterpretedAnnotatedTempGrammar.xlsx");
    // Index, Name, Wght., Viols., Disc. order, Plog, ChiSquare, p, Significance.
    struct Number {
      int row, column;
      double value;
    } numbers[] = {
        {2, 3, 2.5}, {3, 3, -10.5}, {2, 8, 0.0004}, {3, 7, 0.07000000000000001}, {3, 8, 5}};
    for (const Number& n : numbers) {
      const auto* cell = book.At(n.row, n.column);
      QVERIFY2(cell != nullptr && cell->type == 'n', std::to_string(n.column).c_str());
      QCOMPARE(cell->number, n.value);
    }
    QCOMPARE(book.margins, std::string("0.7 0.7 0.75 0.75 0.3 0.3"));
    QVERIFY(book.cells.size() > 20);
    for (const auto& [where, cell] : plain.cells) {
      const auto* same = book.At(where.first, where.second);
      QVERIFY(same != nullptr);
      QCOMPARE(same->type, cell.type);
      QCOMPARE(same->text, cell.text);
    }
    QCOMPARE(book.cells.size(), plain.cells.size());
  }
};

QTEST_MAIN(WorkbookLocaleTest)
#include "WorkbookLocaleTest.moc"
