#include "controls/message_box.h"

namespace {

QMessageBox::StandardButton ShowMessageBox(QWidget* owner, const QString& text, const QString& caption,
                                           QMessageBox::StandardButtons buttons, QMessageBox::Icon icon)
{
    QMessageBox box(icon, caption, text, buttons, owner);
    box.setTextFormat(Qt::PlainText);
    // With standard buttons, exec gives the one that closed the box (Escape: the escape button).
    return QMessageBox::StandardButton(box.exec());
}

}  // namespace

QMessageBox::StandardButton ShowMessageById(QWidget* owner, const MessageById& message, const TextOfId& textOf)
{
    QString text = textOf(message.TextId);
    if (message.Argument)
        text = text.arg(*message.Argument);
    return ShowMessageBox(owner, text + message.Suffix, textOf(message.CaptionId), message.Buttons, message.Icon);
}
