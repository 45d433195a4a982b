// Several learner folders in the one line of the first box, shown as the
// core's LearnerFolderBox shows them.
#pragma once

#include <QString>
#include <QStringList>

// The text that shows folders in the box: each as it is, separated by
// kLearnerFolderSeparator.
QString LearnerFolderText(const QStringList& folders);
