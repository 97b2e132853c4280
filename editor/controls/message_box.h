#pragma once
// The editor's message boxes: a text, a caption, the buttons and the icon, modal over the owner's
// window (or over the whole program without one), all shown by id (ShowMessageById).

#include <QMessageBox>
#include <QString>

#include <functional>
#include <optional>

// The text of a string id in the language that a message speaks. The language lookup gives it
// (language/ lies above this folder, so the caller hands it in).
using TextOfId = std::function<QString(unsigned id)>;

// A message of the program, by the string ids of its text and caption.
struct MessageById {
    unsigned TextId = 0;
    unsigned CaptionId = 0;
    QMessageBox::StandardButtons Buttons = QMessageBox::Ok;
    QMessageBox::Icon Icon = QMessageBox::NoIcon;
    std::optional<QString> Argument = std::nullopt;  // takes the place of the text's %1
    QString Suffix = {};                             // follows the text
};

// Every message that the editor shows by id: its texts as textOf gives them, modal over owner.
// Returns the button that closed the box.
QMessageBox::StandardButton ShowMessageById(QWidget* owner, const MessageById& message, const TextOfId& textOf);
