/*
 * Turns the native scan code of a Qt key event into the PC scan code that the key tables hold. It
 * subtracts the fixed offset to reach the Linux input code, then looks that code up in a table of
 * pairs. Keys the table lacks, and native codes below the offset, give 0, the value the key
 * capture dialog passes for a key without a scan code.
 */
#include "dialogs/scan_codes.h"

#include <linux/input-event-codes.h>

namespace {

// Qt's native scan code on X11 and Wayland is the Linux input code plus this.
constexpr std::uint32_t NativeCodeOffset = 8;

// One key of the standard PC keyboard: its Linux input code and the scan code that the key tables
// hold for it.
struct ScanCodePair {
    std::uint16_t InputCode;  // Linux input code, KEY_*
    // A set-1 code; the extended keys carry 0x100 on top, as Left Ctrl 0x01D against Right Ctrl
    // 0x11D shows.
    std::uint16_t PcScanCode;
};

// The keys of the standard PC keyboard. Input codes KEY_ESC to KEY_F12 (1 to 88) are their set-1
// codes, except Num Lock, which the PC reports as an extended key; Print Screen and Pause get the
// codes that the key tables hold for them.
constexpr ScanCodePair ScanCodes[] = {
    {KEY_ESC,        0x001},
    {KEY_1,          0x002},
    {KEY_2,          0x003},
    {KEY_3,          0x004},
    {KEY_4,          0x005},
    {KEY_5,          0x006},
    {KEY_6,          0x007},
    {KEY_7,          0x008},
    {KEY_8,          0x009},
    {KEY_9,          0x00A},
    {KEY_0,          0x00B},
    {KEY_MINUS,      0x00C},
    {KEY_EQUAL,      0x00D},
    {KEY_BACKSPACE,  0x00E},
    {KEY_TAB,        0x00F},
    {KEY_Q,          0x010},
    {KEY_W,          0x011},
    {KEY_E,          0x012},
    {KEY_R,          0x013},
    {KEY_T,          0x014},
    {KEY_Y,          0x015},
    {KEY_U,          0x016},
    {KEY_I,          0x017},
    {KEY_O,          0x018},
    {KEY_P,          0x019},
    {KEY_LEFTBRACE,  0x01A},
    {KEY_RIGHTBRACE, 0x01B},
    {KEY_ENTER,      0x01C},
    {KEY_LEFTCTRL,   0x01D},
    {KEY_A,          0x01E},
    {KEY_S,          0x01F},
    {KEY_D,          0x020},
    {KEY_F,          0x021},
    {KEY_G,          0x022},
    {KEY_H,          0x023},
    {KEY_J,          0x024},
    {KEY_K,          0x025},
    {KEY_L,          0x026},
    {KEY_SEMICOLON,  0x027},
    {KEY_APOSTROPHE, 0x028},
    {KEY_GRAVE,      0x029},
    {KEY_LEFTSHIFT,  0x02A},
    {KEY_BACKSLASH,  0x02B},
    {KEY_Z,          0x02C},
    {KEY_X,          0x02D},
    {KEY_C,          0x02E},
    {KEY_V,          0x02F},
    {KEY_B,          0x030},
    {KEY_N,          0x031},
    {KEY_M,          0x032},
    {KEY_COMMA,      0x033},
    {KEY_DOT,        0x034},
    {KEY_SLASH,      0x035},
    {KEY_RIGHTSHIFT, 0x036},
    {KEY_KPASTERISK, 0x037},
    {KEY_LEFTALT,    0x038},
    {KEY_SPACE,      0x039},
    {KEY_CAPSLOCK,   0x03A},
    {KEY_F1,         0x03B},
    {KEY_F2,         0x03C},
    {KEY_F3,         0x03D},
    {KEY_F4,         0x03E},
    {KEY_F5,         0x03F},
    {KEY_F6,         0x040},
    {KEY_F7,         0x041},
    {KEY_F8,         0x042},
    {KEY_F9,         0x043},
    {KEY_F10,        0x044},
    {KEY_NUMLOCK,    0x145},
    {KEY_SCROLLLOCK, 0x046},
    {KEY_KP7,        0x047},
    {KEY_KP8,        0x048},
    {KEY_KP9,        0x049},
    {KEY_KPMINUS,    0x04A},
    {KEY_KP4,        0x04B},
    {KEY_KP5,        0x04C},
    {KEY_KP6,        0x04D},
    {KEY_KPPLUS,     0x04E},
    {KEY_KP1,        0x04F},
    {KEY_KP2,        0x050},
    {KEY_KP3,        0x051},
    {KEY_KP0,        0x052},
    {KEY_KPDOT,      0x053},
    {KEY_102ND,      0x056},
    {KEY_F11,        0x057},
    {KEY_F12,        0x058},
    {KEY_KPENTER,    0x11C},
    {KEY_RIGHTCTRL,  0x11D},
    {KEY_KPSLASH,    0x135},
    {KEY_SYSRQ,      0x054},
    {KEY_RIGHTALT,   0x138},
    {KEY_HOME,       0x147},
    {KEY_UP,         0x148},
    {KEY_PAGEUP,     0x149},
    {KEY_LEFT,       0x14B},
    {KEY_RIGHT,      0x14D},
    {KEY_END,        0x14F},
    {KEY_DOWN,       0x150},
    {KEY_PAGEDOWN,   0x151},
    {KEY_INSERT,     0x152},
    {KEY_DELETE,     0x153},
    {KEY_PAUSE,      0x045},
    {KEY_LEFTMETA,   0x15B},
    {KEY_RIGHTMETA,  0x15C},
    {KEY_COMPOSE,    0x15D},
};

}  // namespace

std::uint16_t PcScanCodeFromNative(std::uint32_t nativeScanCode)
{
    // A native code below the offset names no input code; without this return, the unsigned
    // subtraction would wrap to a value near 2^32.
    if (nativeScanCode < NativeCodeOffset)
        return 0;
    // For example, native code 9 gives input code 1 (KEY_ESC), which the table maps to 0x001.
    const std::uint32_t inputCode = nativeScanCode - NativeCodeOffset;
    // A linear search in table order; the first row with a matching input code decides the result.
    for (const ScanCodePair& pair : ScanCodes) {
        if (pair.InputCode == inputCode)
            return pair.PcScanCode;
    }
    // Input codes outside the table, such as media or other extra keys, end up here and count as
    // keys without a scan code.
    return 0;
}
