#include "WrappingButton.h"

#include <QKeyEvent>
#include <QStyleOptionButton>
#include <QStylePainter>
#include <QTextLayout>
#include <QTextOption>
#include <algorithm>
#include <cmath>

#include "FocusRing.h"

namespace {

// The caption as the toolkit shows it: "&&" is one '&', and a single '&'
// only marks the shortcut letter after it.
QString Shown(const QString& caption) {
  QString shown;
  for (qsizetype i = 0; i < caption.size(); ++i) {
    if (caption[i] == '&' && ++i == caption.size()) break;
    shown += caption[i];
  }
  return shown;
}

// Lines break between words, and within a word, such as a long path, that
// is wider than the button.
QTextOption Wrapping() {
  QTextOption wrap(Qt::AlignCenter);
  wrap.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
  return wrap;
}

// The vertical space kept free above and below the caption.
constexpr int kTextPadding = 2;

}  // namespace

WrappingButton::WrappingButton(const QString& text, int minimumHeight, QWidget* parent)
    : QPushButton(text, parent), minimumHeight_(minimumHeight) {
  QSizePolicy policy(QSizePolicy::Expanding, QSizePolicy::Preferred);
  policy.setHeightForWidth(true);
  setSizePolicy(policy);
}

int WrappingButton::Margin() const {
  QStyleOptionButton option;
  initStyleOption(&option);
  return style()->pixelMetric(QStyle::PM_ButtonMargin, &option, this);
}

int WrappingButton::heightForWidth(int width) const {
  // Laid out as paintEvent draws it.
  QTextLayout layout(Shown(text()), font(), this);
  layout.setTextOption(Wrapping());
  const qreal lineWidth = std::max(1, width - 2 * Margin());
  qreal height = 0;
  layout.beginLayout();
  for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
    line.setLineWidth(lineWidth);
    height += line.height();
  }
  layout.endLayout();
  return std::max(minimumHeight_, static_cast<int>(std::ceil(height)) + 2 * kTextPadding + 2);
}

QSize WrappingButton::sizeHint() const {
  // As wide as a button whose caption is one short word: a long caption wraps
  // rather than widening the window.
  const int width = fontMetrics().horizontalAdvance(QString(24, 'x'));
  return QSize(width, heightForWidth(width));
}

QSize WrappingButton::minimumSizeHint() const {
  return QSize(fontMetrics().horizontalAdvance(QString(8, 'x')), minimumHeight_);
}

void WrappingButton::paintEvent(QPaintEvent*) {
  QStylePainter painter(this);
  QStyleOptionButton option;
  initStyleOption(&option);
  option.text.clear();  // the style draws the bevel and focus frame; the text is drawn below
  painter.drawControl(QStyle::CE_PushButton, option);

  const int margin = Margin();
  painter.setPen(
      palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled, QPalette::ButtonText));
  painter.drawText(QRectF(rect().adjusted(margin, kTextPadding, -margin, -kTextPadding)),
                   Shown(text()), Wrapping());
  DrawFocusRing(painter, *this);
}

void WrappingButton::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
    click();
    return;
  }
  QPushButton::keyPressEvent(event);
}
