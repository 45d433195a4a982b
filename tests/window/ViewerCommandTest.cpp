// Splitting the viewer box into words, checked against the rows below and,
// where the text holds nothing a shell would expand, against /bin/sh itself.
#include <QProcess>
#include <QtTest>
#include <optional>

#include "ViewerCommand.h"

using Words = std::optional<QStringList>;
// Lets std::optional<QStringList> be a data column; an empty optional is the expected result for
// text that cannot be split.
Q_DECLARE_METATYPE(Words)

namespace {

// The words /bin/sh makes of text, with globbing off.
QStringList ShellWords(const QString& text) {
  // Puts text unquoted after "for w in", so sh itself splits it and removes its quotes. set -f
  // stops globbing. Each word is printed followed by a NUL, so words holding blanks, and empty
  // words, survive the trip.
  QProcess sh;
  sh.start("/bin/sh", {"-c", "set -f; for w in " + text + "; do printf '%s\\0' \"$w\"; done"});
  sh.waitForFinished();
  QStringList words = QString::fromUtf8(sh.readAllStandardOutput()).split(QChar(0));
  // Splitting on NUL leaves an empty string after the last terminator. With no words, the output
  // is empty and the list ends up empty.
  words.removeLast();  // after the last NUL
  return words;
}

}  // namespace

class ViewerCommandTest : public QObject {
  Q_OBJECT

 private slots:
  void splitWords_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<Words>("words");
    // Rows with false are checked against SplitWords only: there sh would expand $, ~, * or
    // backquotes, read |, ; and & as operators, or end a word differently.
    QTest::addColumn<bool>("shellAgrees");
    QTest::newRow("blanks separate") << "a b \t c" << Words(QStringList{"a", "b", "c"}) << true;
    QTest::newRow("blanks around") << " \ta b\t " << Words(QStringList{"a", "b"}) << true;
    QTest::newRow("nothing but blanks") << " \t " << Words(QStringList()) << false;
    QTest::newRow("double quotes keep blanks")
        << "\"a  b\" c" << Words(QStringList{"a  b", "c"}) << true;
    QTest::newRow("single quotes keep everything")
        << "'a \"b\" \\c'" << Words(QStringList{"a \"b\" \\c"}) << true;
    QTest::newRow("quotes inside a word")
        << "--infilter=\"Text - txt - csv (StarCalc)\":9,,76"
        << Words(QStringList{"--infilter=Text - txt - csv (StarCalc):9,,76"}) << true;
    QTest::newRow("empty quotes are words")
        << "a \"\" ''" << Words(QStringList{"a", "", ""}) << true;
    QTest::newRow("backslash quotes a blank")
        << "a\\ b c" << Words(QStringList{"a b", "c"}) << true;
    QTest::newRow("backslash in double quotes")
        << "\"a\\\"b\\\\c\\d\"" << Words(QStringList{"a\"b\\c\\d"}) << true;
    QTest::newRow("backslash at the end") << "a\\" << Words(QStringList{"a\\"}) << false;
    QTest::newRow("nothing expanded")
        << "$HOME ~ *.txt `x` \"$PATH\""
        << Words(QStringList{"$HOME", "~", "*.txt", "`x`", "$PATH"}) << false;
    // |, ; and & stay inside words, so "a|b;" is one word.
    QTest::newRow("no operators") << "a|b; c&" << Words(QStringList{"a|b;", "c&"}) << false;
    // An unclosed quote of either kind gives no words at all, not a partial list.
    QTest::newRow("double quote left open") << "localc \"--x" << Words() << false;
    QTest::newRow("single quote left open") << "a 'b c" << Words() << false;
  }
  void splitWords() {
    QFETCH(QString, text);
    QFETCH(Words, words);
    QFETCH(bool, shellAgrees);
    QCOMPARE(SplitWords(text), words);
    // *words is read only for rows marked true, and each of those rows has a value.
    if (shellAgrees) QCOMPARE(ShellWords(text), *words);
  }
};

QTEST_GUILESS_MAIN(ViewerCommandTest)
#include "ViewerCommandTest.moc"
