// The window's message boxes, behind an interface that a test can answer:
// modal, titled "Tessary", their text shown as it stands. A text holds the
// user's names, which may hold '<' or '&', and must never be read as rich
// text.
#pragma once

#include <QMessageBox>
#include <QString>

class QWidget;

class MessageBoxes {
 public:
  virtual ~MessageBoxes() = default;

  // Shows text, as it stands, with icon (the standard one for a question, a
  // warning or a failure) and buttons over parent until the user answers,
  // and returns the answer. A non-empty applyText adds an Apply button with
  // that caption.
  virtual QMessageBox::StandardButton Ask(QWidget* parent, QMessageBox::Icon icon,
                                          const QString& text, QMessageBox::StandardButtons buttons,
                                          QMessageBox::StandardButton defaultButton,
                                          const QString& applyText) = 0;
};

// Real boxes: plain text only, and input queued while the program was busy
// is discarded first, so that no press meant for the window answers them.
class PlainMessageBoxes : public MessageBoxes {
 public:
  QMessageBox::StandardButton Ask(QWidget* parent, QMessageBox::Icon icon, const QString& text,
                                  QMessageBox::StandardButtons buttons,
                                  QMessageBox::StandardButton defaultButton,
                                  const QString& applyText) override;
};
