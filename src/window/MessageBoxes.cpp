#include "MessageBoxes.h"

#include "PlainMessageBox.h"

QMessageBox::StandardButton PlainMessageBoxes::Ask(QWidget* parent, const QString& text,
                                                   QMessageBox::StandardButtons buttons,
                                                   QMessageBox::StandardButton defaultButton,
                                                   const QString& applyText) {
  return AskInPlainBox(parent, text, buttons, defaultButton, applyText);
}
