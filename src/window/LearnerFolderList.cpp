/*
 * Joins chosen or dropped folders into the first box's one line.
 */
#include "LearnerFolderList.h"

#include "run/LearnerFolderBox.h"

QString LearnerFolderText(const QStringList& folders) {
  return folders.join(QString::fromLatin1(tessary::kLearnerFolderSeparator));
}
