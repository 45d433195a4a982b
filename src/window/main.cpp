// tessary: the window.
#include <QApplication>

#include "Form1.h"
#include "text/InterruptCleanup.h"
#include "text/Platform.h"

int main(int argc, char** argv) {
  // First, so that an interrupted run leaves no temporary file behind.
  tessary::PrepareForInterrupts();
  QApplication app(argc, argv);
  // Ties the window to its desktop entry, for the icon and the name a desktop shows.
  QGuiApplication::setDesktopFileName("tessary");
  Form1 form(tessary::ExecutableFolder(), tessary::LocaleDecimalSeparator());
  return form.Exec();
}
