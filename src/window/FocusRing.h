// The ring that shows which control has the keyboard focus. The desktop's
// style draws none on a default push button and only a faint one on a text
// box, so every control the Tab key reaches draws this one itself.
#pragma once

class QPainter;
class QWidget;

// Draws the ring along the inside of widget's edge, in the highlight colour,
// when widget has the focus. Call it last in the widget's paintEvent.
void DrawFocusRing(QPainter& painter, const QWidget& widget);
