#include "AnnotationFileDialog.h"

#include <QDir>
#include <QFile>
#include <QFileSystemModel>
#include <QHeaderView>
#include <QSortFilterProxyModel>
#include <QTreeView>

#include "io/Paths.h"
#include "io/StagedFile.h"
#include "run/InterpretedFileName.h"
#include "run/LastFileRecord.h"

namespace {

// Whether name, in folder, is a file that Tessary wrote rather than one of the
// user's: a record, a temporary file, or the output of an annotation file
// beside it (so a file of the user's that merely begins with "Interpreted"
// stays).
bool IsTessarysOwn(const QString& folder, const QString& name) {
  const std::string bytes = QFile::encodeName(name).toStdString();
  if (bytes == tessary::kLastFileRecordName || bytes == tessary::kLastLearnerFolderRecordName ||
      tessary::IsStagedFileName(bytes)) {
    return true;
  }
  for (const std::string& source : tessary::AnnotationFileNamesFor(bytes)) {
    const std::string path = tessary::JoinPath(QFile::encodeName(folder).toStdString(), source);
    if (tessary::IsFile(path)) return true;
  }
  return false;
}

class HideTessarysOwnFiles : public QSortFilterProxyModel {
 public:
  using QSortFilterProxyModel::QSortFilterProxyModel;

 protected:
  bool filterAcceptsRow(int row, const QModelIndex& parent) const override {
    const auto* files = qobject_cast<const QFileSystemModel*>(sourceModel());
    if (files == nullptr) return true;
    const QModelIndex index = files->index(row, 0, parent);
    if (files->isDir(index)) return true;
    return !IsTessarysOwn(files->filePath(parent), files->fileName(index));
  }
};

}  // namespace

std::unique_ptr<QFileDialog> MakeAnnotationFileDialog(QWidget* parent, const QString& title,
                                                      const QString& folder) {
  auto dialog = std::make_unique<QFileDialog>(parent, title, folder);
  dialog->setOption(QFileDialog::DontUseNativeDialog);
  dialog->setFileMode(QFileDialog::ExistingFile);
  dialog->setNameFilters(
      {QFileDialog::tr("Text files (*.txt *.tsv)"), QFileDialog::tr("All files (*)")});
  dialog->setViewMode(QFileDialog::Detail);
  dialog->setProxyModel(new HideTessarysOwnFiles(dialog.get()));
  dialog->resize(760, 480);
  // The name column takes the width of the longest name.
  if (auto* view = dialog->findChild<QTreeView*>("treeView")) {
    view->header()->setSectionResizeMode(0, QHeaderView::ResizeToContents);
  }
  return dialog;
}
