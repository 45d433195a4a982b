#include "PathBox.h"

#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFile>
#include <QMimeData>
#include <QPainter>
#include <QUrl>
#include <QValidator>
#include <limits>

#include "ShownText.h"
#include "io/Paths.h"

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

#include "FocusRing.h"

PathBox::PathBox(const QString& text, Takes takes, QWidget* parent)
    : QLineEdit(text, parent), takes_(takes) {
  // QLineEdit keeps 32,767 characters and drops the rest without a word,
  // which would cut a long list of learner folders; a box takes all it is given.
  setMaxLength(std::numeric_limits<int>::max());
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

void PathBox::paintEvent(QPaintEvent* event) {
  QLineEdit::paintEvent(event);
  QPainter painter(this);
  DrawFocusRing(painter, *this);
}

std::optional<QStringList> PathBox::DroppedPaths(const QMimeData* mime) const {
  const QList<QUrl> urls = mime->urls();
  // Several folders are several learner runs; a file box takes one file.
  if (urls.isEmpty() || (urls.size() > 1 && takes_ != Takes::Folder)) return std::nullopt;
  QStringList paths;
  for (const QUrl& url : urls) {
    if (!url.isLocalFile()) return std::nullopt;
    const QString path = url.toLocalFile();
    const std::string bytes = QFile::encodeName(path).toStdString();
    if (takes_ == Takes::Folder ? !tessary::IsFolder(bytes) : !tessary::IsFile(bytes)) {
      return std::nullopt;
    }
    paths.append(path);
  }
  return paths;
}

// A drag that carries URLs comes from a file manager: the box takes its one
// local path or refuses it, and never lets QLineEdit insert the URL as text.
void PathBox::AnswerFileManagerDrag(QDragMoveEvent* event) const {
  if (DroppedPaths(event->mimeData())) {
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
  const std::optional<QStringList> paths = DroppedPaths(event->mimeData());
  if (!paths) return event->ignore();
  event->acceptProposedAction();
  if (paths->size() == 1) {
    emit pathDropped(paths->first());
  } else {
    emit pathsDropped(*paths);
  }
}
