// The desktop's folder and file choosers, behind an interface that a test can answer.
#pragma once

#include <QString>
#include <QStringList>

class QWidget;

class PathChooser {
 public:
  virtual ~PathChooser() = default;

  // The local path of the folder the user picks, starting in start; empty when cancelled.
  virtual QString ChooseFolder(QWidget* parent, const QString& title, const QString& start) = 0;
  // The local paths of the folders the user picks at once, starting in
  // start; empty when cancelled. Unless overridden, the one ChooseFolder picks.
  virtual QStringList ChooseFolders(QWidget* parent, const QString& title, const QString& start);

  // The local path of the file the user picks, starting in start; empty when cancelled.
  virtual QString ChooseFile(QWidget* parent, const QString& title, const QString& start) = 0;

  // The local path of the annotation file the user picks, starting in
  // folder, where only text files of the user's own are offered; empty when cancelled.
  virtual QString ChooseAnnotationFile(QWidget* parent, const QString& title,
                                       const QString& folder) = 0;
};

// The choosers of the desktop the window runs on.
class DesktopPathChooser : public PathChooser {
 public:
  QString ChooseFolder(QWidget* parent, const QString& title, const QString& start) override;
  // A folder chooser in which several folders may be selected together.
  QStringList ChooseFolders(QWidget* parent, const QString& title, const QString& start) override;
  QString ChooseFile(QWidget* parent, const QString& title, const QString& start) override;
  QString ChooseAnnotationFile(QWidget* parent, const QString& title,
                               const QString& folder) override;
};
