// The About dialog: the program's picture, one line of notice and OK. No title text and no close
// box; Enter and Escape close it.

#include "resources/dialogs/template_list.h"

namespace {

//   kind                     id          text                            x   y    w   h  styles
const DialogControl AboutControls[] = {
    {ControlKind::StaticText, IDC_STATIC, u"Nutzung auf eigene Gefahr.",   7, 75, 114,  8, STYLE_ALIGN_CENTER | STYLE_GROUP},
    {ControlKind::PushButton, IDOK,       u"OK",                          45, 89,  50, 14, STYLE_DEFAULT_BUTTON | STYLE_TABSTOP | STYLE_GROUP},
    {ControlKind::Picture,    IDC_STATIC, u":/k4m/pictures/about.argb",    7,  7, 107, 63},
};

}  // namespace

const DialogTemplate AboutTemplate = {IDD_ABOUT, DialogKind::ModalPopup, u"", 129, 114, 8, AboutControls};
