// The annotation file chooser, as the desktop shows it: what it lists under
// each filter, and how wide its name column is.
#include <QFileSystemModel>
#include <QSortFilterProxyModel>
#include <QTreeView>
#include <QtTest>
#include <filesystem>

#include "AnnotationFileDialog.h"
#include "TempFolder.h"

using tessary::testing::TempFolder;

namespace {

// This name is longer than a default column, so the width check at the end proves that the name
// column was widened to fit it.
const QString kLongName = "The annotations of the learner's grammar for the 2026 field season.txt";

// The names the dialog lists in folder, sorted.
QStringList Listed(QFileDialog& dialog, const QString& folder) {
  // The dialog lists files through a proxy over a QFileSystemModel. Rows must be read from the
  // proxy so that the name filters and any hiding apply.
  QAbstractProxyModel* proxy = dialog.proxyModel();
  auto* files = qobject_cast<QFileSystemModel*>(proxy->sourceModel());
  // The folder's source index is mapped into the proxy to get the parent of the listed rows.
  const QModelIndex root = proxy->mapFromSource(files->index(folder));
  QStringList names;
  for (int row = 0; row < proxy->rowCount(root); ++row) {
    names << proxy->index(row, 0, root).data().toString();
  }
  // The names are sorted so that the comparison does not depend on the model's order.
  names.sort();
  return names;
}

}  // namespace

class AnnotationFileDialogTest : public QObject {
  Q_OBJECT

 private slots:
  void listsTheUsersTextFiles_data() {
    QTest::addColumn<QString>("filter");
    QTest::addColumn<QStringList>("listed");
    // Hidden under both filters: names that run "Interpreted" straight into the rest, and the two
    // Last*.txt records. "Interpreted plans.txt" has a space, so it stays. The folder "sub" is
    // listed under both filters.
    const QStringList text = {kLongName,
                              "Data.tsv",
                              "Interpreted plans.txt",  // no plans.txt: the user's own
                              "Notes.txt",
                              "Testing.txt",
                              "sub"};
    QTest::newRow("text files") << "Text files (*.txt *.tsv)" << text;
    QTest::newRow("all files") << "All files (*)"
                               << (QStringList(text) << "Other.doc"
                                                     << "tessary");
  }
  void listsTheUsersTextFiles() {
    QFETCH(QString, filter);
    QFETCH(QStringList, listed);
    listed.sort();
    TempFolder folder;
    for (const char* name :
         {"Notes.txt", "InterpretedNotes.txt", "Data.tsv", "InterpretedData.tsv", "Testing.txt",
          "InterpretedGrammar.txt", "Interpreted plans.txt", "LastFileOpened.txt",
          "LastLearnerFolder.txt", "Other.doc", "tessary", "sub/Inner.txt"}) {
      folder.Write(name, "Name\r\n");
    }
    folder.Write(kLongName.toStdString(), "Name\r\n");
    // "tessary" is made executable; it still shows only under the all-files filter.
    std::filesystem::permissions(folder / "tessary", std::filesystem::perms(0755));
    const QString path = QString::fromStdString(folder.Path());
    std::unique_ptr<QFileDialog> dialog =
        MakeAnnotationFileDialog(nullptr, "Annotation file", path);
    QCOMPARE(dialog->nameFilters(), (QStringList{"Text files (*.txt *.tsv)", "All files (*)"}));
    dialog->selectNameFilter(filter);
    dialog->show();
    // QTRY_COMPARE waits, because QFileSystemModel fills its rows in asynchronously.
    QTRY_COMPARE(Listed(*dialog, path), listed);

    auto* view = dialog->findChild<QTreeView*>("treeView");
    QVERIFY(view != nullptr);
    // The column must be wider than the long name's rendered advance in the view's own font.
    QTRY_VERIFY2(view->columnWidth(0) > view->fontMetrics().horizontalAdvance(kLongName),
                 qPrintable(QString::number(view->columnWidth(0))));
    dialog->reject();
  }
};

QTEST_MAIN(AnnotationFileDialogTest)
#include "AnnotationFileDialogTest.moc"
