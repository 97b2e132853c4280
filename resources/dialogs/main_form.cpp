// The main view's form: the tab control that holds the six pages.

#include "resources/dialogs/template_list.h"

namespace {

//   kind                     id        text  x   y    w    h
const DialogControl MainFormControls[] = {
    {ControlKind::TabControl, IDC_TABS, u"", 10, 11, 278, 334},
};

}  // namespace

const DialogTemplate MainFormTemplate = {IDD_MAIN_FORM, DialogKind::Child, u"", 296, 360, 8, MainFormControls};
