#include "controls/hex_edit.h"

#include "controls/qt_text.h"

#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QPalette>

#include <cstdint>
#include <limits>

namespace {

// Characters that the decision or the field treats apart.
constexpr char16_t CharSelectAll = 1;   // Ctrl+A
constexpr char16_t CharCopy = 3;        // Ctrl+C
constexpr char16_t CharBackspace = 8;
constexpr char16_t CharTab = 9;
constexpr char16_t CharEnter = 13;
constexpr char16_t CharPaste = 22;      // Ctrl+V
constexpr char16_t CharCut = 24;        // Ctrl+X
constexpr char16_t CharUndo = 26;       // Ctrl+Z
constexpr char16_t CharDelete = 127;
// Passes the filter whatever the allowed set holds ("à").
constexpr char16_t CharAGrave = 224;

bool IsPrintable(QStringView text)
{
    for (QChar c : text) {
        if (c.unicode() < 0x20 || c.unicode() == CharDelete)
            return false;
    }
    return !text.isEmpty();
}

// White space as the C library's isspace sees it in the "C" locale.
bool IsCSpace(QChar c)
{
    return c == u' ' || (c.unicode() >= u'\t' && c.unicode() <= u'\r');
}

// The characters that a key event types, as a PC keyboard types them (Ctrl with a letter types
// the control character 1 to 26, Ctrl+Backspace 127, Backspace 8, Tab 9, Enter 13); empty for a
// key that types none.
QString TypedCharacters(const QKeyEvent& event)
{
    const Qt::KeyboardModifiers modifiers = event.modifiers();
    // Alt and the logo key make shortcuts and menu choices, never characters in a field.
    if (modifiers & (Qt::AltModifier | Qt::MetaModifier))
        return {};
    const int key = event.key();
    if (modifiers & Qt::ControlModifier) {
        if (key >= Qt::Key_A && key <= Qt::Key_Z)
            return QString(QChar(char16_t(key - Qt::Key_A + 1)));
        // Ctrl+Backspace types DEL, not the toolkit's deletion of a word.
        if (key == Qt::Key_Backspace)
            return QString(QChar(CharDelete));
        return {};
    }
    switch (key) {
    case Qt::Key_Backspace:
        return QString(QChar(CharBackspace));
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
        return QString(QChar(CharTab));
    case Qt::Key_Return:
    case Qt::Key_Enter:
        return QString(QChar(CharEnter));
    default:
        break;
    }
    // The toolkit gives some editing keys a text of their own (Delete gives 127): they type none.
    const QString text = event.text();
    return IsPrintable(text) ? text : QString();
}

}  // namespace

CHexEdit::CHexEdit(QWidget* parent)
    : QLineEdit(parent)
{
    CtlColor();
}

void CHexEdit::SetAllowedChars(const QString& chars)
{
    AllowedChars = chars;
}

int CHexEdit::GetValue() const
{
    const QString value = text();
    qsizetype i = 0;
    while (i < value.size() && IsCSpace(value[i]))
        ++i;
    bool negative = false;
    if (i < value.size() && (value[i] == u'+' || value[i] == u'-')) {
        negative = value[i] == u'-';
        ++i;
    }
    // Counted in 64 bits and stopped once past the 32-bit range, which is then the limit.
    constexpr std::int64_t Limit = std::int64_t(std::numeric_limits<int>::max()) + 1;
    std::int64_t number = 0;
    for (; i < value.size() && value[i] >= u'0' && value[i] <= u'9'; ++i) {
        if (number <= Limit)
            number = number * 10 + (value[i].unicode() - u'0');
    }
    if (negative)
        number = -number;
    if (number > std::numeric_limits<int>::max())
        return std::numeric_limits<int>::max();
    if (number < std::numeric_limits<int>::min())
        return std::numeric_limits<int>::min();
    return int(number);
}

bool CHexEdit::OnChar(char16_t character) const
{
    if (FilterEnabled != 1)
        return true;
    const int start = hasSelectedText() ? selectionStart() : cursorPosition();
    const qsizetype length = text().size();
    // At the limit only backspace gets through, and typing before the first character.
    if (length >= MaxLength && character != CharBackspace && start != 0)
        return false;
    if (AllowedChars.isEmpty())
        return false;
    switch (character) {
    case CharCopy:
    case CharBackspace:
    case CharPaste:
    case CharCut:
    case CharAGrave:
        return true;
    default:
        return AllowedChars.contains(QChar(character), Qt::CaseSensitive);
    }
}

void CHexEdit::Default(char16_t character)
{
    switch (character) {
    case CharSelectAll:
        selectAll();
        break;
    case CharCopy:
        copy();
        break;
    case CharBackspace:
        backspace();
        break;
    case CharPaste:
        paste();
        break;
    case CharCut:
        cut();
        break;
    case CharUndo:
        undo();
        break;
    default:
        // Any other control character (Tab, Enter) has no function in a single-line field.
        if (character >= 0x20 && character != CharDelete)
            insert(QString(QChar(character)));
        break;
    }
}

void CHexEdit::CtlColor()
{
    QPalette colours = palette();
    for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
        colours.setBrush(group, QPalette::Base, BackgroundBrush);
        colours.setColor(group, QPalette::Text, TextColour);
    }
    setPalette(colours);
}

void CHexEdit::keyPressEvent(QKeyEvent* event)
{
    const QString characters = TypedCharacters(*event);
    if (characters.isEmpty()) {
        // The key's editing function, without the text the toolkit may have given it.
        QKeyEvent bare(event->type(), event->key(), event->modifiers(), event->nativeScanCode(),
                       event->nativeVirtualKey(), event->nativeModifiers(), QString(),
                       event->isAutoRepeat(), quint16(event->count()), event->device());
        QLineEdit::keyPressEvent(&bare);
        event->setAccepted(bare.isAccepted());
        return;
    }
    for (QChar character : characters) {
        if (OnChar(character.unicode()))
            Default(character.unicode());
    }
    event->accept();
}

void CHexEdit::inputMethodEvent(QInputMethodEvent* event)
{
    if (FilterEnabled != 1) {
        QLineEdit::inputMethodEvent(event);
        return;
    }
    // What an input method commits is typed, one character after the other; what it only
    // proposes is not shown, since it may not pass.
    for (QChar character : event->commitString()) {
        if (OnChar(character.unicode()))
            Default(character.unicode());
    }
    event->accept();
}

QWidget* CreateHexEditControl(const DialogControl& control, QWidget* parent)
{
    if (control.Kind != ControlKind::Edit)
        return nullptr;
    auto* edit = new CHexEdit(parent);
    edit->setText(TextOf(control.Text));
    return edit;
}
