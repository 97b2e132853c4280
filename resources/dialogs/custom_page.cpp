// The other-settings page: 16 custom bytes in two rows of eight hexadecimal fields, and the lock
// key of each FN key. Bytes 11 to 15 reuse the ids 1023 to 1027.

#include "template_list.h"

namespace {

constexpr std::uint32_t ByteStyles = STYLE_ALIGN_CENTER | STYLE_BORDER | STYLE_TABSTOP;
constexpr std::uint32_t ListStyles = STYLE_VSCROLL | STYLE_TABSTOP;

//   kind                     id          text            x    y    w    h   styles
const DialogControl CustomControls[] = {
    {ControlKind::Edit,       1030,       u"",            13,  30,  27,  14, ByteStyles},
    {ControlKind::Edit,       1031,       u"",            44,  30,  27,  14, ByteStyles},
    {ControlKind::Edit,       1032,       u"",            75,  30,  27,  14, ByteStyles},
    {ControlKind::Edit,       1033,       u"",           106,  30,  27,  14, ByteStyles},
    {ControlKind::Edit,       1034,       u"",           137,  30,  27,  14, ByteStyles},
    {ControlKind::Edit,       1035,       u"",           168,  30,  27,  14, ByteStyles},
    {ControlKind::Edit,       1036,       u"",           199,  30,  27,  14, ByteStyles},
    {ControlKind::Edit,       1037,       u"",           230,  30,  27,  14, ByteStyles},
    {ControlKind::Edit,       1038,       u"",            13,  47,  27,  14, ByteStyles},
    {ControlKind::Edit,       1039,       u"",            44,  47,  27,  14, ByteStyles},
    {ControlKind::Edit,       1040,       u"",            75,  47,  27,  14, ByteStyles},
    {ControlKind::Edit,       1023,       u"",           106,  47,  27,  14, ByteStyles},
    {ControlKind::Edit,       1024,       u"",           137,  47,  27,  14, ByteStyles},
    {ControlKind::Edit,       1025,       u"",           168,  47,  27,  14, ByteStyles},
    {ControlKind::Edit,       1026,       u"",           199,  47,  27,  14, ByteStyles},
    {ControlKind::Edit,       1027,       u"",           230,  47,  27,  14, ByteStyles},
    {ControlKind::PushButton, 1029,       u"Default",    181,  66,  75,  14, STYLE_TABSTOP},
    {ControlKind::GroupBox,   1065,       u"Custom Bytes",  4,  12, 266,  77},
    {ControlKind::GroupBox,   1066,       u"Lock Keys",     4,  97, 266,  47},
    {ControlKind::ComboBox,   1002,       u"",            92, 107, 109,  30, ListStyles},
    {ControlKind::ComboBox,   1003,       u"",            92, 123, 109,  30, ListStyles},
    {ControlKind::StaticText, IDC_STATIC, u"FN1",         72, 110,  14,   8, STYLE_GROUP},
    {ControlKind::StaticText, IDC_STATIC, u"FN2",         72, 124,  14,   8, STYLE_GROUP},
};

}  // namespace

const DialogTemplate CustomTemplate = {IDD_CUSTOM, DialogKind::Child, u"", 274, 319, 8, CustomControls};
