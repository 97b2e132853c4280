// The key tables as constant data: complete before any code runs, never written, nothing to
// construct or destroy. Both key tables are built from the one row list in key_shared_rows.def,
// so the macro-step table cannot drift from the key table's first 216 rows.

#include "keytables/key_tables.h"

#include <algorithm>

namespace {

// Argument order follows how a row is read: code, scan code, label, name, then the virtual
// key, which nothing reads.
constexpr KeyCodeEntry Row(std::uint16_t code, std::uint16_t scanCode, std::u16string_view label,
                           std::u16string_view name, std::uint16_t virtualKey)
{
    // The parameters arrive in reading order but are passed in KeyCodeEntry's member order: code,
    // name, scan code, virtual key, label. A caller that swaps label and name gets no compile
    // error, because both are u16string_view, so the order of Row's parameters is the only guard.
    // The views point at string literals, which live for the whole program, so storing them in the
    // constant tables cannot dangle.
    return KeyCodeEntry{code, name, scanCode, virtualKey, label};
}

}  // namespace

// The shared rows come first, and rows that differ for macro steps take their first label and name
// here. Rows 216 to 287 are appended after them, so the numbers in the row comments hold only
// while key_shared_rows.def yields exactly 216 rows. For example, row 239 holds code 0x00FF, FN1.
// Among the mouse codes, 0x0304, 0x0307 and 0x0308 have no row.
constexpr KeyCodeEntry KeyCodeTable[KEY_CODE_TABLE_ROWS] = {
#define SHARED_ROW(code, scan, label, name, vk) Row(code, scan, label, name, vk),
#define SHARED_ROW_STEP_DIFFERS(code, scan, label, name, vk, stepLabel, stepName) \
    Row(code, scan, label, name, vk),
#include "keytables/key_shared_rows.def"
#undef SHARED_ROW
#undef SHARED_ROW_STEP_DIFFERS

    // The keyboard's own functions: locking and sticky modifiers, FN keys.
    /* 216 */ Row(0x00E8, 0x0000, u"Lock L-Ctrl", u"Locking LeftControl", 0x00),
    /* 217 */ Row(0x00E9, 0x0000, u"Lock L-Shift", u"Locking LeftShift", 0x00),
    /* 218 */ Row(0x00EA, 0x0000, u"Lock L-Alt", u"Locking LeftAlt (Option)", 0x00),
    /* 219 */ Row(0x00EB, 0x0000, u"Lock L-GUI", u"Locking LeftGUI (Windows/Command)", 0x00),
    /* 220 */ Row(0x00EC, 0x0000, u"Lock R-Ctrl", u"Locking RightControl", 0x00),
    /* 221 */ Row(0x00ED, 0x0000, u"Lock R-Shift", u"Locking RightShift", 0x00),
    /* 222 */ Row(0x00EE, 0x0000, u"Lock R-Alt", u"Locking RightAlt (Option)", 0x00),
    /* 223 */ Row(0x00EF, 0x0000, u"Lock R-GUI", u"Locking RighGUI (Windows/Command)", 0x00),
    /* 224 */ Row(0x00F0, 0x0000, u"Sticky L-Ctrl", u"Sticky LeftControl", 0x00),
    /* 225 */ Row(0x00F1, 0x0000, u"Sticky L-Shift", u"Sticky LeftShift", 0x00),
    /* 226 */ Row(0x00F2, 0x0000, u"Sticky L-Alt", u"Sticky LeftAlt (Option)", 0x00),
    /* 227 */ Row(0x00F3, 0x0000, u"Sticky L-GUI", u"Sticky LeftGUI (Windows/Command)", 0x00),
    /* 228 */ Row(0x00F4, 0x0000, u"Sticky R-Ctrl", u"Sticky RightControl", 0x00),
    /* 229 */ Row(0x00F5, 0x0000, u"Sticky R-Shift", u"Sticky RightShift", 0x00),
    /* 230 */ Row(0x00F6, 0x0000, u"Sticky R-Alt", u"Sticky RightAlt (Option)", 0x00),
    /* 231 */ Row(0x00F7, 0x0000, u"Sticky R-GUI", u"Sticky RighGUI (Windows/Command)", 0x00),
    /* 232 */ Row(0x00F8, 0x0000, u"", u"Reserved", 0x00),
    /* 233 */ Row(0x00F9, 0x0000, u"Counting FN", u"Counting FN-Key", 0x00),
    /* 234 */ Row(0x00FA, 0x0000, u"Sticky FN2", u"Sticky FN2", 0x00),
    /* 235 */ Row(0x00FB, 0x0000, u"Sticky FN1", u"Sticky FN1", 0x00),
    /* 236 */ Row(0x00FC, 0x0000, u"Lock FN2", u"Locking FN2", 0x00),
    /* 237 */ Row(0x00FD, 0x0000, u"Lock FN1", u"Locking FN1", 0x00),
    /* 238 */ Row(0x00FE, 0x0000, u"FN2", u"FN2", 0x00),
    /* 239 */ Row(0x00FF, 0x0000, u"FN1", u"FN1", 0x00),

    // Media functions; the virtual key holds the consumer usage.
    /* 240 */ Row(0x0100, 0x0000, u"Play", u"Play", 0xB0),
    /* 241 */ Row(0x0101, 0x0000, u"Pause", u"Pause", 0xB1),
    /* 242 */ Row(0x0102, 0x0000, u"Record", u"Record", 0xB2),
    /* 243 */ Row(0x0103, 0x0000, u"Fast Forward", u"Fast Forward", 0xB3),
    /* 244 */ Row(0x0104, 0x0000, u"Rewind", u"Rewind", 0xB4),
    /* 245 */ Row(0x0105, 0x0000, u"Next Track", u"Next Track", 0xB5),
    /* 246 */ Row(0x0106, 0x0000, u"Previous Track", u"Previous Track", 0xB6),
    /* 247 */ Row(0x0107, 0x0000, u"Stop", u"Stop", 0xB7),
    /* 248 */ Row(0x0108, 0x0000, u"Eject", u"Eject", 0xB8),
    /* 249 */ Row(0x0109, 0x0000, u"Random Play", u"Random Play", 0xB9),
    /* 250 */ Row(0x010A, 0x0000, u"Stop/Eject", u"Stop/Eject", 0xCC),
    /* 251 */ Row(0x010B, 0x0000, u"Play/Pause", u"Play/Pause", 0xCD),
    /* 252 */ Row(0x010C, 0x0000, u"Mute", u"Mute", 0xE2),
    /* 253 */ Row(0x010D, 0x0000, u"Volume +", u"Volume +", 0xE9),
    /* 254 */ Row(0x010E, 0x0000, u"Volume -", u"Volume -", 0xEA),
    /* 255 */ Row(0x010F, 0x0000, u"Word App", u"Launch Word Processor", 0x184),
    /* 256 */ Row(0x0110, 0x0000, u"Text App", u"Launch Text Editor", 0x185),
    /* 257 */ Row(0x0111, 0x0000, u"Excel App", u"Launch Spreadsheet", 0x186),
    /* 258 */ Row(0x0112, 0x0000, u"Gfx App", u"Launch Graphics Editor", 0x187),
    /* 259 */ Row(0x0113, 0x0000, u"Present. App", u"Launch Presentation App", 0x188),
    /* 260 */ Row(0x0114, 0x0000, u"DB App", u"Launch Database App", 0x189),
    /* 261 */ Row(0x0115, 0x0000, u"Emailer", u"Launch Emailer", 0x18A),
    /* 262 */ Row(0x0116, 0x0000, u"Newsreader", u"Launch Newsreader", 0x18B),
    /* 263 */ Row(0x0117, 0x0000, u"Voicemail", u"Launch Voicemail", 0x18C),
    /* 264 */ Row(0x0118, 0x0000, u"Addr. Book", u"Launch Address Book", 0x18D),
    /* 265 */ Row(0x0119, 0x0000, u"Calender", u"Launch Calender", 0x18E),
    /* 266 */ Row(0x011A, 0x0000, u"Calculator", u"Launch Calculator", 0x192),
    /* 267 */ Row(0x011B, 0x0000, u"Explorer", u"Launch Local Browser", 0x194),
    /* 268 */ Row(0x011C, 0x0000, u"WWW", u"Launch Internet Browser", 0x196),
    /* 269 */ Row(0x011D, 0x0000, u"Cmd Line", u"Command Line", 0x1A0),
    /* 270 */ Row(0x011E, 0x0000, u"Help Center", u"Help Center", 0x1A6),
    /* 271 */ Row(0x011F, 0x0000, u"Find", u"Find", 0x21F),

    // Mouse functions.
    /* 272 */ Row(0x0300, 0x0000, u"Mouse Right", u"Mouse Right", 0x00),
    /* 273 */ Row(0x0301, 0x0000, u"Mouse Left", u"Mouse Left", 0x00),
    /* 274 */ Row(0x0302, 0x0000, u"Mouse Down", u"Mouse Down", 0x00),
    /* 275 */ Row(0x0303, 0x0000, u"Mouse Up", u"Mouse Up", 0x00),
    /* 276 */ Row(0x0305, 0x0000, u"Mouse Down/Right", u"Mouse Down/Right      (Rev. >= 101A)", 0x00),
    /* 277 */ Row(0x0306, 0x0000, u"Mouse Down/Left", u"Mouse Down/Left        (Rev. >= 101A)", 0x00),
    /* 278 */ Row(0x0309, 0x0000, u"Mouse Up/Right", u"Mouse Up/Right           (Rev. >= 101A)", 0x00),
    /* 279 */ Row(0x030A, 0x0000, u"Mouse Up/Left", u"Mouse Up/Left             (Rev. >= 101A)", 0x00),
    /* 280 */ Row(0x0310, 0x0000, u"Mouse L-Btn", u"Mouse Left Button", 0x01),
    /* 281 */ Row(0x0311, 0x0000, u"Mouse R-Btn", u"Mouse Right Button", 0x02),
    /* 282 */ Row(0x0312, 0x0000, u"Mouse C-Button", u"Mouse Center Button", 0x04),
    /* 283 */ Row(0x0313, 0x0000, u"Mouse Btn 4", u"Mouse Button 4", 0x05),
    /* 284 */ Row(0x0314, 0x0000, u"Mouse Btn 5", u"Mouse Button 5", 0x06),
    /* 285 */ Row(0x0315, 0x0000, u"Mouse Btn 6", u"Mouse Button 6", 0x00),
    /* 286 */ Row(0x0316, 0x0000, u"Mouse Btn 7", u"Mouse Button 7", 0x00),
    /* 287 */ Row(0x0317, 0x0000, u"Mouse Btn 8", u"Mouse Button 8", 0x00),
};

// The same rows are expanded from the same file, but SHARED_ROW_STEP_DIFFERS rows take stepLabel
// and stepName. At any index below 216, code, scan code and virtual key therefore equal those at
// that index of KeyCodeTable, and only the texts can differ. The table stops after the shared
// rows, so FN, media and mouse codes have no row here. A KEYBOARD_CODE_TABLE_ROWS smaller than the
// row count of the file fails to compile with too many initialisers.
constexpr KeyCodeEntry KeyboardCodeTable[KEYBOARD_CODE_TABLE_ROWS] = {
#define SHARED_ROW(code, scan, label, name, vk) Row(code, scan, label, name, vk),
#define SHARED_ROW_STEP_DIFFERS(code, scan, label, name, vk, stepLabel, stepName) \
    Row(code, scan, stepLabel, stepName, vk),
#include "keytables/key_shared_rows.def"
#undef SHARED_ROW
#undef SHARED_ROW_STEP_DIFFERS
};

// An array with fewer initialisers than its bound still compiles, its missing rows zeroed;
// every real row has a name, so a lost row shows as an empty one.
static_assert(std::ranges::none_of(KeyCodeTable, [](const KeyCodeEntry& row) { return row.Name.empty(); }));
// This catches the other direction for KeyboardCodeTable: a bound larger than the file's row count
// zero-fills the tail, which leaves an empty Name and fails this check at compile time. The check
// tests Name rather than label because row 232 of KeyCodeTable, Reserved, has an empty label, so a
// label check would reject a real row.
static_assert(std::ranges::none_of(KeyboardCodeTable,
                                   [](const KeyCodeEntry& row) { return row.Name.empty(); }));

// Modifier names of the key dialog's modifier list and of the captions of modifier combinations.
constexpr KeyLabelEntry ModifierLabelTable[MODIFIER_LABEL_TABLE_ROWS] = {
    {0x00E0, u"L-CTRL"},
    {0x00E1, u"L-Shift"},
    {0x00E2, u"L-ALT"},
    {0x00E3, u"L-GUI"},
    {0x00E4, u"R-CTRL"},
    {0x00E5, u"R-Shift"},
    {0x00E6, u"R-ALT"},
    {0x00E7, u"R-GUI"},
};

// Rows 0 to 2: the FN1 group, rows 3 to 5: the FN2 group. Only the codes are read.
constexpr KeyLabelEntry FnKeyTable[FN_KEY_TABLE_ROWS] = {
    {0x00FB, u"Sticky FN1"},
    {0x00FD, u"Locking FN1"},
    {0x00FF, u"FN1"},
    {0x00FA, u"Sticky FN2"},
    {0x00FC, u"Locking FN2"},
    {0x00FE, u"FN2"},
};

// The bound MODIFIER_LABEL_TABLE_ROWS must match the eight rows listed. If it were 9, the ninth
// row would be zero-filled to code 0 with an empty label and fail here. If it were 7, the eighth
// initialiser would not compile.
static_assert(std::ranges::none_of(ModifierLabelTable, [](const KeyLabelEntry& row) { return row.Label.empty(); }));
// Only the codes of FnKeyTable are read, yet the labels are what make a lost row visible. A
// zero-filled row would carry code 0 with an empty label, and that code could otherwise pass
// unnoticed into the FN1 or FN2 group, whose boundaries sit at fixed indices 0 to 2 and 3 to 5.
static_assert(std::ranges::none_of(FnKeyTable, [](const KeyLabelEntry& row) { return row.Label.empty(); }));
