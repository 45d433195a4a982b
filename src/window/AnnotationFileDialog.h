// The chooser of an annotation file: the text files of the program folder,
// without Tessary's own outputs, its last-file record or temporary files, in
// columns wide enough for the names.
#pragma once

#include <QFileDialog>
#include <memory>

// A dialog that opens in folder and lists "Text files (*.txt *.tsv)" first and
// "All files" on request; neither lists an interpreted file whose annotation
// file lies beside it, the last-file record or a temporary file. It is Qt's
// own dialog rather than the desktop's, which could not leave those out.
std::unique_ptr<QFileDialog> MakeAnnotationFileDialog(QWidget* parent, const QString& title,
                                                      const QString& folder);
