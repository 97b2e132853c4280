#pragma once
// Key events as the platform delivers them, with the native scan code (Linux input code + 8)
// that the key dialogs read.

#include <QApplication>
#include <QKeyEvent>
#include <QWidget>

#include <gtest/gtest.h>

#include <cstdint>

struct KeyPress {
    const char* Name;
    Qt::Key Key;
    std::uint32_t Native;  // Linux input code + 8
    Qt::KeyboardModifiers Modifiers;
};

// The presses on which a Qt drop-down list opens itself while it has the focus: Space and
// Select press it like a button, F4 and Alt+Down drop it.
inline const KeyPress ListOpeningPresses[] = {
    {"Space", Qt::Key_Space, 65, Qt::NoModifier},
    {"F4", Qt::Key_F4, 70, Qt::NoModifier},
    {"Alt+Down", Qt::Key_Down, 116, Qt::AltModifier},
    {"Select", Qt::Key_Select, 361, Qt::NoModifier},
};

// Sends a key event to the widget that has the focus.
inline void SendKey(QEvent::Type type, int key, std::uint32_t native,
                    Qt::KeyboardModifiers modifiers = Qt::NoModifier, bool autoRepeat = false)
{
    QWidget* target = QApplication::focusWidget();
    ASSERT_NE(target, nullptr);
    QKeyEvent event(type, key, modifiers, native, 0, 0, QString(), autoRepeat);
    QApplication::sendEvent(target, &event);
}
