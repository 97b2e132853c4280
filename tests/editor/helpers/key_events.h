#pragma once
// Key events as the platform delivers them, with the native scan code (Linux input code + 8)
// that the key dialogs read.

#include <QApplication>
#include <QKeyEvent>
#include <QWidget>

#include <gtest/gtest.h>

#include <cstdint>

// Sends a key event to the widget that has the focus.
inline void SendKey(QEvent::Type type, int key, std::uint32_t native,
                    Qt::KeyboardModifiers modifiers = Qt::NoModifier, bool autoRepeat = false)
{
    QWidget* target = QApplication::focusWidget();
    ASSERT_NE(target, nullptr);
    QKeyEvent event(type, key, modifiers, native, 0, 0, QString(), autoRepeat);
    QApplication::sendEvent(target, &event);
}
