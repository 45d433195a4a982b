// tessary: the window.
#include <QApplication>

#include "Form1.h"
#include "text/Platform.h"

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  Form1 form(tessary::ExecutableFolder(), tessary::LocaleDecimalSeparator());
  QObject::connect(&form, &Form1::programEnded, &app, &QCoreApplication::quit,
                   Qt::QueuedConnection);
  form.show();
  return app.exec();
}
