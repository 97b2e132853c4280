// Lookups over the key tables: plain linear scans from row 0, the first match wins.

#include "key_tables.h"

std::size_t FindRowByCode(std::span<const KeyCodeEntry> table, std::uint16_t value)
{
    for (std::size_t row = 0; row < table.size(); ++row) {
        if (table[row].Code == value)
            return row;
    }
    return 0;  // the "None" row
}

std::optional<std::size_t> FindRowByCode(std::span<const KeyLabelEntry> table, std::uint16_t value)
{
    for (std::size_t row = 0; row < table.size(); ++row) {
        if (table[row].Code == value)
            return row;
    }
    return std::nullopt;
}

std::size_t FindRowByScanCode(std::span<const KeyCodeEntry> table, std::uint16_t key)
{
    // A key value with one of the reserved bits above the extended flag set holds no row's
    // scan code and ends up at row 0 like any other miss.
    for (std::size_t row = 0; row < table.size(); ++row) {
        if (table[row].ScanCode == key)
            return row;
    }
    return 0;
}

int FnGroupOf(KeyCode code)
{
    if (code == KEYCODE_NONE)
        return 0;
    const auto value = static_cast<std::uint16_t>(code & 0x00FF);
    for (std::size_t row = 0; row < FN_KEY_TABLE_ROWS; ++row) {
        if (FnKeyTable[row].Code == value)
            return row < 3 ? 1 : 2;
    }
    return 0;
}
