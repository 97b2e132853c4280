// The pointing-device page: function, option switches, axes, dead zones, ballistic switches and
// the ballistic table of eight values. The sixth edit of the table has the id 5, not 1020.

#include "resources/dialogs/template_list.h"

namespace {

// Labels here only start a group and carry no alignment style, so they are left- and top-aligned.
// The name is local to this file's unnamed namespace, as is the different LabelStyles of the key
// selection dialog.
constexpr std::uint32_t LabelStyles = STYLE_GROUP;
// Check boxes are tab stops only. The eight option boxes at x 49 stack 13 units apart from y 21 to
// 112, and the four ballistic boxes at x 87 stack 12 units apart from y 207 to 243.
constexpr std::uint32_t BoxStyles = STYLE_TABSTOP;
// Edits are framed tab stops with left-aligned text, unlike the centred byte edits of the
// other-settings page. The four value edits at x 85 step 16 units down from y 133. The eight
// ballistic table edits at y 275 step 31 units across from x 14, so edit n starts at 14 + 31n and
// the last one ends at 258.
constexpr std::uint32_t EditStyles = STYLE_BORDER | STYLE_TABSTOP;

//   kind                     id                            text                    x    y    w    h   styles
const DialogControl MouseControls[] = {
    {ControlKind::StaticText, IDC_FUNCTION_LABEL,           u"Funktion",              4,   5,  28,   8, LabelStyles},
    {ControlKind::ComboBox,   IDC_FUNCTION_LIST,            u"",                     49,   4, 137,  30, ListStyles},
    {ControlKind::CheckBox,   IDC_ANALOG_WHEEL,             u"Analoges Rad",         49,  21, 137,  10, BoxStyles},
    {ControlKind::CheckBox,   IDC_OPTICAL_WHEEL,            u"Optisches Rad",        49,  34, 137,  10, BoxStyles},
    {ControlKind::CheckBox,   IDC_AUTO_RANGE,               u"Auto Range",           49,  47, 137,  10, BoxStyles},
    {ControlKind::CheckBox,   IDC_AUTO_CENTER,              u"Auto Center",          49,  60, 137,  10, BoxStyles},
    {ControlKind::CheckBox,   IDC_REDUCE_RANGE,             u"Reduce Range",         49,  73, 137,  10, BoxStyles},
    {ControlKind::CheckBox,   IDC_INVERT_X,                 u"Invert X",             49,  86, 137,  10, BoxStyles},
    {ControlKind::CheckBox,   IDC_INVERT_Y,                 u"Invert Y",             49,  99, 137,  10, BoxStyles},
    {ControlKind::CheckBox,   IDC_INVERT_Z,                 u"Invert Z",             49, 112, 137,  10, BoxStyles},
    {ControlKind::StaticText, IDC_AXIS_MIN_LABEL,           u"Axen Min",              4, 135,  30,   8, LabelStyles},
    {ControlKind::Edit,       IDC_AXIS_MIN,                 u"",                     85, 133,  27,  14, EditStyles},
    {ControlKind::StaticText, IDC_AXIS_MAX_LABEL,           u"Axen Max",              4, 151,  33,   8, LabelStyles},
    {ControlKind::Edit,       IDC_AXIS_MAX,                 u"",                     85, 149,  27,  14, EditStyles},
    {ControlKind::StaticText, IDC_DEAD_ZONE_XY_LABEL,       u"Dead Zone X/Y Achse",   4, 167,  70,   8, LabelStyles},
    {ControlKind::Edit,       IDC_DEAD_ZONE_XY,             u"",                     85, 165,  27,  14, EditStyles},
    {ControlKind::StaticText, IDC_DEAD_ZONE_Z_LABEL,        u"Dead Zone Z-Achse",     4, 183,  64,   8, LabelStyles},
    {ControlKind::Edit,       IDC_DEAD_ZONE_Z,              u"",                     85, 181,  27,  14, EditStyles},
    {ControlKind::StaticText, IDC_BALLISTIC_TABLE_LABEL,    u"Balistische Tabelle",   4, 261,  58,   8, LabelStyles},
    {ControlKind::Edit,       IDC_BALLISTIC_TABLE_EDITS[0], u"",                     14, 275,  27,  14, EditStyles},
    {ControlKind::Edit,       IDC_BALLISTIC_TABLE_EDITS[1], u"",                     45, 275,  27,  14, EditStyles},
    {ControlKind::Edit,       IDC_BALLISTIC_TABLE_EDITS[2], u"",                     76, 275,  27,  14, EditStyles},
    {ControlKind::Edit,       IDC_BALLISTIC_TABLE_EDITS[3], u"",                    107, 275,  27,  14, EditStyles},
    {ControlKind::Edit,       IDC_BALLISTIC_TABLE_EDITS[4], u"",                    138, 275,  27,  14, EditStyles},
    {ControlKind::Edit,       IDC_BALLISTIC_TABLE_EDITS[5], u"",                    169, 275,  27,  14, EditStyles},
    {ControlKind::Edit,       IDC_BALLISTIC_TABLE_EDITS[6], u"",                    200, 275,  27,  14, EditStyles},
    {ControlKind::Edit,       IDC_BALLISTIC_TABLE_EDITS[7], u"",                    231, 275,  27,  14, EditStyles},
    {ControlKind::StaticText, IDC_BALLISTIC_OPTIONS_LABEL,  u"Balistische Optionen",  4, 206,  65,   8, LabelStyles},
    {ControlKind::CheckBox,   IDC_BALLISTIC_X,              u"X",                    87, 207,  20,  10, BoxStyles},
    {ControlKind::CheckBox,   IDC_BALLISTIC_Y,              u"Y",                    87, 219,  20,  10, BoxStyles},
    {ControlKind::CheckBox,   IDC_BALLISTIC_Z,              u"Z",                    87, 231,  20,  10, BoxStyles},
    {ControlKind::CheckBox,   IDC_BALLISTIC_Z_SLOW,         u"Z Slow mode",          87, 243,  56,  10, BoxStyles},
    {ControlKind::StaticText, IDC_OPTIONS_LABEL,            u"Optionen",              4,  21,  30,   8, LabelStyles},
    {ControlKind::PushButton, IDC_MOUSE_DEFAULTS,           u"Defaults",            195, 301,  75,  14, STYLE_TABSTOP},
};

}  // namespace

// A child page of 274 by 319 units. Template order is tab order, so Tab reaches the eight
// ballistic table edits at y 275 before the ballistic check boxes above them at y 207 to 243, and
// the Defaults button comes last. The function list gets its five items from DialogInitComboItems
// under IDD_MOUSE, in PointerFunctions order.
const DialogTemplate MouseTemplate = {IDD_MOUSE, DialogKind::Child, u"", 274, 319, 8, MouseControls};
