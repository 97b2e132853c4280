// The macro page: the macro number and its mode above 31 step buttons in six columns, the last
// one alone in its row; the step buttons have no captions of their own (the page makes them from
// the steps).

#include "resources/dialogs/template_list.h"

namespace {

// Every step button is a tab stop, and its caption may wrap. The 40 by 40 buttons step 45 units
// across from x 4 to 229, so the last column ends at 269. They also step 45 units down from y 50,
// except that the last row starts at 274, one unit early, and ends at 314. Step n has id
// IDC_FIRST_STEP + n and sits at row n / 6, column n % 6, so step 30 is row 5, column 0, alone at
// x 4. The Clear button spans x 220 to 270, so it shares part of that row's height without
// overlapping step 30.
constexpr std::uint32_t StepButtonStyles = STYLE_TABSTOP | STYLE_MULTILINE;

//   kind                     id                      text          x    y    w    h   styles
const DialogControl MacroPageControls[] = {
    {ControlKind::PushButton, IDC_FIRST_STEP + 0,     u"",            4,  50,  40,  40, StepButtonStyles},
    {ControlKind::PushButton, IDC_FIRST_STEP + 1,     u"",           49,  50,  40,  40, StepButtonStyles},
    {ControlKind::PushButton, IDC_FIRST_STEP + 2,     u"",           94,  50,  40,  40, StepButtonStyles},
    {ControlKind::PushButton, IDC_FIRST_STEP + 3,     u"",          139,  50,  40,  40, StepButtonStyles},
    {ControlKind::PushButton, IDC_FIRST_STEP + 4,     u"",          184,  50,  40,  40, StepButtonStyles},
    {ControlKind::PushButton, IDC_FIRST_STEP + 5,     u"",          229,  50,  40,  40, StepButtonStyles},
    {ControlKind::PushButton, IDC_FIRST_STEP + 6,     u"",            4,  95,  40,  40, StepButtonStyles},
    {ControlKind::PushButton, IDC_FIRST_STEP + 7,     u"",           49,  95,  40,  40, StepButtonStyles},
    {ControlKind::PushButton, IDC_FIRST_STEP + 8,     u"",           94,  95,  40,  40, StepButtonStyles},
    {ControlKind::PushButton, IDC_FIRST_STEP + 9,     u"",          139,  95,  40,  40, StepButtonStyles},
    {ControlKind::PushButton, IDC_FIRST_STEP + 10,    u"",          184,  95,  40,  40, StepButtonStyles},
    {ControlKind::PushButton, IDC_FIRST_STEP + 11,    u"",          229,  95,  40,  40, StepButtonStyles},
    {ControlKind::PushButton, IDC_FIRST_STEP + 12,    u"",            4, 140,  40,  40, StepButtonStyles},
    {ControlKind::PushButton, IDC_FIRST_STEP + 13,    u"",           49, 140,  40,  40, StepButtonStyles},
    {ControlKind::PushButton, IDC_FIRST_STEP + 14,    u"",           94, 140,  40,  40, StepButtonStyles},
    {ControlKind::PushButton, IDC_FIRST_STEP + 15,    u"",          139, 140,  40,  40, StepButtonStyles},
    {ControlKind::PushButton, IDC_FIRST_STEP + 16,    u"",          184, 140,  40,  40, StepButtonStyles},
    {ControlKind::PushButton, IDC_FIRST_STEP + 17,    u"",          229, 140,  40,  40, StepButtonStyles},
    {ControlKind::PushButton, IDC_FIRST_STEP + 18,    u"",            4, 185,  40,  40, StepButtonStyles},
    {ControlKind::PushButton, IDC_FIRST_STEP + 19,    u"",           49, 185,  40,  40, StepButtonStyles},
    {ControlKind::PushButton, IDC_FIRST_STEP + 20,    u"",           94, 185,  40,  40, StepButtonStyles},
    {ControlKind::PushButton, IDC_FIRST_STEP + 21,    u"",          139, 185,  40,  40, StepButtonStyles},
    {ControlKind::PushButton, IDC_FIRST_STEP + 22,    u"",          184, 185,  40,  40, StepButtonStyles},
    {ControlKind::PushButton, IDC_FIRST_STEP + 23,    u"",          229, 185,  40,  40, StepButtonStyles},
    {ControlKind::PushButton, IDC_FIRST_STEP + 24,    u"",            4, 230,  40,  40, StepButtonStyles},
    {ControlKind::PushButton, IDC_FIRST_STEP + 25,    u"",           49, 230,  40,  40, StepButtonStyles},
    {ControlKind::PushButton, IDC_FIRST_STEP + 26,    u"",           94, 230,  40,  40, StepButtonStyles},
    {ControlKind::PushButton, IDC_FIRST_STEP + 27,    u"",          139, 230,  40,  40, StepButtonStyles},
    {ControlKind::PushButton, IDC_FIRST_STEP + 28,    u"",          184, 230,  40,  40, StepButtonStyles},
    {ControlKind::PushButton, IDC_FIRST_STEP + 29,    u"",          229, 230,  40,  40, StepButtonStyles},
    {ControlKind::PushButton, IDC_FIRST_STEP + 30,    u"",            4, 274,  40,  40, StepButtonStyles},
    {ControlKind::ComboBox,   IDC_MODE_LIST,          u"",          198,   4,  72,  30, ListStyles},
    {ControlKind::ComboBox,   IDC_MACRO_NUMBER_LIST,  u"",           45,   4,  72,  30, ListStyles},
    {ControlKind::StaticText, IDC_MACRO_NUMBER_LABEL, u"Macro Num",   4,   4,  39,  12, STYLE_VCENTER},
    {ControlKind::PushButton, IDC_CLEAR,              u"Clear",     220, 301,  50,  14, STYLE_TABSTOP},
    {ControlKind::StaticText, IDC_MODE_LABEL,         u"Mode",      169,   4,  26,  12, STYLE_VCENTER},
};

}  // namespace

// A child page of 274 by 319 units, like the other pages. Template order, which is tab order, puts
// the 31 steps first, then the mode list ahead of the number list to its left, then Clear, even
// though both lists sit above the steps. The header row runs: label at x 4 to 43, number list at
// 45 to 117, Mode label at 169 to 195 and mode list at 198 to 270. The mode list's items, Stable,
// Typing and Cell, come from DialogInitComboItems under IDD_MACRO.
const DialogTemplate MacroTemplate = {IDD_MACRO, DialogKind::Child, u"", 274, 319, 8, MacroPageControls};
