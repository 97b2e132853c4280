// The two dialogs of a macro step: one key, or the time of the first step of a "Cell" macro.

#include "template_list.h"

namespace {

constexpr std::uint32_t ListStyles = STYLE_VSCROLL | STYLE_TABSTOP;

//   kind                     id    text          x    y    w    h   styles
const DialogControl KeySelectMacroControls[] = {
    {ControlKind::ComboBox,   1043, u"",           38,   7, 177,  30, ListStyles},
    {ControlKind::StaticText, 1067, u"Key",         7,   7,  29,  12, STYLE_VCENTER},
    {ControlKind::PushButton, 1044, u"OK",         54,  27,  50,  14, STYLE_TABSTOP},
    {ControlKind::PushButton, 1028, u"Abbrechen", 118,  27,  50,  14, STYLE_TABSTOP},
};

const DialogControl CellTimeControls[] = {
    {ControlKind::PushButton, 1044, u"OK",         28,  33,  50,  14, STYLE_TABSTOP},
    {ControlKind::PushButton, 1028, u"Abbrechen",  84,  33,  50,  14, STYLE_TABSTOP},
    {ControlKind::ComboBox,   1053, u"",           34,   9,  94,  30, ListStyles},
};

}  // namespace

const DialogTemplate KeySelectMacroTemplate = {
    IDD_KEY_SELECT_MACRO, DialogKind::ModalPopup, u"Select Key", 223, 52, 8, KeySelectMacroControls};
const DialogTemplate CellTimeTemplate = {
    IDD_CELL_TIME, DialogKind::ModalPopup, u"Dialog", 163, 59, 8, CellTimeControls};
