#pragma once
// The single-line field of the two settings pages: drops typed characters outside its allowed
// set, stops typing at a maximum length, paints black on white and reads its text as a number.
//
// Only typed characters are filtered. Text set by the program or pasted is taken unchanged, so
// the field has neither a validator nor a QLineEdit maximum length. A key that types a character
// on a PC keyboard reaches the decision as that character, the control characters of Ctrl with a
// letter (Ctrl+C is 3, Ctrl+V 22) included; keys that type none (Delete, the arrows, Home, End,
// Shift+Insert) keep their editing function.

#include "resources/dialogs/dialog_template.h"

#include <QBrush>
#include <QColor>
#include <QLineEdit>

#include <cstdint>

class QInputMethodEvent;
class QKeyEvent;

class CHexEdit : public QLineEdit {
    Q_OBJECT

public:
    explicit CHexEdit(QWidget* parent = nullptr);

    std::uint8_t FilterEnabled = 0;  // 1: the filter is on; any other value lets every character through
    std::int16_t MaxLength = 2;      // typing stops once the text has this many characters

    void SetAllowedChars(const QString& chars);
    // The text as a decimal number, read as the C library's string-to-integer conversion reads
    // it and clamped to the limits of a 32-bit integer; 0 when it starts with no number.
    int GetValue() const;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void inputMethodEvent(QInputMethodEvent* event) override;

private:
    QString AllowedChars;  // the characters that may be typed
    const QColor BackgroundColour = Qt::white;
    const QColor TextColour = Qt::black;
    const QBrush BackgroundBrush{BackgroundColour};

    // Whether the typed character passes on to the field.
    bool OnChar(char16_t character) const;
    // What the field does with a character that passed: inserts it, or carries out the function
    // of a control character.
    void Default(char16_t character);
    // Black text on white, whatever the style and the application's palette say.
    void CtlColor();
};

// Control factory for the dialog builder: every edit of a template becomes a CHexEdit.
QWidget* CreateHexEditControl(const DialogControl& control, QWidget* parent);
