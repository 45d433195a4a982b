// A text box that takes a file or folder dropped from a file manager as its
// local path, never as the URL the drag carries. Text dragged in or pasted
// is taken as QLineEdit takes it, less any CR or LF: the box shows one line,
// so it never holds a line break that it does not show. It holds text of
// any length, however many folders it lists. A name that the
// program read (rather than the user typed) is kept as its bytes. It shows
// the keyboard focus with a ring.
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
  // Several local folders were dropped at once on a box that takes folders;
  // their paths are localPaths, in the drag's order.
  void pathsDropped(const QStringList& localPaths);

 protected:
  // Draws the focus ring over what the text box draws.
  void paintEvent(QPaintEvent* event) override;
  void dragEnterEvent(QDragEnterEvent* event) override;
  void dragMoveEvent(QDragMoveEvent* event) override;
  void dropEvent(QDropEvent* event) override;

 private:
  // The local paths of what mime carries, if it is one folder or file as
  // the box takes, or several folders for a box that takes folders.
  std::optional<QStringList> DroppedPaths(const QMimeData* mime) const;
  void AnswerFileManagerDrag(QDragMoveEvent* event) const;

  Takes takes_;
  std::optional<std::string> bytes_;  // from SetBytes
  QString shownBytes_;                // the text that showed them
};
