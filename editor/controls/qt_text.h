#pragma once
// The tables below the editor hold their texts as UTF-16; the widgets take QString.

#include <QString>

#include <cstdint>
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

// A byte as two upper-case hexadecimal digits ("0A"), as the Keytable file, the custom bytes and
// the device information write it.
inline QString HexByte(std::uint8_t byte)
{
    static constexpr char16_t Digits[] = u"0123456789ABCDEF";
    const QChar digits[] = {QChar(Digits[byte >> 4]), QChar(Digits[byte & 0x0F])};
    return QString(digits, 2);
}
