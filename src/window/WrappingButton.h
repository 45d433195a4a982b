// A push button whose caption wraps over as many lines as its height holds
// (QPushButton itself draws one line only), and which Enter presses as well
// as Space, outside a dialog too. It shows the keyboard focus with a ring.
#pragma once

#include <QPushButton>

class WrappingButton : public QPushButton {
  Q_OBJECT

 public:
  explicit WrappingButton(const QString& text, QWidget* parent = nullptr);

 protected:
  void paintEvent(QPaintEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
};
