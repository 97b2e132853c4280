// The lookups by code, by scan code and by FN group.

#include "keytables/key_tables.h"

#include <gtest/gtest.h>

#include <set>

namespace {

const std::span<const KeyCodeEntry> kKeyTable{KeyCodeTable};
const std::span<const KeyCodeEntry> kStepTable{KeyboardCodeTable};

// Every row is found again by its own code, and by its scan code unless that is 0: a released
// key can select every row that has a scan code, and no row without one but row 0.
TEST(KeyLookupsTest, EveryRowIsFoundByItsCodeAndScanCode)
{
    for (const auto table : {kKeyTable, kStepTable}) {
        for (std::size_t row = 0; row < table.size(); ++row) {
            EXPECT_EQ(FindRowByCode(table, table[row].Code), row);
            EXPECT_EQ(FindRowByScanCode(table, table[row].ScanCode), table[row].ScanCode ? row : 0);
        }
    }
}

// A table that breaks the uniqueness rule shows that the scans stop at the first equal row.
TEST(KeyLookupsTest, FirstMatchingRowWins)
{
    const KeyCodeEntry rows[] = {
        {KEYCODE_NONE, u"None", 0x0000, 0, u""},
        {0x0004, u"first", 0x001E, 0, u"A"},
        {0x0004, u"second", 0x001E, 0, u"A"},
    };
    EXPECT_EQ(FindRowByCode(rows, 0x0004), 1u);
    EXPECT_EQ(FindRowByScanCode(rows, 0x001E), 1u);

    const KeyLabelEntry labels[] = {{0x00E1, u"one"}, {0x00E0, u"two"}, {0x00E0, u"three"}};
    EXPECT_EQ(FindRowByCode(labels, 0x00E0), std::optional<std::size_t>{1});
}

struct CodeCase {
    const char* what;
    std::uint16_t code;
    std::size_t keyRow;   // in KeyCodeTable, 0 for a miss
    std::size_t stepRow;  // in KeyboardCodeTable, 0 for a miss
};

// A case shows as its name, in the test listing and in failures, not as a dump of its bytes.
void PrintTo(const CodeCase& c, std::ostream* os) { *os << c.what; }

class FindRowByCodeTest : public testing::TestWithParam<CodeCase> {};

TEST_P(FindRowByCodeTest, FindsTheRowOrRowZero)
{
    const CodeCase& c = GetParam();
    EXPECT_EQ(FindRowByCode(kKeyTable, c.code), c.keyRow);
    EXPECT_EQ(FindRowByCode(kStepTable, c.code), c.stepRow);
}

INSTANTIATE_TEST_SUITE_P(
    Codes, FindRowByCodeTest,
    testing::Values(CodeCase{"None", KEYCODE_NONE, 0, 0},
                    CodeCase{"Zero", 0x0000, 0, 0},
                    CodeCase{"FirstUsage", 0x0004, 1, 1},
                    CodeCase{"LastBeforeGap", 0x00A4, 161, 161},
                    CodeCase{"InGap", 0x00A5, 0, 0},
                    CodeCase{"FirstAfterGap", 0x00B0, 162, 162},
                    CodeCase{"RightGui", 0x00E7, 215, 215},
                    CodeCase{"LockingLeftControl", 0x00E8, 216, 0},
                    CodeCase{"Fn1", 0x00FF, 239, 0},
                    CodeCase{"MediaPlay", 0x0100, 240, 0},
                    CodeCase{"MediaFind", 0x011F, 271, 0},
                    CodeCase{"MediaBeyond", 0x0120, 0, 0},
                    CodeCase{"MacroZero", 0x0200, 0, 0},
                    CodeCase{"MouseNoDiagonal", 0x0304, 0, 0},
                    CodeCase{"MouseButton8", 0x0317, 287, 0},
                    CodeCase{"MouseBeyond", 0x0318, 0, 0},
                    CodeCase{"Led", 0x0401, 0, 0},
                    CodeCase{"UserMacro", 0x0500, 0, 0},
                    CodeCase{"ModifierCombination", 0xE004, 0, 0}),
    testing::PrintToStringParamName());

// A macro step is named by its byte; the bytes without a row give an empty caption.
TEST(KeyLookupsTest, StepBytesWithoutARowFindRowZero)
{
    std::set<unsigned> misses = {0x00, 0x01, 0x02, 0x03, 0xDE, 0xDF};
    for (unsigned b = 0xA5; b <= 0xAF; ++b)
        misses.insert(b);
    for (unsigned b = 0xE8; b <= 0xFE; ++b)
        misses.insert(b);
    for (unsigned b = 0x00; b <= 0xFE; ++b) {
        const std::size_t row = FindRowByCode(kStepTable, static_cast<std::uint16_t>(b));
        if (misses.contains(b)) {
            EXPECT_EQ(row, 0u) << "step byte " << b;
            EXPECT_EQ(KeyboardCodeTable[row].Label, u"") << "step byte " << b;
        } else {
            EXPECT_NE(row, 0u) << "step byte " << b;
            EXPECT_EQ(KeyboardCodeTable[row].Code, b) << "step byte " << b;
        }
    }
}

// The modifier table's miss is no row; row 0 (left Control) is a hit.
TEST(KeyLookupsTest, ModifierLookupTellsRowZeroFromNoRow)
{
    const std::span<const KeyLabelEntry> modifiers{ModifierLabelTable};
    EXPECT_EQ(FindRowByCode(modifiers, 0x00E0), std::optional<std::size_t>{0});
    EXPECT_EQ(ModifierLabelTable[*FindRowByCode(modifiers, 0x00E0)].Label, u"L-CTRL");
    EXPECT_EQ(FindRowByCode(modifiers, 0x00E7), std::optional<std::size_t>{7});
    for (const std::uint16_t highByte : {0x00, 0x01, 0x03, 0x04, 0x05, 0xDF, 0xE8, 0xFF})
        EXPECT_EQ(FindRowByCode(modifiers, highByte), std::nullopt) << "high byte " << highByte;
    // The whole code of a combination is not a modifier: callers pass its high byte.
    EXPECT_EQ(FindRowByCode(modifiers, 0xE004), std::nullopt);
}

struct ScanCase {
    const char* what;
    std::uint16_t key;
    std::size_t keyRow;
    std::size_t stepRow;
};

void PrintTo(const ScanCase& c, std::ostream* os) { *os << c.what; }

class FindRowByScanCodeTest : public testing::TestWithParam<ScanCase> {};

TEST_P(FindRowByScanCodeTest, FindsTheRowOrRowZero)
{
    const ScanCase& c = GetParam();
    EXPECT_EQ(FindRowByScanCode(kKeyTable, c.key), c.keyRow);
    EXPECT_EQ(FindRowByScanCode(kStepTable, c.key), c.stepRow);
}

INSTANTIATE_TEST_SUITE_P(
    Keys, FindRowByScanCodeTest,
    testing::Values(ScanCase{"Zero", 0x0000, 0, 0},
                    ScanCase{"NoSuchKey", 0x0064, 0, 0},
                    ScanCase{"Comma", 0x0033, 51, 51},
                    ScanCase{"Return", 0x001C, 37, 37},
                    ScanCase{"KeypadEnterIsExtended", 0x011C, 85, 85},
                    ScanCase{"Slash", 0x0035, 53, 53},
                    ScanCase{"KeypadSlashIsExtended", 0x0135, 81, 81},
                    ScanCase{"LeftAlt", 0x0038, 210, 210},
                    ScanCase{"RightAltIsExtended", 0x0138, 214, 214},
                    ScanCase{"Escape", 0x0001, 38, 38},
                    ScanCase{"ReservedBit25", 0x021C, 0, 0},
                    ScanCase{"ReservedBits25To27", 0x0E01, 0, 0},
                    ScanCase{"AllTwelveBits", 0x0FFF, 0, 0}),
    testing::PrintToStringParamName());

// The same key gives a different caption in the two dialogs.
TEST(KeyLookupsTest, CommaKeyIsCaptionedBySemicolonInTheStepTable)
{
    EXPECT_EQ(KeyCodeTable[FindRowByScanCode(kKeyTable, 0x0033)].Label, u",");
    EXPECT_EQ(KeyboardCodeTable[FindRowByScanCode(kStepTable, 0x0033)].Label, u";");
}

struct FnCase {
    const char* what;
    KeyCode code;
    FnGroup group;
};

void PrintTo(const FnCase& c, std::ostream* os) { *os << c.what; }

class FnGroupOfTest : public testing::TestWithParam<FnCase> {};

TEST_P(FnGroupOfTest, GroupsByTheLowByte)
{
    EXPECT_EQ(FnGroupOf(GetParam().code), GetParam().group);
}

INSTANTIATE_TEST_SUITE_P(
    Codes, FnGroupOfTest,
    testing::Values(FnCase{"StickyFn1", 0x00FB, FN_GROUP_FN1},
                    FnCase{"LockingFn1", 0x00FD, FN_GROUP_FN1},
                    FnCase{"Fn1", 0x00FF, FN_GROUP_FN1},
                    FnCase{"StickyFn2", 0x00FA, FN_GROUP_FN2},
                    FnCase{"LockingFn2", 0x00FC, FN_GROUP_FN2},
                    FnCase{"Fn2", 0x00FE, FN_GROUP_FN2},
                    FnCase{"NoneDespiteLowByteFF", KEYCODE_NONE, FN_GROUP_NONE},
                    FnCase{"HighByteIgnoredMedia", 0x01FF, FN_GROUP_FN1},
                    FnCase{"HighByteIgnoredModifier", 0xE0FB, FN_GROUP_FN1},
                    FnCase{"HighByteIgnoredFF", 0xFFFE, FN_GROUP_FN2},
                    FnCase{"CountingFn", 0x00F9, FN_GROUP_NONE},
                    FnCase{"Reserved", 0x00F8, FN_GROUP_NONE},
                    FnCase{"Zero", 0x0000, FN_GROUP_NONE},
                    FnCase{"HighByteOnly", 0xFB00, FN_GROUP_NONE}),
    testing::PrintToStringParamName());

}  // namespace
