// The window's message boxes: modal, titled "Tessary", their text shown as
// it stands. A text holds the user's names, which may hold '<' or '&', and
// must never be read as rich text.
#pragma once

#include <QMessageBox>
#include <QString>

class QWidget;

// Shows text in a box with icon and buttons over parent until the user answers, and
// returns the answer. A non-empty applyText adds an Apply button with that
// caption. Input queued while the program was busy is discarded first, so
// that no press meant for the window answers the box.
QMessageBox::StandardButton AskInPlainBox(QWidget* parent, QMessageBox::Icon icon,
                                          const QString& text, QMessageBox::StandardButtons buttons,
                                          QMessageBox::StandardButton defaultButton,
                                          const QString& applyText = QString());
