#pragma once
// Enter confirms a dialog only when no modifier is held: Return alone, or the keypad's Enter,
// which comes with the keypad modifier.

#include <QKeyEvent>

inline bool IsPlainEnter(const QKeyEvent& event)
{
    const Qt::KeyboardModifiers modifiers = event.modifiers();
    return (event.key() == Qt::Key_Return && modifiers == Qt::NoModifier)
           || (event.key() == Qt::Key_Enter && (modifiers & ~Qt::KeypadModifier) == Qt::NoModifier);
}
