// A drop on a widget as a file manager makes it, for the window's tests.
#pragma once

#include <QApplication>
#include <QDropEvent>
#include <QMimeData>
#include <QWidget>

// Drags mime over box and drops it there; true when the box takes it.
inline bool Drop(QWidget* box, const QMimeData& mime) {
  const QPoint at(2, box->height() / 2);  // before any text, where a text drop inserts
  QDragEnterEvent enter(at, Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(box, &enter);
  if (!enter.isAccepted()) return false;
  QDragMoveEvent move(at, Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(box, &move);
  if (!move.isAccepted()) return false;
  QDropEvent drop(at, Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(box, &drop);
  return drop.isAccepted();
}
