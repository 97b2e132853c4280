#pragma once
// The tables below the editor hold their texts as UTF-16; the widgets take QString.

#include <QString>

#include <string_view>

inline QString TextOf(std::u16string_view text)
{
    return QString::fromUtf16(text.data(), qsizetype(text.size()));
}

// A button takes "&" as the mark of a shortcut letter; a caption built from key labels such as
// "Keypad &" and "Keypad &&" must show as it stands.
inline QString ButtonCaption(QString caption)
{
    return caption.replace(u'&', QStringLiteral("&&"));
}
