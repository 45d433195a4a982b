/*
 * Builds a window-modal box with no icon, titled "Tessary" as translated in the Form1 context,
 * shows its text as plain text, and returns the standard button that exec reports.
 */
#include "PlainMessageBox.h"

#include <QCoreApplication>

#include "QueuedInput.h"

QMessageBox::StandardButton AskInPlainBox(QWidget* parent, const QString& text,
                                          QMessageBox::StandardButtons buttons,
                                          QMessageBox::StandardButton defaultButton) {
  QMessageBox box(QMessageBox::NoIcon, QCoreApplication::translate("Form1", "Tessary"), text,
                  buttons, parent);
  box.setTextFormat(Qt::PlainText);
  box.setDefaultButton(defaultButton);
  box.setWindowModality(Qt::WindowModal);
  DiscardQueuedInput();
  return static_cast<QMessageBox::StandardButton>(box.exec());
}
