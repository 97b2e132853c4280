#pragma once
// The editor's message boxes: a text, a caption, the buttons and the icon, modal over the owner's
// window (or over the whole program without one). Returns the button that closed the box.

#include <QMessageBox>

QMessageBox::StandardButton ShowMessageBox(QWidget* owner, const QString& text, const QString& caption,
                                           QMessageBox::StandardButtons buttons,
                                           QMessageBox::Icon icon = QMessageBox::NoIcon);
