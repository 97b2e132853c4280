// The three layer pages Default, FN1 and FN2 share one layout: 30 key buttons in six rows of five,
// without captions (the pages caption them from the key codes).

#include "resources/dialogs/template_list.h"

namespace {

// Every key button is a tab stop, and its caption may wrap onto several lines. The buttons are 50
// by 50, and a new column starts every 54 units from x 4, so the fifth column ends at 270, 4 units
// inside the 274-unit page. Row tops 4, 57, 108, 161, 212 and 265 alternate steps of 53 and 51,
// which leaves gaps of 3 and 1 units, and the last row ends at 315. Button n has id
// IDC_FIRST_KEY_BUTTON + n and sits at row n / 5, column n % 5; for example, n = 17 is row 3,
// column 2, at x 112, y 161.
constexpr std::uint32_t KeyButtonStyles = STYLE_TABSTOP | STYLE_MULTILINE;

//   kind                     id                         text  x    y    w   h   styles
const DialogControl LayerPageControls[] = {
    {ControlKind::PushButton, IDC_FIRST_KEY_BUTTON + 0,  u"",   4,   4, 50, 50, KeyButtonStyles},
    {ControlKind::PushButton, IDC_FIRST_KEY_BUTTON + 1,  u"",  58,   4, 50, 50, KeyButtonStyles},
    {ControlKind::PushButton, IDC_FIRST_KEY_BUTTON + 2,  u"", 112,   4, 50, 50, KeyButtonStyles},
    {ControlKind::PushButton, IDC_FIRST_KEY_BUTTON + 3,  u"", 166,   4, 50, 50, KeyButtonStyles},
    {ControlKind::PushButton, IDC_FIRST_KEY_BUTTON + 4,  u"", 220,   4, 50, 50, KeyButtonStyles},
    {ControlKind::PushButton, IDC_FIRST_KEY_BUTTON + 5,  u"",   4,  57, 50, 50, KeyButtonStyles},
    {ControlKind::PushButton, IDC_FIRST_KEY_BUTTON + 6,  u"",  58,  57, 50, 50, KeyButtonStyles},
    {ControlKind::PushButton, IDC_FIRST_KEY_BUTTON + 7,  u"", 112,  57, 50, 50, KeyButtonStyles},
    {ControlKind::PushButton, IDC_FIRST_KEY_BUTTON + 8,  u"", 166,  57, 50, 50, KeyButtonStyles},
    {ControlKind::PushButton, IDC_FIRST_KEY_BUTTON + 9,  u"", 220,  57, 50, 50, KeyButtonStyles},
    {ControlKind::PushButton, IDC_FIRST_KEY_BUTTON + 10, u"",   4, 108, 50, 50, KeyButtonStyles},
    {ControlKind::PushButton, IDC_FIRST_KEY_BUTTON + 11, u"",  58, 108, 50, 50, KeyButtonStyles},
    {ControlKind::PushButton, IDC_FIRST_KEY_BUTTON + 12, u"", 112, 108, 50, 50, KeyButtonStyles},
    {ControlKind::PushButton, IDC_FIRST_KEY_BUTTON + 13, u"", 166, 108, 50, 50, KeyButtonStyles},
    {ControlKind::PushButton, IDC_FIRST_KEY_BUTTON + 14, u"", 220, 108, 50, 50, KeyButtonStyles},
    {ControlKind::PushButton, IDC_FIRST_KEY_BUTTON + 15, u"",   4, 161, 50, 50, KeyButtonStyles},
    {ControlKind::PushButton, IDC_FIRST_KEY_BUTTON + 16, u"",  58, 161, 50, 50, KeyButtonStyles},
    {ControlKind::PushButton, IDC_FIRST_KEY_BUTTON + 17, u"", 112, 161, 50, 50, KeyButtonStyles},
    {ControlKind::PushButton, IDC_FIRST_KEY_BUTTON + 18, u"", 166, 161, 50, 50, KeyButtonStyles},
    {ControlKind::PushButton, IDC_FIRST_KEY_BUTTON + 19, u"", 220, 161, 50, 50, KeyButtonStyles},
    {ControlKind::PushButton, IDC_FIRST_KEY_BUTTON + 20, u"",   4, 212, 50, 50, KeyButtonStyles},
    {ControlKind::PushButton, IDC_FIRST_KEY_BUTTON + 21, u"",  58, 212, 50, 50, KeyButtonStyles},
    {ControlKind::PushButton, IDC_FIRST_KEY_BUTTON + 22, u"", 112, 212, 50, 50, KeyButtonStyles},
    {ControlKind::PushButton, IDC_FIRST_KEY_BUTTON + 23, u"", 166, 212, 50, 50, KeyButtonStyles},
    {ControlKind::PushButton, IDC_FIRST_KEY_BUTTON + 24, u"", 220, 212, 50, 50, KeyButtonStyles},
    {ControlKind::PushButton, IDC_FIRST_KEY_BUTTON + 25, u"",   4, 265, 50, 50, KeyButtonStyles},
    {ControlKind::PushButton, IDC_FIRST_KEY_BUTTON + 26, u"",  58, 265, 50, 50, KeyButtonStyles},
    {ControlKind::PushButton, IDC_FIRST_KEY_BUTTON + 27, u"", 112, 265, 50, 50, KeyButtonStyles},
    {ControlKind::PushButton, IDC_FIRST_KEY_BUTTON + 28, u"", 166, 265, 50, 50, KeyButtonStyles},
    {ControlKind::PushButton, IDC_FIRST_KEY_BUTTON + 29, u"", 220, 265, 50, 50, KeyButtonStyles},
};

}  // namespace

// All three layer templates share LayerPageControls, so each page has the same 30 control ids and
// any edit to the array changes all three pages. Only the template id tells the pages apart.
const DialogTemplate LayerDefaultTemplate = {
    IDD_LAYER_DEFAULT, DialogKind::Child, u"", 274, 319, 8, LayerPageControls};
// Differs from the Default template only in its id.
const DialogTemplate LayerFn1Template = {
    IDD_LAYER_FN1, DialogKind::Child, u"", 274, 319, 8, LayerPageControls};
// Like the other two, a 274 by 319 child page with no caption, the size the macro, mouse and
// other-settings pages also use.
const DialogTemplate LayerFn2Template = {
    IDD_LAYER_FN2, DialogKind::Child, u"", 274, 319, 8, LayerPageControls};
