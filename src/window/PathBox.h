// A text box that takes a file or folder dropped from a file manager as its
// local path, never as the URL the drag carries. Text dragged in is taken as
// QLineEdit takes it. It shows the keyboard focus with a ring.
#pragma once

#include <QLineEdit>
#include <optional>

class QMimeData;

class PathBox : public QLineEdit {
  Q_OBJECT

 public:
  enum class Takes { Folder, File };

  PathBox(const QString& text, Takes takes, QWidget* parent = nullptr);

 signals:
  // One local folder or file, as the box takes, was dropped on the box; its
  // path is localPath. The box's text is left to the receiver.
  void pathDropped(const QString& localPath);

 protected:
  // Draws the focus ring over what the text box draws.
  void paintEvent(QPaintEvent* event) override;
  void dragEnterEvent(QDragEnterEvent* event) override;
  void dragMoveEvent(QDragMoveEvent* event) override;
  void dropEvent(QDropEvent* event) override;

 private:
  // The local path of what mime carries, if it is one folder or file as the box takes.
  std::optional<QString> DroppedPath(const QMimeData* mime) const;
  void AnswerFileManagerDrag(QDragMoveEvent* event) const;

  Takes takes_;
};
