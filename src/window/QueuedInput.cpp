#include "QueuedInput.h"

#include <QCoreApplication>
#include <QEvent>

namespace {

class InputEater : public QObject {
 protected:
  bool eventFilter(QObject*, QEvent* event) override {
    switch (event->type()) {
      case QEvent::KeyPress:
      case QEvent::KeyRelease:
      case QEvent::ShortcutOverride:
      case QEvent::Shortcut:
      case QEvent::MouseButtonPress:
      case QEvent::MouseButtonRelease:
      case QEvent::MouseButtonDblClick:
      case QEvent::Wheel:
      case QEvent::ContextMenu:
      case QEvent::TouchBegin:
      case QEvent::TouchUpdate:
      case QEvent::TouchEnd:
      case QEvent::TabletPress:
      case QEvent::TabletRelease:
      case QEvent::InputMethod:
        return true;
      default:
        return false;
    }
  }
};

}  // namespace

void DiscardQueuedInput() {
  InputEater eater;
  QCoreApplication::instance()->installEventFilter(&eater);
  // Delivers what the window system and the program have queued until now;
  // the filter stops the input among it on its way to any widget.
  QCoreApplication::processEvents();
  QCoreApplication::instance()->removeEventFilter(&eater);
}
