#pragma once
// The key tables: every selectable key code with its long name, button label and PC scan code.

#include "keycode/key_code.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

// High byte of a KeyCode.
enum KeyCodeKind : std::uint8_t {
    KEYKIND_KEYBOARD = 0x00,
    KEYKIND_MEDIA = 0x01,
    KEYKIND_MACRO = 0x02,
    KEYKIND_MOUSE = 0x03,
    KEYKIND_LED = 0x04,
    KEYKIND_USER_MACRO = 0x05,
};

// The kind of a code (its high byte: a KeyCodeKind or a modifier) and its value within the kind
// (its low byte).
constexpr std::uint8_t KindOf(KeyCode code)
{
    return std::uint8_t(code >> 8);
}
constexpr std::uint8_t ValueOf(KeyCode code)
{
    return std::uint8_t(code & 0xFF);
}

struct KeyCodeEntry {
    std::uint16_t Code;
    std::u16string_view Name;
    std::uint16_t ScanCode;    // set-1 scan code, 0x100 added for an extended key; 0 for none
    std::uint16_t VirtualKey;  // Windows virtual-key code (media rows: consumer usage); read by nothing
    std::u16string_view Label;
};

struct KeyLabelEntry {
    std::uint16_t Code;
    std::u16string_view Label;
};

inline constexpr std::size_t KEY_CODE_TABLE_ROWS = 288;
inline constexpr std::size_t KEYBOARD_CODE_TABLE_ROWS = 216;
inline constexpr std::size_t MODIFIER_LABEL_TABLE_ROWS = 8;
inline constexpr std::size_t FN_KEY_TABLE_ROWS = 6;

extern const KeyCodeEntry KeyCodeTable[KEY_CODE_TABLE_ROWS];
extern const KeyCodeEntry KeyboardCodeTable[KEYBOARD_CODE_TABLE_ROWS];
extern const KeyLabelEntry ModifierLabelTable[MODIFIER_LABEL_TABLE_ROWS];
extern const KeyLabelEntry FnKeyTable[FN_KEY_TABLE_ROWS];

// First row whose Code equals value; row 0 ("None") when none does.
std::size_t FindRowByCode(std::span<const KeyCodeEntry> table, std::uint16_t value);
// First row whose Code equals value; no row when none does (distinct from row 0).
std::optional<std::size_t> FindRowByCode(std::span<const KeyLabelEntry> table, std::uint16_t value);
// First row whose ScanCode equals key; row 0 when none does.
std::size_t FindRowByScanCode(std::span<const KeyCodeEntry> table, std::uint16_t key);

// The FN groups of FnKeyTable: its first FN1_GROUP_ROWS rows form the FN1 group, the rows after
// them the FN2 group.
enum FnGroup : int {
    FN_GROUP_NONE = 0,
    FN_GROUP_FN1 = 1,
    FN_GROUP_FN2 = 2,
};
inline constexpr std::size_t FN1_GROUP_ROWS = 3;

// The FN group of a code by its low byte; FN_GROUP_NONE for a code of neither group and for
// KEYCODE_NONE.
FnGroup FnGroupOf(KeyCode code);
