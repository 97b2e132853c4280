#include "pages/form_view_layer_default.h"

#include "controls/debug_output.h"
#include "pages/form_view_layer_fn1.h"
#include "pages/form_view_layer_fn2.h"
#include "resources/resource_ids.h"

CFormViewDefault::CFormViewDefault(QWidget* parent)
    : CFormViewLayer(IDD_LAYER_DEFAULT, LAYER_DEFAULT, parent)
{
}

void CFormViewDefault::OnKeyChosen(std::uint8_t column, std::uint8_t row, KeyCode previous, KeyCode code,
                                   int index)
{
    if (code == KEYCODE_NONE)
        DebugOutput(QStringLiteral("Key löschen\n"));

    // Only the low byte decides the group; the whole code goes to the FN page, a modifier with it.
    const FnGroup previousGroup = FnGroupOf(previous);
    const FnGroup group = FnGroupOf(code);
    // Clearing the key clears that group's page there. A key that leaves its FN group for another
    // code takes its copy off that group's page, where it would otherwise stay, disabled, for
    // good; a code of that layer's own (from the keyboard or a file) stays.
    if (previousGroup != FN_GROUP_NONE && previousGroup != group
        && (code == KEYCODE_NONE || FnPageCode(previousGroup, index) == previous)) {
        LinkOnFnPage(previousGroup, column, row, KEYCODE_NONE, index);
    }
    if (group != FN_GROUP_NONE)
        LinkOnFnPage(group, column, row, code, index);
}

void CFormViewDefault::LinkOnFnPage(FnGroup group, std::uint8_t column, std::uint8_t row, KeyCode code,
                                    int index)
{
    if (group == FN_GROUP_FN1)
        Fn1Page->LinkKey(column, row, code, index);
    else
        Fn2Page->LinkKey(column, row, code, index);
}

KeyCode CFormViewDefault::FnPageCode(FnGroup group, int index) const
{
    return group == FN_GROUP_FN1 ? Fn1Page->Keys[index].Code : Fn2Page->Keys[index].Code;
}
