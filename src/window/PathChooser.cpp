#include "PathChooser.h"

#include <QFileDialog>

#include "AnnotationFileDialog.h"

QString DesktopPathChooser::ChooseFolder(QWidget* parent, const QString& title,
                                         const QString& start) {
  return QFileDialog::getExistingDirectory(parent, title, start);
}

QString DesktopPathChooser::ChooseFile(QWidget* parent, const QString& title,
                                       const QString& start) {
  return QFileDialog::getOpenFileName(parent, title, start);
}

QString DesktopPathChooser::ChooseAnnotationFile(QWidget* parent, const QString& title,
                                                 const QString& folder) {
  const std::unique_ptr<QFileDialog> dialog = MakeAnnotationFileDialog(parent, title, folder);
  if (dialog->exec() != QDialog::Accepted || dialog->selectedFiles().isEmpty()) return QString();
  return dialog->selectedFiles().first();
}
