// The two dialogs of a macro step: one key, or the time of the first step of a "Cell" macro.

#include "resources/dialogs/template_list.h"

namespace {

//   kind                     id             text          x    y    w    h   styles
const DialogControl KeySelectMacroControls[] = {
    {ControlKind::ComboBox,   IDC_KEY_LIST,  u"",           38,   7, 177,  30, ListStyles},
    {ControlKind::StaticText, IDC_KEY_LABEL, u"Key",         7,   7,  29,  12, STYLE_VCENTER},
    {ControlKind::PushButton, IDC_OK,        u"OK",         54,  27,  50,  14, STYLE_TABSTOP},
    {ControlKind::PushButton, IDC_CANCEL,    u"Abbrechen", 118,  27,  50,  14, STYLE_TABSTOP},
};

const DialogControl CellTimeControls[] = {
    {ControlKind::PushButton, IDC_OK,        u"OK",         28,  33,  50,  14, STYLE_TABSTOP},
    {ControlKind::PushButton, IDC_CANCEL,    u"Abbrechen",  84,  33,  50,  14, STYLE_TABSTOP},
    {ControlKind::ComboBox,   IDC_TIME_LIST, u"",           34,   9,  94,  30, ListStyles},
};

}  // namespace

const DialogTemplate KeySelectMacroTemplate = {
    IDD_KEY_SELECT_MACRO, DialogKind::ModalPopup, u"Select Key", 223, 52, 8, KeySelectMacroControls};
const DialogTemplate CellTimeTemplate = {
    IDD_CELL_TIME, DialogKind::ModalPopup, u"Dialog", 163, 59, 8, CellTimeControls};
