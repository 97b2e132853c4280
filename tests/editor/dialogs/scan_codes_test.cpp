// The mapping of Qt's native key codes to the PC scan codes of the key tables.

#include "dialogs/scan_codes.h"
#include "keytables/key_tables.h"

#include <gtest/gtest.h>

#include <map>
#include <set>

namespace {

// Native codes on X11 and Wayland are Linux input codes + 8; far above any keyboard's.
constexpr std::uint32_t NativeCodesTried = 1024;

TEST(ScanCodes, EveryScanCodeOfTheKeyTableHasItsKey)
{
    std::set<std::uint16_t> reachable;
    for (std::uint32_t native = 0; native < NativeCodesTried; ++native)
        reachable.insert(PcScanCodeFromNative(native));
    for (std::size_t row = 0; row < KEY_CODE_TABLE_ROWS; ++row) {
        const std::uint16_t scanCode = KeyCodeTable[row].ScanCode;
        if (scanCode != 0) {
            EXPECT_TRUE(reachable.count(scanCode)) << "row " << row << " scan code 0x" << std::hex << scanCode;
        }
    }
}

TEST(ScanCodes, NoTwoKeysShareAScanCode)
{
    std::map<std::uint16_t, std::uint32_t> nativeOf;
    for (std::uint32_t native = 0; native < NativeCodesTried; ++native) {
        const std::uint16_t scanCode = PcScanCodeFromNative(native);
        if (scanCode == 0)
            continue;
        const auto [it, inserted] = nativeOf.emplace(scanCode, native);
        EXPECT_TRUE(inserted) << "natives " << it->second << " and " << native << " give 0x" << std::hex << scanCode;
    }
}

struct NativeCase {
    std::uint32_t Native;
    std::uint16_t ScanCode;
};

TEST(ScanCodes, NativeCodesGiveSetOneCodes)
{
    const NativeCase cases[] = {
        {38, 0x1E},    // A
        {9, 0x01},     // Escape
        {36, 0x1C},    // Return
        {104, 0x11C},  // keypad Enter: extended
        {105, 0x11D},  // right Control: extended
        {37, 0x1D},    // left Control
        {77, 0x145},   // Num Lock: extended on the PC
        {127, 0x45},   // Pause
        {107, 0x54},   // Print Screen, as the key table holds it
        {114, 0x14D},  // right arrow
        {135, 0x15D},  // menu key
        {0, 0},        // nothing below the offset
        {8, 0},        // input code 0 is no key
        {92, 0},       // input code 84 is unused
        {121, 0},      // mute: no PC set-1 key of the table
    };
    for (const NativeCase& c : cases)
        EXPECT_EQ(PcScanCodeFromNative(c.Native), c.ScanCode) << c.Native;
}

}  // namespace
