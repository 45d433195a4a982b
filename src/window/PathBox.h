// A text box that takes a file or folder dropped from a file manager as its
// local path, never as the URL the drag carries. Text dragged in or pasted
// is taken as QLineEdit takes it, less any CR or LF: the box shows one line,
// so it never holds a line break that it does not show. A name that the
// program read (rather than the user typed) is kept as its bytes.
#pragma once

#include <QLineEdit>
#include <optional>
#include <string>

class QMimeData;

class PathBox : public QLineEdit {
  Q_OBJECT

 public:
  enum class Takes { Folder, File };

  PathBox(const QString& text, Takes takes, QWidget* parent = nullptr);

  // Shows bytes, which need not be UTF-8, with a stand-in for each byte or
  // line break that cannot be shown; Bytes() gives them back unchanged for
  // as long as the text is not edited.
  void SetBytes(const std::string& bytes);

  // The bytes given to SetBytes while the box still shows them; otherwise
  // the text in the locale's encoding.
  std::string Bytes() const;

 signals:
  // One local folder or file, as the box takes, was dropped on the box; its
  // path is localPath. The box's text is left to the receiver.
  void pathDropped(const QString& localPath);

 protected:
  void dragEnterEvent(QDragEnterEvent* event) override;
  void dragMoveEvent(QDragMoveEvent* event) override;
  void dropEvent(QDropEvent* event) override;

 private:
  // The local path of what mime carries, if it is one folder or file as the box takes.
  std::optional<QString> DroppedPath(const QMimeData* mime) const;
  void AnswerFileManagerDrag(QDragMoveEvent* event) const;

  Takes takes_;
  std::optional<std::string> bytes_;  // from SetBytes
  QString shownBytes_;                // the text that showed them
};
