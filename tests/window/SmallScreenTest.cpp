// The window on a small screen at twice the usual scale (1600 x 1000 pixels
// at QT_SCALE_FACTOR=2, as the test's environment sets them): it opens within
// the screen's free area, and every control can be brought into view.
#include <QAbstractButton>
#include <QApplication>
#include <QLineEdit>
#include <QScreen>
#include <QScrollArea>
#include <QtTest>

#include "Form1.h"
#include "TempFolder.h"

using tessary::testing::TempFolder;

namespace {

// Where widget is in form, as the user sees it.
QRect Placed(QWidget& form, const QWidget* widget) {
  return QRect(widget->mapTo(&form, QPoint(0, 0)), widget->size());
}

}  // namespace

class SmallScreenTest : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase() {
    QScreen* screen = QGuiApplication::primaryScreen();
    QCOMPARE(screen->devicePixelRatio(), 2.0);
    QCOMPARE(screen->availableGeometry().size(), QSize(800, 500));
  }

  void opensWithinTheScreen() {
    TempFolder program;
    Form1 form(program.Path(), ".");
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    const QRect available = form.screen()->availableGeometry();
    QVERIFY2(available.contains(form.frameGeometry()),
             qPrintable(QString("%1 x %2 at %3, %4")
                            .arg(form.frameGeometry().width())
                            .arg(form.frameGeometry().height())
                            .arg(form.frameGeometry().x())
                            .arg(form.frameGeometry().y())));
    // As wide as it is drawn; only its height is cut short.
    QCOMPARE(form.width(), 588);
    QVERIFY(form.height() < 587);
  }

  void everyControlCanBeBroughtIntoView() {
    TempFolder program;
    Form1 form(program.Path(), ".");
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    auto* area = form.findChild<QScrollArea*>("scrollArea");
    QVERIFY(area != nullptr);
    const QRect view = Placed(form, area->viewport());
    QVERIFY(form.rect().contains(view));
    for (const char* name :
         {"Command1", "txtDorranProgramFolder", "chooseLearnerFolder", "Text1",
          "chooseAnnotationFile", "textExcelLocation", "chooseViewer", "Label1", "Label5"}) {
      QWidget* control = form.findChild<QWidget*>(name);
      QVERIFY2(control != nullptr, name);
      area->ensureWidgetVisible(control, 0, 0);
      QVERIFY2(view.contains(Placed(form, control)), name);
    }
  }

  // Tab scrolls each control it reaches into view.
  void tabBringsEachBoxIntoView() {
    TempFolder program;
    Form1 form(program.Path(), ".");
    form.show();
    QVERIFY(QTest::qWaitForWindowActive(&form));
    const QRect view = Placed(form, form.findChild<QScrollArea*>("scrollArea")->viewport());
    for (const char* name : {"Text1", "txtDorranProgramFolder", "textExcelLocation", "Command1"}) {
      QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
      QWidget* focused = QApplication::focusWidget();
      QCOMPARE(focused->objectName(), QString(name));
      QVERIFY2(view.contains(Placed(form, focused)), name);
    }
  }
};

QTEST_MAIN(SmallScreenTest)
#include "SmallScreenTest.moc"
