/*
 * Checks the string tables against their sources and their users. Both source tables must parse.
 * The built-in German table must hold exactly the program's ids, with each source line as its
 * text. Chosen texts must come back as stored. The English bundle must answer every id the program
 * looks up and keep its tool tips short.
 */
#include "language/language.h"
#include "language/string_table.h"

#include <QFile>

#include <gtest/gtest.h>

namespace {

// The ids of the built-in German table.
const std::vector<unsigned> GermanIds = {
    100,  101,  102,  103,  104,  105,  106,  107,  108,  109,  110,   111,   112,   113,
    114,  115,  116,  117,  118,  119,  120,  121,  122,  123,  125,   126,   127,   128,
    129,  130,  131,  132,  133,  134,  135,  136,  137,  138,  1003,  1004,  1005,  1006,
    1007, 1008, 1009, 1010, 1027, 1028, 1029, 1044, 1047, 1048, 1056,  1057,  1058,  1059,
    1060, 1061, 1062, 1064, 1065, 1066, 1067, 1070, 1071, 32772, 32773, 32774, 32775, 32776,
    32777, 32778, 32780, 32781, 57344, 57345, 57664, 57665,
};

// The ids a language bundle is asked for: through the language lookup, and as tool tips.
const std::vector<unsigned> LookedUpIds = {
    101,  102,  103,  104,  105,  106,  107,  108,  109,  110,  111,  112,  113,  114,  115,
    116,  117,  118,  119,  120,  121,  122,  123,  125,  126,  127,  129,  130,  131,  132,
    133,  134,  135,  136,  137,  138,  1003, 1004, 1005, 1006, 1007, 1008, 1009, 1010, 1027,
    1028, 1029, 1044, 1047, 1048, 1056, 1057, 1058, 1059, 1060, 1061, 1062, 1064, 1065, 1066,
    1067, 1070, 1071, 32772, 32773, 32774, 32780, 32781, 57665,
};
// 32775 to 32778 are here but not in LookedUpIds, so they are checked as tool tips only.
const std::vector<unsigned> ToolTipIds = {32772, 32773, 32774, 32775, 32776, 32777, 32778};
// Longest English tool tip accepted, counted in QString code units.
constexpr qsizetype MaxToolTipLength = 63;

// K4M_STRINGS_DIR names the source folder on disk; Load fills error with the reason when it
// returns no table.
TEST(StringTables, SourceTablesParse)
{
    for (const char* name : {"de-DE.txt", "en-EN.txt"}) {
        QString error;
        EXPECT_TRUE(StringTable::Load(QStringLiteral(K4M_STRINGS_DIR "/") + name, &error))
            << name << ": " << error.toStdString();
    }
}

TEST(GermanStrings, TableHoldsExactlyTheProgramsIds)
{
    const std::optional<StringTable> table = StringTable::Load(QStringLiteral(":/k4m/strings/de-DE.txt"));
    ASSERT_TRUE(table);
    // The ids must match exactly and in the order Ids() reports them, so an added or dropped id
    // fails here.
    EXPECT_EQ(table->Ids(), GermanIds);
    for (unsigned id : GermanIds)
        EXPECT_FALSE(BuiltInString(id).isEmpty()) << id;
    EXPECT_EQ(BuiltInString(124), QString());
    EXPECT_EQ(BuiltInString(0), QString());
}

// The table the editor is built with is its source file, every line of it an entry: a table that
// the editor could not take whole would leave it with no German text at all.
TEST(GermanStrings, TheBuiltInTableHoldsEveryLineOfItsSource)
{
    QFile source(QStringLiteral(K4M_STRINGS_DIR "/de-DE.txt"));
    ASSERT_TRUE(source.open(QIODevice::ReadOnly)) << source.errorString().toStdString();
    int lines = 0;
    for (const QByteArray& line : source.readAll().split('\n')) {
        if (line.isEmpty())
            continue;
        ++lines;
        const qsizetype tab = line.indexOf('\t');
        // The id needs at least one character before the tab, so a tab at position 0 fails too.
        EXPECT_GT(tab, 0) << line.toStdString();
        if (tab <= 0)
            continue;  // the lines after it are still checked
        const unsigned id = line.first(tab).toUInt();
        EXPECT_EQ(BuiltInString(id), QString::fromUtf8(line.sliced(tab + 1))) << id;
    }
    // Keeps a file that opens but yields no entry from passing with nothing checked.
    EXPECT_GT(lines, 0) << "no line read";
}

TEST(GermanStrings, TextsAreUsedAsStored)
{
    const std::pair<unsigned, const char*> texts[] = {
        {100, "OLE-Initialisierungsfehler.  Stellen Sie sicher, dass die OLE-Bibliotheken in der "
              "richtigen Version vorliegen."},
        {116, "Möchten Sie die vorhandenen Einstellungen des Geräte überschreiben?"},
        {120, "Die Daten wurde erfolgreich übertragen."},
        {123, "Zurücksetzten"},
        {1062, "Balistische Optionen"},
        {1064, "Balistische Tabelle"},
        {1027, "Standardwerte"},
        {1029, "Standardwerte"},
        {130, "Geräteinformationen"},
        {32778, "Geräteinformationen"},
        {128, "Varnolt - K4M Editor"},
        {57344, "Varnolt - K4M Editor"},
        {57345, "Bereit"},
        {57664, "Über"},
        {32775, "Einstellungen Hochladen"},
        {32781, "Englisch"},
        {1028, "Schließen"},
    };
    // Ids that share a text, such as 1027 and 1029, are each checked, so the text must be kept
    // verbatim under every id.
    for (const auto& [id, text] : texts)
        EXPECT_EQ(BuiltInString(id), QString::fromUtf8(text)) << id;
}

TEST(EnglishStrings, BundleCarriesEveryLookedUpIdAndShortToolTips)
{
    for (unsigned id : LookedUpIds)
        EXPECT_NE(LoadLanguageString(id, LANGUAGE_ENGLISH), "???") << id;
    for (unsigned id : ToolTipIds) {
        const QString text = LoadLanguageString(id, LANGUAGE_ENGLISH);
        EXPECT_NE(text, "???") << id;
        // Each tool tip must be present and within MaxToolTipLength.
        EXPECT_LE(text.size(), MaxToolTipLength) << id;
    }
    EXPECT_EQ(LoadLanguageString(32775, LANGUAGE_ENGLISH), "Write settings to keyboard");
}

}  // namespace
