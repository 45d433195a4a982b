// A push button whose caption wraps over as many lines as it needs (QPushButton
// itself draws one line only), growing taller in a layout to show them all,
// and which Enter presses as well as Space, outside a dialog too. It shows the
// keyboard focus with a ring.
#pragma once

#include <QPushButton>

class WrappingButton : public QPushButton {
  Q_OBJECT

 public:
  // minimumHeight: the least height the button takes, however short its caption.
  WrappingButton(const QString& text, int minimumHeight, QWidget* parent = nullptr);

  bool hasHeightForWidth() const override { return true; }
  // The height that shows the whole caption, wrapped within width; at least minimumHeight.
  int heightForWidth(int width) const override;
  QSize sizeHint() const override;
  QSize minimumSizeHint() const override;

 protected:
  void paintEvent(QPaintEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;

 private:
  int Margin() const;
  int minimumHeight_;
};
