/*
 * Checks that StringTable reads lines made of a decimal id, one tab and a UTF-8 text, and keeps
 * each text exactly as written. It also checks that any malformed line gives no table and an error
 * naming the line. Load is checked only for a file that cannot be read.
 */
#include "language/string_table.h"

#include <gtest/gtest.h>

namespace {

// Absent ids come back as "<missing>", so a comparison can tell a missing id from a present empty
// text.
QString Text(const StringTable& table, unsigned id)
{
    return table.Find(id).value_or(QStringLiteral("<missing>"));
}

TEST(StringTableParse, ReadsIdsAndTextsAsTheyStand)
{
    const QByteArray data = "101\tDefault\n"
                            "100\tzwei  Blanks und ein Ende \n"
                            "\n"
                            "1028\tSchließen\n"
                            "7\tvor\tnach\t\n"
                            "8\t\n"
                            "65535\t\"Anführung\" \\n bleibt";  // the last line needs no line feed
    QString error;
    const std::optional<StringTable> table = StringTable::Parse(data, &error);
    ASSERT_TRUE(table) << error.toStdString();

    // Ids come back in ascending order, whatever the order of the file, and the blank line adds no
    // entry.
    EXPECT_EQ(table->Ids(), (std::vector<unsigned>{7, 8, 100, 101, 1028, 65535}));
    EXPECT_EQ(Text(*table, 101), "Default");
    EXPECT_EQ(Text(*table, 100), "zwei  Blanks und ein Ende ");
    EXPECT_EQ(Text(*table, 1028), QString::fromUtf8("Schließen"));
    EXPECT_EQ(Text(*table, 7), "vor\tnach\t");  // only the first tab separates
    // Compared through Find, because an id with an empty text gives an engaged optional holding an
    // empty string.
    EXPECT_EQ(table->Find(8), QString());       // an empty text is present
    EXPECT_EQ(Text(*table, 65535), QString::fromUtf8("\"Anführung\" \\n bleibt"));
    EXPECT_FALSE(table->Find(9));
}

TEST(StringTableParse, EmptyDataIsAnEmptyTable)
{
    const std::optional<StringTable> table = StringTable::Parse({});
    ASSERT_TRUE(table);
    EXPECT_TRUE(table->Ids().empty());
}

TEST(StringTableParse, RefusesMalformedTables)
{
    struct Case {
        const char* name;
        QByteArray data;
        const char* error;
    };
    const Case cases[] = {
        {"no tab", "101 Default\n", "line 1: no tab after the id"},
        {"empty id", "\tDefault\n", "line 1: bad id"},
        {"blank before id", " 101\tDefault\n", "line 1: bad id"},
        {"sign", "+101\tDefault\n", "line 1: bad id"},
        {"hex id", "0x65\tDefault\n", "line 1: bad id"},
        {"id too large", "65536\tX\n", "line 1: bad id"},
        {"many digits", "0000000101\tX\n", "line 1: bad id"},
        {"repeated id", "101\tA\n\n101\tB\n", "line 3: id 101 appears twice"},
        {"carriage return", "101\tA\r\n102\tB\r\n", "line 1: carriage return"},
        {"not UTF-8", "101\tA\n102\tGer\xe4t\n", "line 2: text is not UTF-8"},
        {"cut-off sequence", "101\t\xc3", "line 1: text is not UTF-8"},
    };
    for (const Case& c : cases) {
        QString error;
        EXPECT_FALSE(StringTable::Parse(c.data, &error)) << c.name;
        EXPECT_EQ(error, QString::fromLatin1(c.error)) << c.name;
    }
}

TEST(StringTableLoad, UnreadableFileIsRefused)
{
    QString error;
    EXPECT_FALSE(StringTable::Load(QStringLiteral("/nonexistent/strings.txt"), &error));
    // Load puts the path and ": " in front of its error text.
    EXPECT_TRUE(error.startsWith("/nonexistent/strings.txt: ")) << error.toStdString();
}

}  // namespace
