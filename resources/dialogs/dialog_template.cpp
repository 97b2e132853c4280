/*
 * Lists every dialog template once in one array. FindDialogTemplate scans it in order and returns
 * the first template whose Id matches, and AllDialogTemplates exposes the same array as a span.
 */
#include "resources/dialogs/dialog_template.h"

#include "resources/dialogs/template_list.h"

namespace {

// No count to keep in step: each template adds one line.
const DialogTemplate* const AllTemplates[] = {
    &AboutTemplate,
    &MainFormTemplate,
    &LayerDefaultTemplate,
    &LayerFn1Template,
    &LayerFn2Template,
    &MouseTemplate,
    &CustomTemplate,
    &KeySelectTemplate,
    &MacroTemplate,
    &KeySelectMacroTemplate,
    &CellTimeTemplate,
    &DeviceInfoTemplate,
};

}  // namespace

const DialogTemplate* FindDialogTemplate(int id)
{
    for (const DialogTemplate* dialog : AllTemplates) {
        // With two equal ids, the template listed earlier wins.
        if (dialog->Id == id)
            return dialog;
    }
    return nullptr;
}

std::span<const DialogTemplate* const> AllDialogTemplates()
{
    return AllTemplates;
}
