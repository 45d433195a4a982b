#include "PathBox.h"

#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileInfo>
#include <QMimeData>
#include <QUrl>
#include <QValidator>

#include "ShownText.h"

namespace {

// Takes out every CR and LF, wherever the text came from (a paste, a text
// drop, the selection's middle click), keeping the cursor where it was among
// the characters that stay. QLineEdit applies what a validator changes.
class OneLine : public QValidator {
 public:
  using QValidator::QValidator;
  State validate(QString& input, int& pos) const override {
    qsizetype kept = 0;
    for (qsizetype i = 0; i < input.size(); ++i) {
      if (input[i] == '\r' || input[i] == '\n') {
        if (i < pos) --pos;
        continue;
      }
      input[kept++] = input[i];
    }
    input.truncate(kept);
    return Acceptable;
  }
};

}  // namespace

PathBox::PathBox(const QString& text, Takes takes, QWidget* parent)
    : QLineEdit(text, parent), takes_(takes) {
  setValidator(new OneLine(this));
}

void PathBox::SetBytes(const std::string& bytes) {
  QString shown = ShownText(bytes);
  shown.replace('\r', QChar::ReplacementCharacter).replace('\n', QChar::ReplacementCharacter);
  setText(shown);
  bytes_ = bytes;
  shownBytes_ = text();
}

std::string PathBox::Bytes() const {
  if (bytes_ && text() == shownBytes_) return *bytes_;
  return TypedBytes(text());
}

std::optional<QString> PathBox::DroppedPath(const QMimeData* mime) const {
  const QList<QUrl> urls = mime->urls();
  if (urls.size() != 1 || !urls.first().isLocalFile()) return std::nullopt;
  const QString path = urls.first().toLocalFile();
  const QFileInfo info(path);
  if (takes_ == Takes::Folder ? !info.isDir() : !info.isFile()) return std::nullopt;
  return path;
}

// A drag that carries URLs comes from a file manager: the box takes its one
// local path or refuses it, and never lets QLineEdit insert the URL as text.
void PathBox::AnswerFileManagerDrag(QDragMoveEvent* event) const {
  if (DroppedPath(event->mimeData())) {
    event->acceptProposedAction();
  } else {
    event->ignore();
  }
}

void PathBox::dragEnterEvent(QDragEnterEvent* event) {
  if (event->mimeData()->hasUrls()) return AnswerFileManagerDrag(event);
  QLineEdit::dragEnterEvent(event);
}

void PathBox::dragMoveEvent(QDragMoveEvent* event) {
  if (event->mimeData()->hasUrls()) return AnswerFileManagerDrag(event);
  QLineEdit::dragMoveEvent(event);
}

void PathBox::dropEvent(QDropEvent* event) {
  if (!event->mimeData()->hasUrls()) return QLineEdit::dropEvent(event);
  const std::optional<QString> path = DroppedPath(event->mimeData());
  if (!path) return event->ignore();
  event->acceptProposedAction();
  emit pathDropped(*path);
}
