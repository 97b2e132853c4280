// The key selection dialog: a modifier and a key, or a macro, for one key of a layer.

#include "template_list.h"

namespace {

constexpr std::uint32_t ListStyles = STYLE_VSCROLL | STYLE_TABSTOP;
constexpr std::uint32_t LabelStyles = STYLE_VCENTER | STYLE_GROUP;

//   kind                     id    text          x    y    w    h   styles
const DialogControl KeySelectControls[] = {
    {ControlKind::ComboBox,   1042, u"",           41,  11, 186,  30, ListStyles},
    {ControlKind::ComboBox,   1043, u"",           41,  29, 186,  30, ListStyles},
    {ControlKind::ComboBox,   1004, u"",           41,  63, 186,  30, ListStyles},
    {ControlKind::StaticText, 1068, u"Modifier",    7,  11,  26,  12, LabelStyles},
    {ControlKind::StaticText, 1067, u"Key",         7,  29,  32,  12, LabelStyles},
    {ControlKind::StaticText, 1069, u"Macro",       7,  63,  20,  12, LabelStyles},
    {ControlKind::PushButton, 1044, u"OK",        128,  89,  50,  14, STYLE_TABSTOP},
    {ControlKind::PushButton, 1028, u"Abbrechen", 180,  89,  50,  14, STYLE_TABSTOP},
    {ControlKind::StaticText, 1070, u"Or",        100,  48,  38,   8, STYLE_ALIGN_CENTER | STYLE_GROUP},
    {ControlKind::PushButton, 1047, u"Clear",       7,  89,  50,  14, STYLE_TABSTOP},
};

}  // namespace

const DialogTemplate KeySelectTemplate = {
    IDD_KEY_SELECT, DialogKind::ModalPopup, u"Select Key or Function", 237, 110, 8, KeySelectControls};
