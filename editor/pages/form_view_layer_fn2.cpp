/*
 * The FN2 page: the shared layer page on layer FN2 with its own template.
 */
#include "pages/form_view_layer_fn2.h"

#include "resources/resource_ids.h"

CFormViewFn2::CFormViewFn2(QWidget* parent)
    : CFormViewLayer(IDD_LAYER_FN2, LAYER_FN2, parent)
{
}
