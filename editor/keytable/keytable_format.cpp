#include "keytable/keytable_format.h"

#include "controls/debug_output.h"
#include "controls/qt_text.h"

#include <algorithm>

static_assert(IMAGE_BYTES == BLOCK_COUNT * BLOCK_BYTES);

namespace {

constexpr std::uint32_t NUMBER_MAX = 0xFFFFFFFFu;

// The data lines that the reader takes, numbered from 1 as in the file; image block b is data
// line DATA_LINE_FIRST_IMAGE_BLOCK + b.
constexpr std::size_t DATA_LINE_CUSTOM_BYTES = 2;
constexpr std::size_t DATA_LINE_LOCK_KEYS = 3;
constexpr std::size_t DATA_LINE_MOUSE_SETTINGS = 4;
constexpr std::size_t DATA_LINE_FIRST_IMAGE_BLOCK = 8;

// The custom bytes and the pointing-device settings are header records of one size.
constexpr std::size_t HEADER_RECORD_BYTES = 16;
static_assert(CUSTOM_BYTE_COUNT == HEADER_RECORD_BYTES && sizeof(MouseSettings) == HEADER_RECORD_BYTES);
using HeaderRecordBytes = std::array<std::uint8_t, HEADER_RECORD_BYTES>;

int DigitValue(QChar c)
{
    const char16_t u = c.unicode();
    if (u >= u'0' && u <= u'9')
        return u - u'0';
    if (u >= u'A' && u <= u'F')
        return u - u'A' + 10;
    if (u >= u'a' && u <= u'f')
        return u - u'a' + 10;
    return -1;
}

// A text read as an unsigned 32-bit base-16 number, as the C library reads one: leading white
// space, one sign, an optional "0x", then the longest run of digits; whatever follows is ignored.
// A run too large for 32 bits gives the largest value; "-" negates modulo 2^32.
std::uint32_t ReadHexNumber(QStringView text)
{
    qsizetype i = 0;
    while (i < text.size() && text[i].isSpace())
        ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == u'+' || text[i] == u'-')) {
        negative = text[i] == u'-';
        ++i;
    }
    // "0x" counts only when a digit follows it; otherwise its "0" is the number.
    if (i + 2 < text.size() && text[i] == u'0' && (text[i + 1] == u'x' || text[i + 1] == u'X') &&
        DigitValue(text[i + 2]) >= 0)
        i += 2;
    std::uint64_t value = 0;
    bool overflow = false;
    for (; i < text.size(); ++i) {
        const int digit = DigitValue(text[i]);
        if (digit < 0)
            break;
        value = value * 16 + std::uint64_t(digit);
        if (value > NUMBER_MAX) {
            overflow = true;
            value = NUMBER_MAX;  // keeps the product small; the run goes on being consumed
        }
    }
    if (overflow)
        return NUMBER_MAX;
    const auto number = std::uint32_t(value);
    return negative ? std::uint32_t(0u - number) : number;
}

std::uint8_t LowByte(std::uint32_t number) { return std::uint8_t(number & 0xFF); }

// The first HEADER_RECORD_BYTES bytes of a header line; the bytes a shorter line does not give
// are 0x00.
HeaderRecordBytes HeaderRecord(QStringView line)
{
    HeaderRecordBytes record = {};
    const std::vector<std::uint8_t> bytes = HexToBytes(line);
    std::copy_n(bytes.begin(), std::min(bytes.size(), record.size()), record.begin());
    return record;
}

QByteArray Utf16LeBytes(const QString& text)
{
    QByteArray bytes;
    bytes.reserve(text.size() * 2);
    for (const QChar c : text) {
        bytes += char(c.unicode() & 0xFF);
        bytes += char(c.unicode() >> 8);
    }
    return bytes;
}

// One UTF-16 code unit for every two bytes; an odd last byte is no whole unit and is dropped.
QString TextOfUtf16Le(const QByteArray& bytes)
{
    QString text(bytes.size() / 2, Qt::Uninitialized);
    QChar* units = text.data();
    const char* data = bytes.constData();
    for (qsizetype i = 0; i < text.size(); ++i)
        units[i] = QChar(char16_t(std::uint8_t(data[2 * i]) | std::uint8_t(data[2 * i + 1]) << 8));
    return text;
}

// The data lines of text in file order: every line but those whose first character is "#". A
// last line without a line feed is a line; a carriage return is an ordinary character.
std::vector<QStringView> DataLines(QStringView text)
{
    std::vector<QStringView> lines;
    qsizetype start = 0;
    while (start < text.size()) {
        qsizetype end = text.indexOf(u'\n', start);
        if (end < 0)
            end = text.size();
        const QStringView line = text.sliced(start, end - start);
        if (!line.startsWith(u'#'))
            lines.push_back(line);
        start = end + 1;
    }
    return lines;
}

}  // namespace

std::vector<std::uint8_t> HexToBytes(QStringView text)
{
    std::vector<std::uint8_t> bytes;
    bytes.reserve(std::size_t(text.size() + 1) / 2);
    qsizetype i = 0;
    if (text.size() % 2 == 1) {
        // The "0" put in front pairs with the first character.
        const QChar pair[2] = {u'0', text[0]};
        bytes.push_back(LowByte(ReadHexNumber(QStringView(pair, 2))));
        i = 1;
    }
    for (; i < text.size(); i += 2)
        bytes.push_back(LowByte(ReadHexNumber(text.sliced(i, 2))));
    return bytes;
}

QByteArray WriteKeytable(const KeytableRecord& record)
{
    QString text;
    text.reserve(KEYTABLE_FILE_BYTES / 2);
    text += u"FFFFFFFFFFFFFFFF\n";
    for (const QString& customByte : record.CustomByteTexts) {
        DebugOutput(customByte);
        text += HexByte(LowByte(ReadHexNumber(customByte)));
    }
    text += u'\n';
    text += HexByte(LockKeysByte(record.Fn1LockKey, record.Fn2LockKey));
    text += u'\n';
    for (const std::uint8_t byte : MouseSettingsToBytes(record.Mouse))
        text += HexByte(byte);
    text += u'\n';
    text += u"00000000000000000000000000000000\n";
    text += u"FFFFFFFFFFFFFFFF\n";
    text += u"00\n";
    for (std::size_t i = 0; i < record.Image.size(); ++i) {
        text += HexByte(record.Image[i]);
        if ((i + 1) % BLOCK_BYTES == 0)
            text += u'\n';
    }
    return Utf16LeBytes(text);
}

std::optional<KeytableRecord> ReadKeytable(const QByteArray& bytes)
{
    if (bytes.size() > KEYTABLE_MAX_BYTES)
        return std::nullopt;
    const QString text = TextOfUtf16Le(bytes);
    const std::vector<QStringView> lines = DataLines(text);
    // A data line the file does not have counts as an empty one.
    const auto dataLine = [&lines](std::size_t number) {
        return number <= lines.size() ? lines[number - 1] : QStringView();
    };

    // The image from its first data line on, whatever the lengths of its lines.
    ConfigImage image;
    image.reserve(IMAGE_BYTES);
    for (std::size_t number = DATA_LINE_FIRST_IMAGE_BLOCK; number <= lines.size(); ++number) {
        const std::vector<std::uint8_t> lineBytes = HexToBytes(dataLine(number));
        if (image.size() + lineBytes.size() > IMAGE_BYTES)
            return std::nullopt;
        image.insert(image.end(), lineBytes.begin(), lineBytes.end());
    }
    if (image.size() != IMAGE_BYTES)
        return std::nullopt;

    KeytableRecord record;
    const HeaderRecordBytes customBytes = HeaderRecord(dataLine(DATA_LINE_CUSTOM_BYTES));
    for (std::size_t i = 0; i < CUSTOM_BYTE_COUNT; ++i)
        record.CustomByteTexts[i] = HexByte(customBytes[i]);
    const std::uint8_t lockKeys = LowByte(ReadHexNumber(dataLine(DATA_LINE_LOCK_KEYS)));
    record.Fn1LockKey = Fn1LockKeyOf(lockKeys);
    record.Fn2LockKey = Fn2LockKeyOf(lockKeys);
    record.Mouse = MouseSettingsFromBytes(HeaderRecord(dataLine(DATA_LINE_MOUSE_SETTINGS)));
    record.Image = std::move(image);
    return record;
}
