// The key selection dialog: a modifier and a key, or a macro, for one key of a layer.

#include "resources/dialogs/template_list.h"

namespace {

constexpr std::uint32_t LabelStyles = STYLE_VCENTER | STYLE_GROUP;

//   kind                     id                  text          x    y    w    h   styles
const DialogControl KeySelectControls[] = {
    {ControlKind::ComboBox,   IDC_MODIFIER_LIST,  u"",           41,  11, 186,  30, ListStyles},
    {ControlKind::ComboBox,   IDC_KEY_LIST,       u"",           41,  29, 186,  30, ListStyles},
    {ControlKind::ComboBox,   IDC_MACRO_LIST,     u"",           41,  63, 186,  30, ListStyles},
    {ControlKind::StaticText, IDC_MODIFIER_LABEL, u"Modifier",    7,  11,  26,  12, LabelStyles},
    {ControlKind::StaticText, IDC_KEY_LABEL,      u"Key",         7,  29,  32,  12, LabelStyles},
    {ControlKind::StaticText, IDC_MACRO_LABEL,    u"Macro",       7,  63,  20,  12, LabelStyles},
    {ControlKind::PushButton, IDC_OK,             u"OK",        128,  89,  50,  14, STYLE_TABSTOP},
    {ControlKind::PushButton, IDC_CANCEL,         u"Abbrechen", 180,  89,  50,  14, STYLE_TABSTOP},
    {ControlKind::StaticText, IDC_OR_LABEL,       u"Or",        100,  48,  38,   8, STYLE_ALIGN_CENTER | STYLE_GROUP},
    {ControlKind::PushButton, IDC_CLEAR,          u"Clear",       7,  89,  50,  14, STYLE_TABSTOP},
};

}  // namespace

const DialogTemplate KeySelectTemplate = {
    IDD_KEY_SELECT, DialogKind::ModalPopup, u"Select Key or Function", 237, 110, 8, KeySelectControls};
