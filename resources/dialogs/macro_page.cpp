// The macro page: the macro number and its mode above 31 step buttons in six columns, the last
// one alone in its row; the step buttons have no captions of their own (the page makes them from
// the steps).

#include "template_list.h"

namespace {

constexpr std::uint32_t StepButtonStyles = STYLE_TABSTOP | STYLE_MULTILINE;
constexpr std::uint32_t ListStyles = STYLE_VSCROLL | STYLE_TABSTOP;

//   kind                     id    text          x    y    w    h   styles
const DialogControl MacroPageControls[] = {
    {ControlKind::PushButton, 1001, u"",            4,  50,  40,  40, StepButtonStyles},
    {ControlKind::PushButton, 1002, u"",           49,  50,  40,  40, StepButtonStyles},
    {ControlKind::PushButton, 1003, u"",           94,  50,  40,  40, StepButtonStyles},
    {ControlKind::PushButton, 1004, u"",          139,  50,  40,  40, StepButtonStyles},
    {ControlKind::PushButton, 1005, u"",          184,  50,  40,  40, StepButtonStyles},
    {ControlKind::PushButton, 1006, u"",          229,  50,  40,  40, StepButtonStyles},
    {ControlKind::PushButton, 1007, u"",            4,  95,  40,  40, StepButtonStyles},
    {ControlKind::PushButton, 1008, u"",           49,  95,  40,  40, StepButtonStyles},
    {ControlKind::PushButton, 1009, u"",           94,  95,  40,  40, StepButtonStyles},
    {ControlKind::PushButton, 1010, u"",          139,  95,  40,  40, StepButtonStyles},
    {ControlKind::PushButton, 1011, u"",          184,  95,  40,  40, StepButtonStyles},
    {ControlKind::PushButton, 1012, u"",          229,  95,  40,  40, StepButtonStyles},
    {ControlKind::PushButton, 1013, u"",            4, 140,  40,  40, StepButtonStyles},
    {ControlKind::PushButton, 1014, u"",           49, 140,  40,  40, StepButtonStyles},
    {ControlKind::PushButton, 1015, u"",           94, 140,  40,  40, StepButtonStyles},
    {ControlKind::PushButton, 1016, u"",          139, 140,  40,  40, StepButtonStyles},
    {ControlKind::PushButton, 1017, u"",          184, 140,  40,  40, StepButtonStyles},
    {ControlKind::PushButton, 1018, u"",          229, 140,  40,  40, StepButtonStyles},
    {ControlKind::PushButton, 1019, u"",            4, 185,  40,  40, StepButtonStyles},
    {ControlKind::PushButton, 1020, u"",           49, 185,  40,  40, StepButtonStyles},
    {ControlKind::PushButton, 1021, u"",           94, 185,  40,  40, StepButtonStyles},
    {ControlKind::PushButton, 1022, u"",          139, 185,  40,  40, StepButtonStyles},
    {ControlKind::PushButton, 1023, u"",          184, 185,  40,  40, StepButtonStyles},
    {ControlKind::PushButton, 1024, u"",          229, 185,  40,  40, StepButtonStyles},
    {ControlKind::PushButton, 1025, u"",            4, 230,  40,  40, StepButtonStyles},
    {ControlKind::PushButton, 1026, u"",           49, 230,  40,  40, StepButtonStyles},
    {ControlKind::PushButton, 1027, u"",           94, 230,  40,  40, StepButtonStyles},
    {ControlKind::PushButton, 1028, u"",          139, 230,  40,  40, StepButtonStyles},
    {ControlKind::PushButton, 1029, u"",          184, 230,  40,  40, StepButtonStyles},
    {ControlKind::PushButton, 1030, u"",          229, 230,  40,  40, StepButtonStyles},
    {ControlKind::PushButton, 1031, u"",            4, 274,  40,  40, StepButtonStyles},
    {ControlKind::ComboBox,   1045, u"",          198,   4,  72,  30, ListStyles},
    {ControlKind::ComboBox,   1046, u"",           45,   4,  72,  30, ListStyles},
    {ControlKind::StaticText, 1072, u"Macro Num",   4,   4,  39,  12, STYLE_VCENTER},
    {ControlKind::PushButton, 1047, u"Clear",     220, 301,  50,  14, STYLE_TABSTOP},
    {ControlKind::StaticText, 1071, u"Mode",      169,   4,  26,  12, STYLE_VCENTER},
};

}  // namespace

const DialogTemplate MacroTemplate = {IDD_MACRO, DialogKind::Child, u"", 274, 319, 8, MacroPageControls};
