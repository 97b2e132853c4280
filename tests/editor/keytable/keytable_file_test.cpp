// The Keytable file format: the written bytes against a file built here line by line, the reader
// on a table of small files, the base-16 rules of the digit pairs, and the round trip.

#include "helpers/debug_capture.h"
#include "keytable/keytable_cases.h"
#include "keytable/keytable_file.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <bit>

namespace {

// The line that begins at byte offset of a UTF-16LE file, without its line feed.
QString LineAt(const QByteArray& file, qsizetype offset)
{
    // Decodes little-endian units from offset up to the next line feed or the end. The i + 1 bound
    // leaves out an odd last byte, and offset must be even for the units to line up.
    QString line;
    for (qsizetype i = offset; i + 1 < file.size(); i += 2) {
        const char16_t unit = char16_t(std::uint8_t(file[i]) | std::uint8_t(file[i + 1]) << 8);
        if (unit == u'\n')
            break;
        line += QChar(unit);
    }
    return line;
}

class KeytableReading : public testing::TestWithParam<KeytableCase> {};

TEST_P(KeytableReading, GivesTheRecordOrRefuses)
{
    const KeytableCase& entry = GetParam();
    // Reads each case twice, from its bytes and from a file on disk, and both results must equal
    // the expected record or nullopt.
    EXPECT_EQ(ReadKeytable(entry.File), entry.Expected);

    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString path = folder.filePath(QStringLiteral("case.qel"));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    ASSERT_EQ(file.write(entry.File), entry.File.size());
    file.close();
    EXPECT_EQ(LoadKeytableFile(path), entry.Expected);
}

// The case's Name becomes the test's name, which GoogleTest needs to be made of letters and digits
// and unique in the suite.
INSTANTIATE_TEST_SUITE_P(Files, KeytableReading, testing::ValuesIn(KeytableCases()),
                         [](const testing::TestParamInfo<KeytableCase>& info) { return info.param.Name; });

TEST(KeytableWriting, GivesTheFileByteForByte)
{
    const QByteArray file = WriteKeytable(SampleRecord());
    // Traced: the seven header lines hold 132 digits plus 7 line feeds, and the 248 image lines
    // hold 64 digits plus a line feed each, for 16259 units of 2 bytes.
    ASSERT_EQ(file.size(), 32518);
    EXPECT_EQ(file, Utf16LeFile(SampleLines()));
    EXPECT_EQ(file.left(2), QByteArray("\x46\x00", 2));  // no byte-order mark
    EXPECT_EQ(file.right(2), QByteArray("\x0A\x00", 2));
    EXPECT_EQ(file.count(QByteArray("\x0D\x00", 2)), 0);

    struct Line {
        qsizetype Offset;
        QString Text;
    };
    // Each offset adds (length + 1) * 2 bytes to the one before: for example, 0 + 17 * 2 = 34,
    // then 34 + 33 * 2 = 100.
    const Line header[] = {
        {0, QStringLiteral("FFFFFFFFFFFFFFFF")},
        {34, QStringLiteral("0A1B2C3D4E5F708192A3B4C5D6E7F809")},
        {100, QStringLiteral("21")},
        {106, QStringLiteral("03A53CB91E0A0B0305080A0D0F1214FF")},
        {172, QStringLiteral("00000000000000000000000000000000")},
        {238, QStringLiteral("FFFFFFFFFFFFFFFF")},
        {272, QStringLiteral("00")},
    };
    for (const Line& line : header)
        EXPECT_EQ(LineAt(file, line.Offset), line.Text) << "at offset " << line.Offset;
    const QStringList lines = SampleLines();
    // Each image line takes 65 units, or 130 bytes, after the header's 278. ASSERT stops at the
    // first wrong block.
    for (qsizetype b = 0; b < 248; ++b)
        ASSERT_EQ(LineAt(file, 278 + 130 * b), lines[7 + b]) << "image block " << b;
}

// What a custom-byte edit's text is written as: a base-16 number, its low eight bits.
TEST(KeytableWriting, ReadsCustomByteTextsAsNumbers)
{
    struct Case {
        QString Text;
        QString Written;
    };
    // Each text is read as a 32-bit base-16 number and only its low byte is kept: "123" gives
    // 0x23, and "-1" and "-0x2" wrap to FF and FE. Reading stops at the first non-digit ("1G"
    // gives 1, "G1" gives 0), and a value past 32 bits saturates to FF.
    const Case cases[CUSTOM_BYTE_COUNT] = {
        {QString(), QStringLiteral("00")},         {QStringLiteral("5"), QStringLiteral("05")},
        {QStringLiteral("123"), QStringLiteral("23")}, {QStringLiteral("ff"), QStringLiteral("FF")},
        {QStringLiteral("1G"), QStringLiteral("01")},  {QStringLiteral("G1"), QStringLiteral("00")},
        {QStringLiteral(" 7"), QStringLiteral("07")},  {QStringLiteral("-1"), QStringLiteral("FF")},
        {QStringLiteral("0x1F"), QStringLiteral("1F")}, {QStringLiteral("0x"), QStringLiteral("00")},
        {QStringLiteral("100000005"), QStringLiteral("FF")},  // too large for 32 bits
        {QStringLiteral("0000000A5"), QStringLiteral("A5")},  // leading zeros are not significant
        {QStringLiteral("+c"), QStringLiteral("0C")},  {QStringLiteral("-0x2"), QStringLiteral("FE")},
        {QStringLiteral("\t8\n"), QStringLiteral("08")}, {QStringLiteral("AB"), QStringLiteral("AB")},
    };
    KeytableRecord record = SampleRecord();
    QStringList texts;
    for (std::size_t i = 0; i < CUSTOM_BYTE_COUNT; ++i) {
        record.CustomByteTexts[i] = cases[i].Text;
        texts += cases[i].Text;
    }
    DebugCapture debug;
    const QString line = LineAt(WriteKeytable(record), 34);
    // Writing must send each of the sixteen texts to the debug output, in order and as typed.
    EXPECT_EQ(debug.Texts(), texts);
    ASSERT_EQ(line.size(), 32);
    for (std::size_t i = 0; i < 16; ++i)
        EXPECT_EQ(line.mid(qsizetype(2 * i), 2), cases[i].Written) << "text \"" << cases[i].Text.toStdString() << '"';
}

// Each half of the lock-keys byte on its own: 0xF for a list without selection.
TEST(KeytableWriting, BuildsTheLockKeysByteByHalves)
{
    struct Case {
        int Fn1;
        int Fn2;
        const char16_t* Written;
    };
    // FN1 is the low digit and FN2 the high one, and -1, a list without a selection, becomes F in
    // its half only: FN1 4 and FN2 -1 give "F4".
    const Case cases[] = {
        {1, 2, u"21"}, {0, 0, u"00"}, {5, 5, u"55"}, {5, 0, u"05"},
        {-1, -1, u"FF"}, {-1, 3, u"3F"}, {4, -1, u"F4"},
    };
    for (const Case& entry : cases) {
        KeytableRecord record = SampleRecord();
        record.Fn1LockKey = entry.Fn1;
        record.Fn2LockKey = entry.Fn2;
        EXPECT_EQ(LineAt(WriteKeytable(record), 100), QString::fromUtf16(entry.Written))
            << "FN1 " << entry.Fn1 << ", FN2 " << entry.Fn2;
    }
}

TEST(KeytableWriting, RoundTripGivesBackEveryField)
{
    // A record at the edges: all-zero custom bytes but the last, mouse bytes of 0xFF ending in one
    // 0x00, and an image of zeros.
    KeytableRecord edge;
    edge.CustomByteTexts.fill(QStringLiteral("00"));
    edge.CustomByteTexts[15] = QStringLiteral("FF");
    edge.Fn1LockKey = 15;  // read from a file whose nibble selected no item
    edge.Fn2LockKey = 0;
    edge.Mouse = std::bit_cast<MouseSettings>(std::array<std::uint8_t, 16>{
        0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x00});
    edge.Image.assign(IMAGE_BYTES, 0x00);
    for (const KeytableRecord& record : {SampleRecord(), edge}) {
        const QByteArray file = WriteKeytable(record);
        EXPECT_EQ(file.size(), KEYTABLE_FILE_BYTES);
        EXPECT_EQ(ReadKeytable(file), record);
    }

    // What the controls hold comes back in the form the reader sets them.
    KeytableRecord typed = SampleRecord();
    // Traced: "5" is written as 05, an empty text as 00, and "abc" keeps its low byte BC; reading
    // them back gives the two-digit forms, and FN1 -1 is written as F and read back as 15.
    typed.CustomByteTexts[0] = QStringLiteral("5");
    typed.CustomByteTexts[1] = QString();
    typed.CustomByteTexts[2] = QStringLiteral("abc");
    typed.Fn1LockKey = -1;
    KeytableRecord normalised = typed;
    normalised.CustomByteTexts[0] = QStringLiteral("05");
    normalised.CustomByteTexts[1] = QStringLiteral("00");
    normalised.CustomByteTexts[2] = QStringLiteral("BC");
    normalised.Fn1LockKey = 15;
    EXPECT_EQ(ReadKeytable(WriteKeytable(typed)), normalised);
}

TEST(HexToBytes, ReadsEveryPairAsANumber)
{
    struct Case {
        QString Text;
        std::vector<std::uint8_t> Bytes;
    };
    // The HexToBytes cases: an odd length gets a leading "0" ("12345" reads as 01 23 45), a sign
    // or "0x" prefix is read within its pair ("-1" gives FF), and "0xx1" yields two pairs with no
    // value, so both are 0.
    const Case cases[] = {
        {QString(), {}},
        {QStringLiteral("ABC"), {0x0A, 0xBC}},
        {QStringLiteral("abcd"), {0xAB, 0xCD}},
        {QStringLiteral("1"), {0x01}},
        {QStringLiteral("G1"), {0x00}},
        {QStringLiteral("1G"), {0x01}},
        {QStringLiteral(" 1"), {0x01}},
        {QStringLiteral("-1+F"), {0xFF, 0x0F}},
        {QStringLiteral("0xx1"), {0x00, 0x00}},
        {QStringLiteral("12345"), {0x01, 0x23, 0x45}},
        {QStringLiteral("FF\r"), {0x0F, 0x0F}},  // "0F", "F\r"
        {QString::fromUtf16(u"\u00A0A"), {0x0A}},          // white space of any kind is skipped
        {QString::fromUtf16(u"\uFF11\uFF12"), {0x00}},     // full-width digits are no digits
    };
    for (const Case& entry : cases)
        EXPECT_EQ(HexToBytes(entry.Text), entry.Bytes) << '"' << entry.Text.toStdString() << '"';
}

}  // namespace
