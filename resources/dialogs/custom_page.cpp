// The other-settings page: 16 custom bytes in two rows of eight hexadecimal fields, and the lock
// key of each FN key. Bytes 11 to 15 reuse the ids 1023 to 1027.

#include "resources/dialogs/template_list.h"

namespace {

// Each of the 16 byte edits is centred, framed and a tab stop. The fields are 27 units wide and
// their x steps by 31 from 13 to 230, so they sit 4 units apart and the last ends at 257. Row two
// sits 17 units below row one (y 30 and 47), which leaves 3 units under each 14-unit-high field.
// Array index n maps to row n / 8, column n % 8.
constexpr std::uint32_t ByteStyles = STYLE_ALIGN_CENTER | STYLE_BORDER | STYLE_TABSTOP;

//   kind                     id                         text            x    y    w    h   styles
const DialogControl CustomControls[] = {
    {ControlKind::Edit,       IDC_CUSTOM_BYTE_EDITS[0],  u"",            13,  30,  27,  14, ByteStyles},
    {ControlKind::Edit,       IDC_CUSTOM_BYTE_EDITS[1],  u"",            44,  30,  27,  14, ByteStyles},
    {ControlKind::Edit,       IDC_CUSTOM_BYTE_EDITS[2],  u"",            75,  30,  27,  14, ByteStyles},
    {ControlKind::Edit,       IDC_CUSTOM_BYTE_EDITS[3],  u"",           106,  30,  27,  14, ByteStyles},
    {ControlKind::Edit,       IDC_CUSTOM_BYTE_EDITS[4],  u"",           137,  30,  27,  14, ByteStyles},
    {ControlKind::Edit,       IDC_CUSTOM_BYTE_EDITS[5],  u"",           168,  30,  27,  14, ByteStyles},
    {ControlKind::Edit,       IDC_CUSTOM_BYTE_EDITS[6],  u"",           199,  30,  27,  14, ByteStyles},
    {ControlKind::Edit,       IDC_CUSTOM_BYTE_EDITS[7],  u"",           230,  30,  27,  14, ByteStyles},
    {ControlKind::Edit,       IDC_CUSTOM_BYTE_EDITS[8],  u"",            13,  47,  27,  14, ByteStyles},
    {ControlKind::Edit,       IDC_CUSTOM_BYTE_EDITS[9],  u"",            44,  47,  27,  14, ByteStyles},
    {ControlKind::Edit,       IDC_CUSTOM_BYTE_EDITS[10], u"",            75,  47,  27,  14, ByteStyles},
    {ControlKind::Edit,       IDC_CUSTOM_BYTE_EDITS[11], u"",           106,  47,  27,  14, ByteStyles},
    {ControlKind::Edit,       IDC_CUSTOM_BYTE_EDITS[12], u"",           137,  47,  27,  14, ByteStyles},
    {ControlKind::Edit,       IDC_CUSTOM_BYTE_EDITS[13], u"",           168,  47,  27,  14, ByteStyles},
    {ControlKind::Edit,       IDC_CUSTOM_BYTE_EDITS[14], u"",           199,  47,  27,  14, ByteStyles},
    {ControlKind::Edit,       IDC_CUSTOM_BYTE_EDITS[15], u"",           230,  47,  27,  14, ByteStyles},
    {ControlKind::PushButton, IDC_CUSTOM_DEFAULTS,       u"Default",    181,  66,  75,  14, STYLE_TABSTOP},
    {ControlKind::GroupBox,   IDC_CUSTOM_BYTES_GROUP,    u"Custom Bytes",  4,  12, 266,  77},
    {ControlKind::GroupBox,   IDC_LOCK_KEYS_GROUP,       u"Lock Keys",     4,  97, 266,  47},
    {ControlKind::ComboBox,   IDC_FN1_LOCK_KEY,          u"",            92, 107, 109,  30, ListStyles},
    {ControlKind::ComboBox,   IDC_FN2_LOCK_KEY,          u"",            92, 123, 109,  30, ListStyles},
    {ControlKind::StaticText, IDC_STATIC,                u"FN1",         72, 110,  14,   8, STYLE_GROUP},
    {ControlKind::StaticText, IDC_STATIC,                u"FN2",         72, 124,  14,   8, STYLE_GROUP},
};

}  // namespace

// A child page of 274 by 319 dialog units, the size the layer, macro and mouse pages also use. In
// tab order the 16 byte edits come first, byte 0 to 15 row by row, then Default, then the two
// lock-key combo boxes. Both combo boxes get their items from the LockKeys list, keyed by
// IDD_CUSTOM.
const DialogTemplate CustomTemplate = {IDD_CUSTOM, DialogKind::Child, u"", 274, 319, 8, CustomControls};
