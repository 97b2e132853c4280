#include "dialogs/scan_codes.h"

namespace {

// Qt's native scan code on X11 and Wayland is the Linux input code plus this.
constexpr std::uint32_t NativeCodeOffset = 8;

struct ScanCodePair {
    std::uint16_t InputCode;  // Linux input code (KEY_*)
    std::uint16_t PcScanCode;
};

// The keys of the standard PC keyboard. Input codes 1 to 88 are their set-1 codes, except Num Lock,
// which the PC reports as an extended key; Print Screen and Pause get the codes that the key tables
// hold for them.
constexpr ScanCodePair ScanCodes[] = {
    {  1, 0x001},  // KEY_ESC
    {  2, 0x002},  // KEY_1
    {  3, 0x003},  // KEY_2
    {  4, 0x004},  // KEY_3
    {  5, 0x005},  // KEY_4
    {  6, 0x006},  // KEY_5
    {  7, 0x007},  // KEY_6
    {  8, 0x008},  // KEY_7
    {  9, 0x009},  // KEY_8
    { 10, 0x00A},  // KEY_9
    { 11, 0x00B},  // KEY_0
    { 12, 0x00C},  // KEY_MINUS
    { 13, 0x00D},  // KEY_EQUAL
    { 14, 0x00E},  // KEY_BACKSPACE
    { 15, 0x00F},  // KEY_TAB
    { 16, 0x010},  // KEY_Q
    { 17, 0x011},  // KEY_W
    { 18, 0x012},  // KEY_E
    { 19, 0x013},  // KEY_R
    { 20, 0x014},  // KEY_T
    { 21, 0x015},  // KEY_Y
    { 22, 0x016},  // KEY_U
    { 23, 0x017},  // KEY_I
    { 24, 0x018},  // KEY_O
    { 25, 0x019},  // KEY_P
    { 26, 0x01A},  // KEY_LEFTBRACE
    { 27, 0x01B},  // KEY_RIGHTBRACE
    { 28, 0x01C},  // KEY_ENTER
    { 29, 0x01D},  // KEY_LEFTCTRL
    { 30, 0x01E},  // KEY_A
    { 31, 0x01F},  // KEY_S
    { 32, 0x020},  // KEY_D
    { 33, 0x021},  // KEY_F
    { 34, 0x022},  // KEY_G
    { 35, 0x023},  // KEY_H
    { 36, 0x024},  // KEY_J
    { 37, 0x025},  // KEY_K
    { 38, 0x026},  // KEY_L
    { 39, 0x027},  // KEY_SEMICOLON
    { 40, 0x028},  // KEY_APOSTROPHE
    { 41, 0x029},  // KEY_GRAVE
    { 42, 0x02A},  // KEY_LEFTSHIFT
    { 43, 0x02B},  // KEY_BACKSLASH
    { 44, 0x02C},  // KEY_Z
    { 45, 0x02D},  // KEY_X
    { 46, 0x02E},  // KEY_C
    { 47, 0x02F},  // KEY_V
    { 48, 0x030},  // KEY_B
    { 49, 0x031},  // KEY_N
    { 50, 0x032},  // KEY_M
    { 51, 0x033},  // KEY_COMMA
    { 52, 0x034},  // KEY_DOT
    { 53, 0x035},  // KEY_SLASH
    { 54, 0x036},  // KEY_RIGHTSHIFT
    { 55, 0x037},  // KEY_KPASTERISK
    { 56, 0x038},  // KEY_LEFTALT
    { 57, 0x039},  // KEY_SPACE
    { 58, 0x03A},  // KEY_CAPSLOCK
    { 59, 0x03B},  // KEY_F1
    { 60, 0x03C},  // KEY_F2
    { 61, 0x03D},  // KEY_F3
    { 62, 0x03E},  // KEY_F4
    { 63, 0x03F},  // KEY_F5
    { 64, 0x040},  // KEY_F6
    { 65, 0x041},  // KEY_F7
    { 66, 0x042},  // KEY_F8
    { 67, 0x043},  // KEY_F9
    { 68, 0x044},  // KEY_F10
    { 69, 0x145},  // KEY_NUMLOCK
    { 70, 0x046},  // KEY_SCROLLLOCK
    { 71, 0x047},  // KEY_KP7
    { 72, 0x048},  // KEY_KP8
    { 73, 0x049},  // KEY_KP9
    { 74, 0x04A},  // KEY_KPMINUS
    { 75, 0x04B},  // KEY_KP4
    { 76, 0x04C},  // KEY_KP5
    { 77, 0x04D},  // KEY_KP6
    { 78, 0x04E},  // KEY_KPPLUS
    { 79, 0x04F},  // KEY_KP1
    { 80, 0x050},  // KEY_KP2
    { 81, 0x051},  // KEY_KP3
    { 82, 0x052},  // KEY_KP0
    { 83, 0x053},  // KEY_KPDOT
    { 86, 0x056},  // KEY_102ND
    { 87, 0x057},  // KEY_F11
    { 88, 0x058},  // KEY_F12
    { 96, 0x11C},  // KEY_KPENTER
    { 97, 0x11D},  // KEY_RIGHTCTRL
    { 98, 0x135},  // KEY_KPSLASH
    { 99, 0x054},  // KEY_SYSRQ
    {100, 0x138},  // KEY_RIGHTALT
    {102, 0x147},  // KEY_HOME
    {103, 0x148},  // KEY_UP
    {104, 0x149},  // KEY_PAGEUP
    {105, 0x14B},  // KEY_LEFT
    {106, 0x14D},  // KEY_RIGHT
    {107, 0x14F},  // KEY_END
    {108, 0x150},  // KEY_DOWN
    {109, 0x151},  // KEY_PAGEDOWN
    {110, 0x152},  // KEY_INSERT
    {111, 0x153},  // KEY_DELETE
    {119, 0x045},  // KEY_PAUSE
    {125, 0x15B},  // KEY_LEFTMETA
    {126, 0x15C},  // KEY_RIGHTMETA
    {127, 0x15D},  // KEY_COMPOSE
};

}  // namespace

std::uint16_t PcScanCodeFromNative(std::uint32_t nativeScanCode)
{
    if (nativeScanCode < NativeCodeOffset)
        return 0;
    const std::uint32_t inputCode = nativeScanCode - NativeCodeOffset;
    for (const ScanCodePair& pair : ScanCodes) {
        if (pair.InputCode == inputCode)
            return pair.PcScanCode;
    }
    return 0;
}
