/*
 * Shows a real modal box and returns the button pressed.
 */
#include "MessageBoxes.h"

#include <QCoreApplication>
#include <QPushButton>

#include "QueuedInput.h"

QMessageBox::StandardButton PlainMessageBoxes::Ask(QWidget* parent, QMessageBox::Icon icon,
                                                   const QString& text,
                                                   QMessageBox::StandardButtons buttons,
                                                   QMessageBox::StandardButton defaultButton,
                                                   const QString& applyText) {
  QMessageBox box(icon, QCoreApplication::translate("Form1", "Tessary"), text, buttons, parent);
  box.setTextFormat(Qt::PlainText);
  // Apply carries the extra answer, under applyText's caption.
  if (!applyText.isEmpty()) box.addButton(QMessageBox::Apply)->setText(applyText);
  box.setDefaultButton(defaultButton);
  box.setWindowModality(Qt::WindowModal);
  // Dropped first, so no press made while busy answers this box.
  DiscardQueuedInput();
  // With standard buttons, exec returns the pressed one's value, such as Apply.
  return static_cast<QMessageBox::StandardButton>(box.exec());
}
