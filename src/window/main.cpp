// tessary: the window.
#include <QApplication>
#include <QMessageBox>

#include "Form1.h"
#include "WindowOptions.h"
#include "io/FileError.h"
#include "io/InterruptCleanup.h"
#include "io/Platform.h"
#include "run/Workspace.h"

int main(int argc, char** argv) {
  // First, so that an interrupted run leaves no temporary file behind.
  tessary::PrepareForInterrupts();
  if (const auto status = tessary::window::AnswerOwnOptions(argc, argv)) return *status;
  // Takes Qt's own options out of argc and argv: what is left is nobody's.
  QApplication app(argc, argv);
  if (const auto status = tessary::window::RefuseLeftOverArguments(argc, argv)) return *status;
  // Ties the window to its desktop entry, for the icon and the name a desktop shows.
  QGuiApplication::setDesktopFileName("tessary");
  std::string programFolder;
  try {
    programFolder = tessary::OpenProgramFolder(tessary::ExecutableFolder());
  } catch (const tessary::FileError& failure) {
    // No window yet to be modal to; without the workspace no run could work.
    QMessageBox box(QMessageBox::Critical, QObject::tr("Tessary"),
                    QString::fromLocal8Bit(failure.what()), QMessageBox::Ok);
    box.exec();
    return 1;
  }
  Form1 form(programFolder, tessary::LocaleDecimalSeparator());
  return form.Exec();
}
