/*
 * Shows the desktop's folder and file choosers and returns the local paths picked, an empty string
 * or list meaning a cancel. The base class's several-folder choice falls back on its one-folder
 * choice; the desktop class overrides it with Qt's own dialog, whose views allow several
 * selections.
 */
#include "PathChooser.h"

#include <QAbstractItemView>
#include <QFileDialog>
#include <QListView>
#include <QTreeView>

#include "AnnotationFileDialog.h"

QStringList PathChooser::ChooseFolders(QWidget* parent, const QString& title,
                                       const QString& start) {
  const QString folder = ChooseFolder(parent, title, start);
  // A cancel gives an empty path, which becomes an empty list rather than a list holding one empty
  // path.
  return folder.isEmpty() ? QStringList() : QStringList{folder};
}

QStringList DesktopPathChooser::ChooseFolders(QWidget* parent, const QString& title,
                                              const QString& start) {
  // The desktop's own folder chooser selects one folder: Qt's own, whose
  // views are told to select several, as Ctrl and Shift clicks do.
  QFileDialog dialog(parent, title, start);
  dialog.setFileMode(QFileDialog::Directory);
  dialog.setOption(QFileDialog::ShowDirsOnly, true);
  // Set before the views are looked up, so that the search below reaches the list and tree views
  // of Qt's own dialog.
  dialog.setOption(QFileDialog::DontUseNativeDialog, true);
  for (QAbstractItemView* view : dialog.findChildren<QAbstractItemView*>()) {
    if (qobject_cast<QListView*>(view) != nullptr || qobject_cast<QTreeView*>(view) != nullptr) {
      view->setSelectionMode(QAbstractItemView::ExtendedSelection);
    }
  }
  if (dialog.exec() != QDialog::Accepted) return QStringList();
  return dialog.selectedFiles();
}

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
  // A dialog accepted with nothing selected counts as a cancel; of several selected files, only
  // the first is returned.
  if (dialog->exec() != QDialog::Accepted || dialog->selectedFiles().isEmpty()) return QString();
  return dialog->selectedFiles().first();
}
