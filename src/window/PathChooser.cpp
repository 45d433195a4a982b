#include "PathChooser.h"

#include <QFileDialog>

QString DesktopPathChooser::ChooseFolder(QWidget* parent, const QString& title,
                                         const QString& start) {
  return QFileDialog::getExistingDirectory(parent, title, start);
}

QString DesktopPathChooser::ChooseFile(QWidget* parent, const QString& title,
                                       const QString& start) {
  return QFileDialog::getOpenFileName(parent, title, start);
}
