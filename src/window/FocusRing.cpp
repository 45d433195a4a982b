#include "FocusRing.h"

#include <QPainter>
#include <QPen>
#include <QWidget>

void DrawFocusRing(QPainter& painter, const QWidget& widget) {
  if (!widget.hasFocus()) return;
  constexpr int kWidth = 2;
  painter.save();
  painter.setPen(QPen(widget.palette().color(QPalette::Active, QPalette::Highlight), kWidth));
  painter.setBrush(Qt::NoBrush);
  // A pen straddles its line: inset by half its width, all of it lies inside.
  painter.drawRect(
      QRectF(widget.rect()).adjusted(kWidth / 2.0, kWidth / 2.0, -kWidth / 2.0, -kWidth / 2.0));
  painter.restore();
}
