/*
 * Parses the "id<TAB>text" table one line at a time into a map ordered by id, and refuses the
 * whole table at the first bad line, naming that line through fail. Load only reads the file and
 * hands its bytes to Parse. Find and Ids then read the finished map.
 */
#include "language/string_table.h"

#include <QFile>
#include <QStringDecoder>

namespace {

constexpr unsigned MaxStringId = 0xFFFF;

std::optional<unsigned> ParseId(QByteArrayView digits)
{
    // Checking for at most five digits first keeps the unsigned sum from overflowing. The largest
    // it can reach, 99999, is then refused by the 65535 limit.
    if (digits.isEmpty() || digits.size() > 5)
        return std::nullopt;
    unsigned id = 0;
    for (char c : digits) {
        if (c < '0' || c > '9')
            return std::nullopt;
        // For "123" the sum goes 1, 12, 123.
        id = id * 10 + unsigned(c - '0');
    }
    if (id > MaxStringId)
        return std::nullopt;
    return id;
}

}  // namespace

std::optional<StringTable> StringTable::Parse(const QByteArray& data, QString* error)
{
    auto fail = [error](int line, const QString& what) -> std::optional<StringTable> {
        if (error)
            *error = QStringLiteral("line %1: %2").arg(line).arg(what);
        return std::nullopt;
    };

    StringTable table;
    int lineNumber = 0;
    qsizetype start = 0;
    while (start < data.size()) {
        ++lineNumber;
        // Lines are split on line feeds only, and the last line may have none.
        qsizetype end = data.indexOf('\n', start);
        if (end < 0)
            end = data.size();
        const QByteArrayView line = QByteArrayView(data).sliced(start, end - start);
        // This steps past the line feed. When data ends in "\n", start reaches data.size() and the
        // loop ends without an extra empty line.
        start = end + 1;

        if (line.isEmpty())
            continue;
        // A CRLF line is refused, not trimmed.
        if (line.contains('\r'))
            return fail(lineNumber, QStringLiteral("carriage return"));
        // Only the first tab ends the id; any later tabs stay in the text.
        const qsizetype tab = line.indexOf('\t');
        if (tab < 0)
            return fail(lineNumber, QStringLiteral("no tab after the id"));
        const std::optional<unsigned> id = ParseId(line.first(tab));
        if (!id)
            return fail(lineNumber, QStringLiteral("bad id"));

        // Stateless: a sequence cut off at the end of the line is a fault, not a pending state.
        QStringDecoder decoder(QStringDecoder::Utf8,
                               QStringDecoder::Flag::Stateless | QStringDecoder::Flag::ConvertInitialBom);
        QString text = decoder(line.sliced(tab + 1));
        if (decoder.hasError())
            return fail(lineNumber, QStringLiteral("text is not UTF-8"));
        // emplace keeps the first entry and returns false for a repeated id, so the table is
        // refused rather than overwritten.
        if (!table.Texts.emplace(*id, std::move(text)).second)
            return fail(lineNumber, QStringLiteral("id %1 appears twice").arg(*id));
    }
    return table;
}

std::optional<StringTable> StringTable::Load(const QString& path, QString* error)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        if (error)
            *error = QStringLiteral("%1: %2").arg(path, file.errorString());
        return std::nullopt;
    }
    return Parse(file.readAll(), error);
}

std::optional<QString> StringTable::Find(unsigned id) const
{
    const auto it = Texts.find(id);
    if (it == Texts.end())
        return std::nullopt;
    return it->second;
}

std::vector<unsigned> StringTable::Ids() const
{
    std::vector<unsigned> ids;
    ids.reserve(Texts.size());
    for (const auto& entry : Texts)
        ids.push_back(entry.first);
    return ids;
}
