#pragma once
// The FN1 page: the keys of layer FN1. A key that the Default page links to FN1 shows the linked
// code here and cannot be clicked.

#include "pages/form_view_layer.h"

class CFormViewFn1 : public CFormViewLayer {
    Q_OBJECT

public:
    explicit CFormViewFn1(QWidget* parent = nullptr);

    using CFormViewLayer::LinkKey;

    // Also writes "column|row : code" for every key to the debugger output.
    void LoadLayer() override;
};
