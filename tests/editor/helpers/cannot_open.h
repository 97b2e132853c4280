#pragma once
// The text of the warning of a file that cannot be opened, as the command line and the open
// command show it: the path named, then the reason on a line of its own, in German or English.

#include "language/language.h"

#include <QString>

inline QString CannotOpenText(const QString& path, const char* reason, const QString& code = LANGUAGE_GERMAN)
{
    const char* text = code == LANGUAGE_ENGLISH ? "\"%1\" cannot be opened." : "\"%1\" kann nicht geöffnet werden.";
    return QString::fromUtf8(text).arg(path) + u'\n' + QString::fromUtf8(reason);
}
