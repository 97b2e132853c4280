#pragma once
// Traces the user never sees. They go to the logging category "k4m.debug", which is off unless
// QT_LOGGING_RULES="k4m.debug=true" turns it on; tests read it through a message handler.

#include <QLoggingCategory>
#include <QString>

Q_DECLARE_LOGGING_CATEGORY(k4mDebug)

// Writes text as it stands (a trailing line feed is part of the text).
void DebugOutput(const QString& text);
