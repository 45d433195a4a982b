#include "MessageBoxes.h"

#include "PlainMessageBox.h"

QMessageBox::StandardButton PlainMessageBoxes::Ask(QWidget* parent, QMessageBox::Icon icon,
                                                   const QString& text,
                                                   QMessageBox::StandardButtons buttons,
                                                   QMessageBox::StandardButton defaultButton,
                                                   const QString& applyText) {
  return AskInPlainBox(parent, icon, text, buttons, defaultButton, applyText);
}
