#pragma once
// A string table as the editor's tables are written: UTF-8 text, one "id<TAB>text" line each.
// The id is decimal (0 to 65535, digits only); the text is the rest of the line after the first tab
// and may hold any character but a line feed or a carriage return (further tabs belong to the
// text, blanks are kept as they stand, the text may be empty). Empty lines are skipped. A table with
// any other line, a repeated id or bytes that are not UTF-8 is refused as a whole.

#include <QByteArray>
#include <QString>

#include <map>
#include <optional>
#include <vector>

class StringTable {
public:
    // The table in data; nullopt when data is not a valid table. Then *error, when given, names the
    // first fault and its line.
    static std::optional<StringTable> Parse(const QByteArray& data, QString* error = nullptr);

    // Parse of the whole file at path (also a Qt resource path); nullopt when it cannot be read.
    static std::optional<StringTable> Load(const QString& path, QString* error = nullptr);

    // The text of id; nullopt when the table has no such id (an empty text is a text).
    std::optional<QString> Find(unsigned id) const;

    // Every id of the table, ascending.
    std::vector<unsigned> Ids() const;

private:
    std::map<unsigned, QString> Texts;
};
