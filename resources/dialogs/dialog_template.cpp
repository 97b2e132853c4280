#include "dialog_template.h"

#include "template_list.h"

#include <array>

namespace {

const std::array<const DialogTemplate*, 7> AllTemplates = {
    &LayerDefaultTemplate,
    &LayerFn1Template,
    &LayerFn2Template,
    &KeySelectTemplate,
    &MacroTemplate,
    &KeySelectMacroTemplate,
    &CellTimeTemplate,
};

}  // namespace

const DialogTemplate* FindDialogTemplate(int id)
{
    for (const DialogTemplate* dialog : AllTemplates) {
        if (dialog->Id == id)
            return dialog;
    }
    return nullptr;
}
