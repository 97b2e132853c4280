/*
 * A QLineEdit whose value is its text.
 */
#include "hex_edit.h"

CHexEdit::CHexEdit(QWidget* parent)
    : QLineEdit(parent)
{
}

void CHexEdit::SetAllowedChars(const QString&)
{
}

int CHexEdit::GetValue() const
{
    // Parses base 10; empty or non-numeric text, "1A" say, gives 0.
    return text().toInt();
}
