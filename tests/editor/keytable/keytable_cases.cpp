/*
 * Builds the table of Keytable reading cases from one fixed configuration that is written out
 * twice: once as a KeytableRecord (SampleRecord) and once as the 255 text lines of its file
 * (SampleLines). Both take their bytes from the same constants and the same image formula, so the
 * two describe one configuration. Utf16LeFile turns lines into the bytes of a file. KeytableCases
 * makes each case by editing a copy of the lines and, where the outcome changes, a copy of the
 * record through WithLine, WithCustomBytes and WithLockKeys. operator== and the PrintTo overloads
 * let GoogleTest compare records and show records and cases.
 */
#include "keytable/keytable_cases.h"

#include <bit>
#include <cstdio>

namespace {

using MouseBytes = std::array<std::uint8_t, 16>;

constexpr std::array<std::uint8_t, CUSTOM_BYTE_COUNT> SampleCustomBytes = {
    0x0A, 0x1B, 0x2C, 0x3D, 0x4E, 0x5F, 0x70, 0x81, 0x92, 0xA3, 0xB4, 0xC5, 0xD6, 0xE7, 0xF8, 0x09,
};
// Function 3, every option but one, and a ballistic table that is not the page's default.
constexpr MouseBytes SampleMouse = {
    0x03, 0xA5, 0x3C, 0xB9, 0x1E, 0x0A, 0x0B, 0x03, 0x05, 0x08, 0x0A, 0x0D, 0x0F, 0x12, 0x14, 0xFF,
};

// The i >> 8 term shifts each 256-byte block by one, since i * 13 alone repeats every 256 bytes
// (13 * 256 is 0 modulo 256): byte 0 is 0x00, byte 1 is 0x0D, and byte 256 is (3328 + 1) & 0xFF =
// 0x01 rather than 0x00 again.
std::uint8_t SampleImageByte(std::size_t i) { return std::uint8_t((i * 13 + (i >> 8)) & 0xFF); }

// Writes each byte as two upper-case digits with no separator, so count bytes give 2 * count
// characters, and a count of 0 gives an empty string.
QString Hex(const std::uint8_t* bytes, std::size_t count)
{
    QString text;
    for (std::size_t i = 0; i < count; ++i)
        text += QString::asprintf("%02X", bytes[i]);
    return text;
}

// std::bit_cast compiles only while MouseSettings is exactly 16 trivially copyable bytes, so a
// change to the size of that structure stops the build here.
MouseSettings Mouse(const MouseBytes& bytes) { return std::bit_cast<MouseSettings>(bytes); }

// Gives each byte as the two upper-case digits that the expected records hold; for example, 5
// becomes "05" and 0xBC becomes "BC".
std::array<QString, 16> CustomTexts(const std::array<std::uint8_t, 16>& bytes)
{
    std::array<QString, 16> texts;
    for (std::size_t i = 0; i < 16; ++i)
        texts[i] = QString::asprintf("%02X", bytes[i]);
    return texts;
}

// Data lines 2, 3 and 4 and the first image line, as indices into SampleLines().
constexpr qsizetype CustomLine = 1;
constexpr qsizetype LockLine = 2;
constexpr qsizetype MouseLine = 3;
constexpr qsizetype FirstImageLine = 7;

// Replaces one line in a fresh copy of the sample; index must be a valid position, and the count
// stays at 255, so every later line keeps its place.
QStringList WithLine(qsizetype index, const QString& text)
{
    QStringList lines = SampleLines();
    lines[index] = text;
    return lines;
}

// Changes only the custom texts of the sample record; a short braced list such as {0x00, 0x12}
// zero-fills the remaining bytes, which then come out as "00".
KeytableRecord WithCustomBytes(const std::array<std::uint8_t, 16>& bytes)
{
    KeytableRecord record = SampleRecord();
    record.CustomByteTexts = CustomTexts(bytes);
    return record;
}

// Changes only the two lock keys of the sample record, for the table of lock-line cases.
KeytableRecord WithLockKeys(int fn1, int fn2)
{
    KeytableRecord record = SampleRecord();
    record.Fn1LockKey = fn1;
    record.Fn2LockKey = fn2;
    return record;
}

}  // namespace

KeytableRecord SampleRecord()
{
    KeytableRecord record;
    record.CustomByteTexts = CustomTexts(SampleCustomBytes);
    record.Fn1LockKey = 1;  // "Num"
    record.Fn2LockKey = 2;  // "Caps"
    record.Mouse = Mouse(SampleMouse);
    // Fills every byte that the record's image already has with the formula that SampleLines
    // writes, so image byte i matches digits 2i and 2i+1 of the image lines taken in order.
    for (std::size_t i = 0; i < record.Image.size(); ++i)
        record.Image[i] = SampleImageByte(i);
    return record;
}

QStringList SampleLines()
{
    // Seven header lines come before the image. "21" is the lock byte of FN1 1 and FN2 2: the low
    // digit gives FN1, as the lock-line cases below read it.
    QStringList lines = {
        QStringLiteral("FFFFFFFFFFFFFFFF"),
        Hex(SampleCustomBytes.data(), SampleCustomBytes.size()),
        QStringLiteral("21"),
        Hex(SampleMouse.data(), 16),
        QStringLiteral("00000000000000000000000000000000"),
        QStringLiteral("FFFFFFFFFFFFFFFF"),
        QStringLiteral("00"),
    };
    // 248 lines of 32 bytes give 7936 image bytes, and line b holds bytes 32b to 32b+31. block is
    // reused because every pass overwrites all 32 of its entries.
    std::array<std::uint8_t, 32> block = {};
    for (std::size_t b = 0; b < 248; ++b) {
        for (std::size_t k = 0; k < 32; ++k)
            block[k] = SampleImageByte(32 * b + k);
        lines += Hex(block.data(), block.size());
    }
    return lines;
}

// Emits each UTF-16 code unit low byte first, with no byte-order mark. An empty list gives an
// empty array, and a list of one empty string gives only the ending.
QByteArray Utf16LeFile(const QStringList& lines, const QString& ending, bool lastEnding)
{
    QString text;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        text += lines[i];
        // With lastEnding false, only the last line loses its ending.
        if (lastEnding || i + 1 < lines.size())
            text += ending;
    }
    QByteArray bytes;
    for (const QChar c : text) {
        bytes += char(c.unicode() & 0xFF);
        bytes += char(c.unicode() >> 8);
    }
    return bytes;
}

std::vector<KeytableCase> KeytableCases()
{
    // Built once and shared by every case that must read back as the unchanged sample.
    const KeytableRecord sample = SampleRecord();
    const QByteArray sampleFile = Utf16LeFile(SampleLines());
    std::vector<KeytableCase> cases;
    // Each case holds a name, the bytes of the file, and the record that reading must give, or
    // nullopt where the file must be refused.
    const auto add = [&cases](std::string name, QByteArray file, std::optional<KeytableRecord> expected) {
        cases.push_back({std::move(name), std::move(file), std::move(expected)});
    };

    add("AsWritten", sampleFile, sample);
    {
        QStringList lines = SampleLines();
        lines.insert(200, QStringLiteral("# among the image lines"));
        lines.insert(7, QStringLiteral("#"));
        lines.insert(3, QStringLiteral("#between the lock keys and the pointing device"));
        lines.insert(1, QStringLiteral("#FFFF"));
        lines.insert(0, QStringLiteral("# first"));
        lines.append(QStringLiteral("#00 last"));
        add("CommentLinesAnywhere", Utf16LeFile(lines), sample);
    }
    // Were " #12" skipped as a comment, every later line would move and the image come out short.
    add("BlankThenHashIsDataLine", Utf16LeFile(WithLine(CustomLine, QStringLiteral(" #12"))),
        WithCustomBytes({0x00, 0x12}));
    {
        QStringList lines = SampleLines();
        // An empty line in the middle of the image lines, which must leave the record unchanged.
        lines.insert(100, QString());
        add("EmptyLineAmongImageLines", Utf16LeFile(lines), sample);
    }
    {
        // An empty line before the custom bytes, and line 7 taken out so the image still fits:
        // each header value comes from the line before its own.
        QStringList lines = SampleLines();
        lines.removeAt(6);
        lines.insert(CustomLine, QString());
        KeytableRecord shifted = WithCustomBytes({});
        shifted.Fn1LockKey = 15;  // the 32 custom-byte digits overflow 32 bits
        shifted.Fn2LockKey = 15;
        shifted.Mouse = Mouse({0x21});
        add("EmptyHeaderLineMovesLaterLines", Utf16LeFile(lines), shifted);
    }
    {
        QStringList lines = SampleLines();
        lines.insert(CustomLine, QString());
        add("EmptyHeaderLineAdded", Utf16LeFile(lines), std::nullopt);  // line 7 joins the image
    }
    {
        QStringList lines = SampleLines();
        // Dropping the lock line pulls the first image line up into the header, which leaves 247
        // image lines of 32 bytes.
        lines.removeAt(LockLine);
        add("HeaderLineMissing", Utf16LeFile(lines), std::nullopt);  // image of 7904 bytes
    }
    {
        // Joins the image lines in pairs, giving 124 lines of 128 digits. 248 is even, so image[i
        // + 1] is always in range, and the bytes read in order stay the same.
        QStringList lines = SampleLines().mid(0, FirstImageLine);
        const QStringList image = SampleLines().mid(FirstImageLine);
        for (qsizetype i = 0; i < image.size(); i += 2)
            lines += image[i] + image[i + 1];
        add("ImageIn124LinesOf128Digits", Utf16LeFile(lines), sample);
    }
    {
        QStringList lines = SampleLines();
        // Header lines are lower-cased too; every digit must read as its upper-case form.
        for (QString& line : lines)
            line = line.toLower();
        add("LowerCaseDigits", Utf16LeFile(lines), sample);
    }
    // "ABC" is read as "0ABC", giving the pairs 0A and BC, with the other fourteen bytes zero.
    add("OddLengthLineGetsLeadingZero", Utf16LeFile(WithLine(CustomLine, QStringLiteral("ABC"))),
        WithCustomBytes({0x0A, 0xBC}));
    // Pairs "G1" and "1G": a pair that starts without a digit gives 0, and a pair cut short after
    // a digit keeps that digit.
    add("PairsWithoutLeadingDigit", Utf16LeFile(WithLine(CustomLine, QStringLiteral("G11G"))),
        WithCustomBytes({0x00, 0x01}));
    // Two digits past the 32 that fill the sixteen bytes; the extra byte must be dropped.
    add("CustomBytesLineLongerThan16Bytes",
        Utf16LeFile(WithLine(CustomLine, SampleLines()[CustomLine] + QStringLiteral("99"))), sample);
    {
        // A carriage return is a character: 33 characters get a "0" in front, every byte moves.
        KeytableRecord moved = WithCustomBytes({0x00, 0xA1, 0xB2, 0xC3, 0xD4, 0xE5, 0xF7, 0x08, 0x19,
                                                0x2A, 0x3B, 0x4C, 0x5D, 0x6E, 0x7F, 0x80});
        // Traced: "0" plus the 32 sample digits plus CR gives the pairs 00, A1, B2 … 7F, 80, and a
        // 17th pair ("9" with the carriage return) that falls past the sixteen kept bytes.
        add("CarriageReturnInCustomBytesLine",
            Utf16LeFile(WithLine(CustomLine, SampleLines()[CustomLine] + u'\r')), moved);
    }
    struct LockLineCase {
        const char* Name;
        const char16_t* Text;
        int Fn1;
        int Fn2;
    };
    // Each lock line is read as one base-16 number whose low digit gives FN1 and whose next digit
    // gives FN2, so "1234" keeps 0x34 and gives FN1 4 and FN2 3. Nine significant digits overflow
    // 32 bits and give 15 for both, as -1 does. A prefix with no digit after it, or an empty line,
    // gives 0, and reading stops at the first non-digit ("5G7" reads as 5).
    const LockLineCase lockLines[] = {
        {"LockLine1234", u"1234", 4, 3},
        {"LockLineNineDigits", u"123456789", 15, 15},
        {"LockLineNineCharactersTwoSignificant", u"000000034", 4, 3},
        {"LockLineSignAndPrefix", u"+0x35", 5, 3},
        {"LockLineBlankAndMinus", u"\t-1", 15, 15},
        {"LockLinePrefixWithoutDigit", u"0xZ5", 0, 0},
        {"LockLineDigitsThenOther", u"5G7", 5, 0},
        {"LockLineCarriageReturn", u"21\r", 1, 2},
        {"LockLineEmpty", u"", 0, 0},
    };
    for (const LockLineCase& entry : lockLines)
        add(entry.Name, Utf16LeFile(WithLine(LockLine, QString::fromUtf16(entry.Text))),
            WithLockKeys(entry.Fn1, entry.Fn2));
    {
        // The bytes a short line does not give are 0x00, the last one too.
        KeytableRecord shortMouse = SampleRecord();
        shortMouse.Mouse = Mouse({0x01, 0x02});
        add("ShortPointingDeviceLine", Utf16LeFile(WithLine(MouseLine, QStringLiteral("0102"))), shortMouse);
    }
    {
        QStringList lines = SampleLines();
        // "ZZ" becomes the first pair of the first image line: image byte 0 turns to 0x00, and
        // everything else keeps the sample's values.
        lines[FirstImageLine].replace(0, 2, QStringLiteral("ZZ"));
        KeytableRecord zero = SampleRecord();
        zero.Image[0] = 0x00;
        add("ImagePairWithoutDigit", Utf16LeFile(lines), zero);
    }
    add("EmptyFile", QByteArray(), std::nullopt);
    // The same lines ended by CR LF must be refused, although a single carriage return inside a
    // data line is read.
    add("CarriageReturnLineFeed", Utf16LeFile(SampleLines(), QStringLiteral("\r\n")), std::nullopt);
    // A byte-order mark is accepted before the first data line; before a comment line, as the next
    // case shows, it makes the file be refused.
    add("ByteOrderMarkBeforeLine1", QByteArray("\xFF\xFE", 2) + sampleFile, sample);
    add("ByteOrderMarkBeforeComment",
        QByteArray("\xFF\xFE", 2) + Utf16LeFile({QStringLiteral("# comment")}) + sampleFile, std::nullopt);
    // One byte per character with no UTF-16 encoding must be refused.
    add("EightBitFile", SampleLines().join(u'\n').toLatin1() + '\n', std::nullopt);
    // One more line feed after the last line is accepted; a digit line there is refused.
    add("ExtraEmptyLineAtEnd", sampleFile + Utf16LeFile({QString()}), sample);
    add("ExtraDigitLineAtEnd", sampleFile + Utf16LeFile({QStringLiteral("00")}), std::nullopt);
    {
        QStringList lines = SampleLines();
        // Dropping the last two digits leaves 7935 image bytes, one short of 7936.
        lines.last().chop(2);
        add("Image7935Bytes", Utf16LeFile(lines), std::nullopt);
    }
    add("LastLineWithoutLineFeed", Utf16LeFile(SampleLines(), QStringLiteral("\n"), false), sample);
    // A single trailing byte, half of a UTF-16 unit, must not change the record.
    add("OddByteAtEnd", sampleFile + '\n', sample);
    return cases;
}

bool operator==(const KeytableRecord& a, const KeytableRecord& b)
{
    // The mouse settings are compared as their 16 raw bytes through bit_cast.
    return a.CustomByteTexts == b.CustomByteTexts && a.Fn1LockKey == b.Fn1LockKey &&
           a.Fn2LockKey == b.Fn2LockKey &&
           std::bit_cast<MouseBytes>(a.Mouse) == std::bit_cast<MouseBytes>(b.Mouse) && a.Image == b.Image;
}

void PrintTo(const KeytableRecord& record, std::ostream* out)
{
    *out << "{custom";
    for (const QString& text : record.CustomByteTexts)
        *out << " \"" << text.toStdString() << '"';
    *out << ", lock keys " << record.Fn1LockKey << '/' << record.Fn2LockKey << ", mouse";
    for (const std::uint8_t byte : std::bit_cast<MouseBytes>(record.Mouse))
        *out << ' ' << QString::asprintf("%02X", byte).toStdString();
    *out << ", image of " << record.Image.size() << " bytes";
    const KeytableRecord sample = SampleRecord();
    // Only the length that both images share is scanned, so a shorter image whose bytes all match
    // the sample's prints its size alone.
    for (std::size_t i = 0; i < std::min(record.Image.size(), sample.Image.size()); ++i)
        if (record.Image[i] != sample.Image[i]) {
            *out << " differing from the sample first at " << i;
            break;
        }
    *out << '}';
}

// Shows the case's name only, not the file of some 32 KB that the case holds.
void PrintTo(const KeytableCase& entry, std::ostream* out) { *out << entry.Name; }
