// The device-information dialog: a list of what the keyboard reports, and an OK button.

#include "resources/dialogs/template_list.h"

namespace {

//   kind                     id             text   x    y    w    h   styles
const DialogControl DeviceInfoControls[] = {
    {ControlKind::ListBox,    IDC_INFO_LIST, u"",    7,   7, 222, 112, STYLE_BORDER | STYLE_VSCROLL | STYLE_TABSTOP},
    {ControlKind::PushButton, IDC_OK,        u"OK", 93, 120,  50,  14, STYLE_TABSTOP},
};

}  // namespace

const DialogTemplate DeviceInfoTemplate = {
    IDD_DEVICE_INFO, DialogKind::ModalPopup, u"Device Informations", 237, 144, 8, DeviceInfoControls};
