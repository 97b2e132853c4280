#pragma once
// Controls of a dialog or page are found by their control id, which the dialog builder stores in
// the dynamic property "controlId" (int) of every widget it creates.

class QWidget;

inline constexpr char CONTROL_ID_PROPERTY[] = "controlId";

// The control id that the builder gave widget; IDC_STATIC for a widget it did not make.
int ControlIdOf(const QWidget* widget);

// The control of window with control id id: the nearest one below window (its own children before
// their children), not looking into other windows such as an open dialog; nullptr when none.
QWidget* FindControl(QWidget* window, int id);
