// The key tables' data: row layout, uniqueness, the texts that are easy to get wrong, and the
// agreement of the macro-step table with the key table.

#include "keytables/key_tables.h"

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <vector>

namespace {

const std::span<const KeyCodeEntry> kKeyTable{KeyCodeTable};
const std::span<const KeyCodeEntry> kStepTable{KeyboardCodeTable};

// Read while this file's statics are dynamically initialised, in no fixed order with the
// library: a table that were built at start-up could still be empty here.
const std::u16string kLastLabelAtStartUp{KeyCodeTable[KEY_CODE_TABLE_ROWS - 1].Label};
const std::uint16_t kFirstCodeAtStartUp = KeyboardCodeTable[0].Code;

TEST(KeyTablesTest, AreCompleteBeforeAnyCodeRuns)
{
    EXPECT_EQ(kLastLabelAtStartUp, u"Mouse Btn 8");
    EXPECT_EQ(kFirstCodeAtStartUp, KEYCODE_NONE);
}

TEST(KeyTablesTest, RowZeroIsNoneInBothKeyTables)
{
    for (const auto table : {kKeyTable, kStepTable}) {
        EXPECT_EQ(table[0].Code, KEYCODE_NONE);
        EXPECT_EQ(table[0].Name, u"None");
        EXPECT_EQ(table[0].Label, u"");
        EXPECT_EQ(table[0].ScanCode, 0);
    }
}

// The rows come in fixed runs of ascending codes; a dropped, doubled or swapped row shifts a run.
TEST(KeyTablesTest, KeyTableRowsHoldTheirCodeRuns)
{
    struct Run {
        std::size_t firstRow;
        std::size_t lastRow;
        std::uint16_t firstCode;
    };
    const Run runs[] = {
        {1, 161, 0x0004},    // keyboard usages
        {162, 207, 0x00B0},  // keyboard usages after the gap
        {208, 215, 0x00E0},  // modifiers
        {216, 239, 0x00E8},  // the keyboard's own functions
        {240, 271, 0x0100},  // media functions
    };
    for (const Run& run : runs) {
        for (std::size_t row = run.firstRow; row <= run.lastRow; ++row)
            EXPECT_EQ(KeyCodeTable[row].Code, run.firstCode + (row - run.firstRow)) << "row " << row;
    }
    const std::uint16_t mouse[] = {0x0300, 0x0301, 0x0302, 0x0303, 0x0305, 0x0306, 0x0309, 0x030A,
                                   0x0310, 0x0311, 0x0312, 0x0313, 0x0314, 0x0315, 0x0316, 0x0317};
    for (std::size_t i = 0; i < std::size(mouse); ++i)
        EXPECT_EQ(KeyCodeTable[272 + i].Code, mouse[i]) << "row " << 272 + i;
    EXPECT_EQ(KeyCodeTable[KEY_CODE_TABLE_ROWS - 1].Label, u"Mouse Btn 8");
}

TEST(KeyTablesTest, NoTwoRowsShareACodeOrANonZeroScanCode)
{
    for (const auto table : {kKeyTable, kStepTable}) {
        std::map<std::uint16_t, std::size_t> codes;
        std::map<std::uint16_t, std::size_t> scanCodes;
        for (std::size_t row = 0; row < table.size(); ++row) {
            const auto [codeAt, newCode] = codes.emplace(table[row].Code, row);
            EXPECT_TRUE(newCode) << "rows " << codeAt->second << " and " << row << " share a code";
            if (table[row].ScanCode == 0)
                continue;
            const auto [scanAt, newScan] = scanCodes.emplace(table[row].ScanCode, row);
            EXPECT_TRUE(newScan) << "rows " << scanAt->second << " and " << row << " share a scan code";
        }
    }
}

std::map<std::u16string, std::set<std::size_t>> RepeatedLabels(std::span<const KeyCodeEntry> table)
{
    std::map<std::u16string, std::set<std::size_t>> rowsByLabel;
    for (std::size_t row = 0; row < table.size(); ++row)
        rowsByLabel[std::u16string{table[row].Label}].insert(row);
    std::erase_if(rowsByLabel, [](const auto& entry) { return entry.second.size() < 2; });
    return rowsByLabel;
}

// A caption does not identify a code: these are the only labels on more than one row.
TEST(KeyTablesTest, OnlyTheKnownLabelsRepeat)
{
    const std::map<std::u16string, std::set<std::size_t>> keyTable = {
        {u"", {0, 232}},           {u"Return", {37, 155}}, {u"\\", {46, 97}}, {u"Pause", {69, 241}},
        {u"Stop", {117, 247}},     {u"Find", {123, 271}},  {u"Mute", {124, 252}},
    };
    EXPECT_EQ(RepeatedLabels(kKeyTable), keyTable);

    // The step table's row 51 takes the label of row 48.
    const std::map<std::u16string, std::set<std::size_t>> stepTable = {
        {u"Return", {37, 155}}, {u"\\", {46, 97}}, {u";", {48, 51}},
    };
    EXPECT_EQ(RepeatedLabels(kStepTable), stepTable);
}

// Texts whose quotes, grave accents, backslashes, trailing blanks, runs of blanks or non-ASCII
// letters are easily lost. Non-ASCII letters are spelled as code points so that the check does
// not depend on how a source file is encoded.
struct TextCase {
    const char* what;
    std::span<const KeyCodeEntry> table;
    std::size_t row;
    std::u16string_view label;
    std::u16string_view name;
};

// A case shows as its name, in the test listing and in failures, not as a dump of its bytes.
void PrintTo(const TextCase& c, std::ostream* os) { *os << c.what; }

class KeyTableTextTest : public testing::TestWithParam<TextCase> {};

TEST_P(KeyTableTextTest, HoldsTheExactText)
{
    const TextCase& c = GetParam();
    const KeyCodeEntry& row = c.table[c.row];
    EXPECT_EQ(row.Label, c.label);
    EXPECT_EQ(row.Name, c.name);
}

INSTANTIATE_TEST_SUITE_P(
    Traps, KeyTableTextTest,
    testing::Values(
        TextCase{"NameEndsInQuote", kKeyTable, 28, u"2", u"Keyboard 2 and @ - German: 2 and \""},
        TextCase{"StepNameEndsInBackslash", kStepTable, 28, u"2", u"Keyboard 2 and @ - German: 2 and \\"},
        TextCase{"AcuteThenGrave", kKeyTable, 43, u"=", u"Keyboard = and + - German: \u00B4 and `"},
        TextCase{"Backslashes", kKeyTable, 46, u"\\", u"Keyboard \\ and | - German: # and \\"},
        TextCase{"TrailingBlank47", kKeyTable, 47, u"#2", u"Keyboard (non US) # and ~ "},
        TextCase{"QuoteLabel", kKeyTable, 49, u"\"", u"Keyboard ' and \" - German: \u00E4 and \u00C4"},
        TextCase{"GraveLabel", kKeyTable, 50, u"`", u"Keyboard ` and ~ - German: ^ and \u00B0"},
        TextCase{"CommaLabel", kKeyTable, 51, u",", u"Keyboard , and < - German: , and ;"},
        TextCase{"StepSemicolonLabel", kStepTable, 51, u";", u"Keyboard , and < - German: , and ;"},
        TextCase{"NonUsBackslash", kKeyTable, 97, u"\\", u"Keyboard non US \\ and | German: < and >"},
        TextCase{"TrailingBlank98", kKeyTable, 98, u"App", u"Keyboard Application (Menu) "},
        TextCase{"TrailingBlank149", kKeyTable, 149, u"Lang9", u"Keyboard LANG9 "},
        TextCase{"TrailingBlank199", kKeyTable, 199, u"Keypad M*", u"Keypad Memory Multiply "},
        TextCase{"SixBlanks", kKeyTable, 276, u"Mouse Down/Right", u"Mouse Down/Right      (Rev. >= 101A)"},
        TextCase{"EightBlanks", kKeyTable, 277, u"Mouse Down/Left", u"Mouse Down/Left        (Rev. >= 101A)"},
        TextCase{"ElevenBlanks", kKeyTable, 278, u"Mouse Up/Right", u"Mouse Up/Right           (Rev. >= 101A)"},
        TextCase{"ThirteenBlanks", kKeyTable, 279, u"Mouse Up/Left", u"Mouse Up/Left             (Rev. >= 101A)"},
        TextCase{"Section", kKeyTable, 29, u"3", u"Keyboard 3 and # - German: 3 and \u00A7"},
        TextCase{"SharpS", kKeyTable, 42, u"-", u"Keyboard - and _ - German: \u00DF and ?"},
        TextCase{"UUmlaut", kKeyTable, 44, u"[", u"Keyboard [ and { - German: \u00FC and \u00DC"},
        TextCase{"OUmlaut", kKeyTable, 48, u";", u"Keyboard ; and : - German: \u00F6 and \u00D6"},
        TextCase{"StepAUmlaut", kStepTable, 49, u"\"", u"Keyboard ' and \" - German: \u00E4 and \u00C4"},
        TextCase{"EmptyLabel", kKeyTable, 232, u"", u"Reserved"}),
    testing::PrintToStringParamName());

// Rows 0 to 215 of the step table repeat the key table but for the name of row 28 and the label
// of row 51.
TEST(KeyTablesTest, StepTableRepeatsTheKeyTableButForTwoFields)
{
    for (std::size_t row = 0; row < KEYBOARD_CODE_TABLE_ROWS; ++row) {
        const KeyCodeEntry& key = KeyCodeTable[row];
        const KeyCodeEntry& step = KeyboardCodeTable[row];
        EXPECT_EQ(step.Code, key.Code) << "row " << row;
        EXPECT_EQ(step.ScanCode, key.ScanCode) << "row " << row;
        EXPECT_EQ(step.VirtualKey, key.VirtualKey) << "row " << row;
        EXPECT_EQ(step.Name == key.Name, row != 28) << "row " << row;
        EXPECT_EQ(step.Label == key.Label, row != 51) << "row " << row;
    }
}

// Every step row but row 0 is named by the low byte of its code alone.
TEST(KeyTablesTest, StepTableCodesFitInTheStepByte)
{
    for (std::size_t row = 1; row < KEYBOARD_CODE_TABLE_ROWS; ++row)
        EXPECT_LE(KeyboardCodeTable[row].Code, 0x00E7) << "row " << row;
}

// Modifier-list position k (1 to 8) is row k - 1, which names modifier 0xE0 + k - 1. These are
// not the labels of the key table's modifier rows.
TEST(KeyTablesTest, ModifierLabelsFollowTheModifierOrder)
{
    const std::u16string_view labels[] = {u"L-CTRL", u"L-Shift", u"L-ALT", u"L-GUI",
                                          u"R-CTRL", u"R-Shift", u"R-ALT", u"R-GUI"};
    const std::u16string_view keyLabels[] = {u"L-Ctr", u"L-Shift", u"L-Alt", u"L-Win",
                                             u"R-Ctr", u"R-Shift", u"R-Alt", u"R-Win"};
    for (std::size_t row = 0; row < MODIFIER_LABEL_TABLE_ROWS; ++row) {
        EXPECT_EQ(ModifierLabelTable[row].Code, 0x00E0 + row) << "row " << row;
        EXPECT_EQ(ModifierLabelTable[row].Label, labels[row]) << "row " << row;
        EXPECT_EQ(KeyCodeTable[208 + row].Code, ModifierLabelTable[row].Code) << "row " << row;
        EXPECT_EQ(KeyCodeTable[208 + row].Label, keyLabels[row]) << "row " << 208 + row;
    }
}

}  // namespace
