#pragma once
// What the language lookup needs of the window that keeps the user's language: its code. The main
// frame implements it, so the lookup reads the frame's language without knowing the frame.

#include <QMainWindow>
#include <QString>
#include <QWidget>

class LanguageHolder {
public:
    virtual ~LanguageHolder() = default;
    virtual QString HeldLanguageCode() const = 0;
};

// The nearest main window above widget (widget itself not counted); nullptr when there is none.
inline QMainWindow* NearestMainWindow(const QWidget* widget)
{
    for (QWidget* ancestor = widget ? widget->parentWidget() : nullptr; ancestor;
         ancestor = ancestor->parentWidget()) {
        if (auto* window = qobject_cast<QMainWindow*>(ancestor))
            return window;
    }
    return nullptr;
}
