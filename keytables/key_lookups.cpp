// Lookups over the key tables: one linear scan from row 0 in which the first match wins.

#include "keytables/key_tables.h"

namespace {

// The first row whose `field` equals value; no row when none does.
template <class Row, class Field>
std::optional<std::size_t> FirstRow(std::span<const Row> table, Field Row::*field, std::uint16_t value)
{
    for (std::size_t row = 0; row < table.size(); ++row) {
        if (table[row].*field == value)
            return row;
    }
    return std::nullopt;
}

}  // namespace

std::size_t FindRowByCode(std::span<const KeyCodeEntry> table, std::uint16_t value)
{
    return FirstRow(table, &KeyCodeEntry::Code, value).value_or(0);  // the "None" row
}

std::optional<std::size_t> FindRowByCode(std::span<const KeyLabelEntry> table, std::uint16_t value)
{
    return FirstRow(table, &KeyLabelEntry::Code, value);
}

std::size_t FindRowByScanCode(std::span<const KeyCodeEntry> table, std::uint16_t key)
{
    // A key value with one of the reserved bits above the extended flag set holds no row's
    // scan code and ends up at row 0 like any other miss.
    return FirstRow(table, &KeyCodeEntry::ScanCode, key).value_or(0);
}

static_assert(2 * FN1_GROUP_ROWS == FN_KEY_TABLE_ROWS, "three codes for each FN layer");

FnGroup FnGroupOf(KeyCode code)
{
    if (code == KEYCODE_NONE)
        return FN_GROUP_NONE;
    const auto row =
        FirstRow(std::span<const KeyLabelEntry>(FnKeyTable), &KeyLabelEntry::Code, ValueOf(code));
    if (!row)
        return FN_GROUP_NONE;
    return *row < FN1_GROUP_ROWS ? FN_GROUP_FN1 : FN_GROUP_FN2;
}
