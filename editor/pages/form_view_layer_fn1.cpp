/*
 * The FN1 page: the shared layer page on layer FN1, whose LoadLayer first logs each key's column,
 * row and layer code in hex.
 */
#include "pages/form_view_layer_fn1.h"

#include "controls/debug_output.h"
#include "resources/resource_ids.h"

CFormViewFn1::CFormViewFn1(QWidget* parent)
    : CFormViewLayer(IDD_LAYER_FN1, LAYER_FN1, parent)
{
}

void CFormViewFn1::LoadLayer()
{
    for (const KeyButton& key : Keys)
        DebugOutput(QString::asprintf("%d|%d : %04X\n", key.Column, key.Row, LayerEntry(key)));
    CFormViewLayer::LoadLayer();
}
