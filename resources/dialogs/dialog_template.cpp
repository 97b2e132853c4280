#include "dialog_template.h"

#include "template_list.h"

#include <array>

namespace {

const std::array<const DialogTemplate*, 6> AllTemplates = {
    &AboutTemplate,
    &MainFormTemplate,
    &LayerDefaultTemplate,
    &LayerFn1Template,
    &LayerFn2Template,
    &KeySelectTemplate,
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
