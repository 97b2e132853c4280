// The three layer pages Default, FN1 and FN2 share one layout: 30 key buttons in six rows of five,
// without captions (the pages caption them from the key codes).

#include "template_list.h"

namespace {

constexpr std::uint32_t KeyButtonStyles = STYLE_TABSTOP | STYLE_MULTILINE;

//   kind                     id    text  x    y    w   h   styles
const DialogControl LayerPageControls[] = {
    {ControlKind::PushButton, 1001, u"",   4,   4, 50, 50, KeyButtonStyles},
    {ControlKind::PushButton, 1002, u"",  58,   4, 50, 50, KeyButtonStyles},
    {ControlKind::PushButton, 1003, u"", 112,   4, 50, 50, KeyButtonStyles},
    {ControlKind::PushButton, 1004, u"", 166,   4, 50, 50, KeyButtonStyles},
    {ControlKind::PushButton, 1005, u"", 220,   4, 50, 50, KeyButtonStyles},
    {ControlKind::PushButton, 1006, u"",   4,  57, 50, 50, KeyButtonStyles},
    {ControlKind::PushButton, 1007, u"",  58,  57, 50, 50, KeyButtonStyles},
    {ControlKind::PushButton, 1008, u"", 112,  57, 50, 50, KeyButtonStyles},
    {ControlKind::PushButton, 1009, u"", 166,  57, 50, 50, KeyButtonStyles},
    {ControlKind::PushButton, 1010, u"", 220,  57, 50, 50, KeyButtonStyles},
    {ControlKind::PushButton, 1011, u"",   4, 108, 50, 50, KeyButtonStyles},
    {ControlKind::PushButton, 1012, u"",  58, 108, 50, 50, KeyButtonStyles},
    {ControlKind::PushButton, 1013, u"", 112, 108, 50, 50, KeyButtonStyles},
    {ControlKind::PushButton, 1014, u"", 166, 108, 50, 50, KeyButtonStyles},
    {ControlKind::PushButton, 1015, u"", 220, 108, 50, 50, KeyButtonStyles},
    {ControlKind::PushButton, 1016, u"",   4, 161, 50, 50, KeyButtonStyles},
    {ControlKind::PushButton, 1017, u"",  58, 161, 50, 50, KeyButtonStyles},
    {ControlKind::PushButton, 1018, u"", 112, 161, 50, 50, KeyButtonStyles},
    {ControlKind::PushButton, 1019, u"", 166, 161, 50, 50, KeyButtonStyles},
    {ControlKind::PushButton, 1020, u"", 220, 161, 50, 50, KeyButtonStyles},
    {ControlKind::PushButton, 1021, u"",   4, 212, 50, 50, KeyButtonStyles},
    {ControlKind::PushButton, 1022, u"",  58, 212, 50, 50, KeyButtonStyles},
    {ControlKind::PushButton, 1023, u"", 112, 212, 50, 50, KeyButtonStyles},
    {ControlKind::PushButton, 1024, u"", 166, 212, 50, 50, KeyButtonStyles},
    {ControlKind::PushButton, 1025, u"", 220, 212, 50, 50, KeyButtonStyles},
    {ControlKind::PushButton, 1026, u"",   4, 265, 50, 50, KeyButtonStyles},
    {ControlKind::PushButton, 1027, u"",  58, 265, 50, 50, KeyButtonStyles},
    {ControlKind::PushButton, 1028, u"", 112, 265, 50, 50, KeyButtonStyles},
    {ControlKind::PushButton, 1029, u"", 166, 265, 50, 50, KeyButtonStyles},
    {ControlKind::PushButton, 1030, u"", 220, 265, 50, 50, KeyButtonStyles},
};

}  // namespace

const DialogTemplate LayerDefaultTemplate = {
    IDD_LAYER_DEFAULT, DialogKind::Child, u"", 274, 319, 8, LayerPageControls};
const DialogTemplate LayerFn1Template = {
    IDD_LAYER_FN1, DialogKind::Child, u"", 274, 319, 8, LayerPageControls};
const DialogTemplate LayerFn2Template = {
    IDD_LAYER_FN2, DialogKind::Child, u"", 274, 319, 8, LayerPageControls};
