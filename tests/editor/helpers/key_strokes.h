#pragma once
// Key strokes as the system delivers them to a focused field: a press (after the shortcut check)
// and a release, with the key, its modifiers and the text the system gives the key.
//
//   TypeKeys(edit, {Char(u'5'), Ctrl('V'), Key(Qt::Key_Delete, u"\x7f")});
//   TypeText(edit, u"1a2");

#include <QString>
#include <QTest>
#include <QWidget>

#include <initializer_list>
#include <vector>

struct KeyStroke {
    Qt::Key Code;
    Qt::KeyboardModifiers Modifiers;
    QString Text;
};

// The key that types the Latin-1 character c on its own.
inline KeyStroke Char(char16_t c)
{
    return {Qt::Key(QChar(c).toUpper().unicode()), Qt::NoModifier, QString(QChar(c))};
}

// Ctrl with a letter; the text is the control character, as the system gives it.
inline KeyStroke Ctrl(char letter)
{
    return {Qt::Key(Qt::Key_A + (letter - 'A')), Qt::ControlModifier, QString(QChar(char16_t(letter - 'A' + 1)))};
}

inline KeyStroke Key(Qt::Key code, const QString& text = {}, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    return {code, modifiers, text};
}

inline void TypeKeys(QWidget* widget, const std::vector<KeyStroke>& strokes)
{
    for (const KeyStroke& stroke : strokes) {
        QTest::sendKeyEvent(QTest::Press, widget, stroke.Code, stroke.Text, stroke.Modifiers);
        QTest::sendKeyEvent(QTest::Release, widget, stroke.Code, stroke.Text, stroke.Modifiers);
    }
}

inline void TypeText(QWidget* widget, QStringView text)
{
    std::vector<KeyStroke> strokes;
    for (QChar c : text)
        strokes.push_back(Char(c.unicode()));
    TypeKeys(widget, strokes);
}
