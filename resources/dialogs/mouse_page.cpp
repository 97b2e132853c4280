// The pointing-device page: function, option switches, axes, dead zones, ballistic switches and
// the ballistic table of eight values. The sixth edit of the table has the id 5, not 1020.

#include "template_list.h"

namespace {

constexpr std::uint32_t LabelStyles = STYLE_GROUP;
constexpr std::uint32_t BoxStyles = STYLE_TABSTOP;
constexpr std::uint32_t EditStyles = STYLE_BORDER | STYLE_TABSTOP;

//   kind                     id    text                    x    y    w    h   styles
const DialogControl MouseControls[] = {
    {ControlKind::StaticText, 1056, u"Funktion",              4,   5,  28,   8, LabelStyles},
    {ControlKind::ComboBox,   1052, u"",                     49,   4, 137,  30, STYLE_VSCROLL | STYLE_TABSTOP},
    {ControlKind::CheckBox,   1003, u"Analoges Rad",         49,  21, 137,  10, BoxStyles},
    {ControlKind::CheckBox,   1004, u"Optisches Rad",        49,  34, 137,  10, BoxStyles},
    {ControlKind::CheckBox,   1005, u"Auto Range",           49,  47, 137,  10, BoxStyles},
    {ControlKind::CheckBox,   1006, u"Auto Center",          49,  60, 137,  10, BoxStyles},
    {ControlKind::CheckBox,   1007, u"Reduce Range",         49,  73, 137,  10, BoxStyles},
    {ControlKind::CheckBox,   1008, u"Invert X",             49,  86, 137,  10, BoxStyles},
    {ControlKind::CheckBox,   1009, u"Invert Y",             49,  99, 137,  10, BoxStyles},
    {ControlKind::CheckBox,   1010, u"Invert Z",             49, 112, 137,  10, BoxStyles},
    {ControlKind::StaticText, 1058, u"Axen Min",              4, 135,  30,   8, LabelStyles},
    {ControlKind::Edit,       1011, u"",                     85, 133,  27,  14, EditStyles},
    {ControlKind::StaticText, 1059, u"Axen Max",              4, 151,  33,   8, LabelStyles},
    {ControlKind::Edit,       1012, u"",                     85, 149,  27,  14, EditStyles},
    {ControlKind::StaticText, 1060, u"Dead Zone X/Y Achse",   4, 167,  70,   8, LabelStyles},
    {ControlKind::Edit,       1013, u"",                     85, 165,  27,  14, EditStyles},
    {ControlKind::StaticText, 1061, u"Dead Zone Z-Achse",     4, 183,  64,   8, LabelStyles},
    {ControlKind::Edit,       1014, u"",                     85, 181,  27,  14, EditStyles},
    {ControlKind::StaticText, 1064, u"Balistische Tabelle",   4, 261,  58,   8, LabelStyles},
    {ControlKind::Edit,       1015, u"",                     14, 275,  27,  14, EditStyles},
    {ControlKind::Edit,       1016, u"",                     45, 275,  27,  14, EditStyles},
    {ControlKind::Edit,       1017, u"",                     76, 275,  27,  14, EditStyles},
    {ControlKind::Edit,       1018, u"",                    107, 275,  27,  14, EditStyles},
    {ControlKind::Edit,       1019, u"",                    138, 275,  27,  14, EditStyles},
    {ControlKind::Edit,          5, u"",                    169, 275,  27,  14, EditStyles},
    {ControlKind::Edit,       1021, u"",                    200, 275,  27,  14, EditStyles},
    {ControlKind::Edit,       1022, u"",                    231, 275,  27,  14, EditStyles},
    {ControlKind::StaticText, 1062, u"Balistische Optionen",  4, 206,  65,   8, LabelStyles},
    {ControlKind::CheckBox,   1023, u"X",                    87, 207,  20,  10, BoxStyles},
    {ControlKind::CheckBox,   1024, u"Y",                    87, 219,  20,  10, BoxStyles},
    {ControlKind::CheckBox,   1025, u"Z",                    87, 231,  20,  10, BoxStyles},
    {ControlKind::CheckBox,   1026, u"Z Slow mode",          87, 243,  56,  10, BoxStyles},
    {ControlKind::StaticText, 1057, u"Optionen",              4,  21,  30,   8, LabelStyles},
    {ControlKind::PushButton, 1027, u"Defaults",            195, 301,  75,  14, STYLE_TABSTOP},
};

}  // namespace

const DialogTemplate MouseTemplate = {IDD_MOUSE, DialogKind::Child, u"", 274, 319, 8, MouseControls};
