#pragma once
// The user-interface language: texts by string id from the language bundle beside the executable,
// or from the built-in German table.

#include "language/string_table.h"

#include <QString>

#include <functional>
#include <optional>
#include <span>

class QWidget;

inline const QString LANGUAGE_GERMAN = QStringLiteral("de-DE");
inline const QString LANGUAGE_ENGLISH = QStringLiteral("en-EN");

// Folder of the running executable, without a trailing slash; empty when it cannot be had.
QString GetExeFolder();

// The bundle file of language `code`: the executable's folder, "/", the code, and ".rcc" when the
// code has no file-name extension of its own.
QString LanguageBundlePath(const QString& code);

// Text of string `id` in language `code`.
QString LoadLanguageString(unsigned id, QString code);

// String `id` straight from the bundle of `code`, with no built-in text, no existence test and no
// debugger output: nullopt when the bundle cannot be mapped, an empty text when it lacks the id.
std::optional<QString> LoadBundleString(unsigned id, const QString& code);

// Sets the text of the child control `id` of `window` to string `id` in `code`.
void SetItemTextFromLanguage(QWidget* window, unsigned id, const QString& code);

// The main frame's language code as seen from a page or dialog: the nearest frame window above
// `widget` when it is the main frame, else "de-DE".
QString FrameLanguageCode(const QWidget* widget);

// A built-in German text (the executable's own table); empty when the table has no such id.
QString BuiltInString(unsigned id);

// The texts of a message in language code, by string id, for ShowMessageById: the window's title
// from the built-in table, as it stands in every language, every other text as LoadLanguageString
// gives it.
std::function<QString(unsigned id)> MessageTexts(const QString& code);

// The table at path as a built-in table: one that cannot be read or does not parse serves as an
// empty table, and its first fault goes to the debugger output.
StringTable LoadBuiltInTable(const QString& path);

// The relabelling of a page or dialog, in the main frame's language: each control of `controls`,
// in their order, gets the string whose id is its control id; then, when captionId is not 0, the
// window's title gets string captionId.
void ApplyLanguageTexts(QWidget* window, std::span<const unsigned> controls, unsigned captionId = 0);
