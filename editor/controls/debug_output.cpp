#include "controls/debug_output.h"

// Debug messages of this category stay off until the logging rules turn them on.
Q_LOGGING_CATEGORY(k4mDebug, "k4m.debug", QtWarningMsg)

void DebugOutput(const QString& text)
{
    // The printf form hands the text over unchanged; the stream form would trim a trailing blank.
    qCDebug(k4mDebug, "%s", qUtf8Printable(text));
}
