#pragma once
// The FN2 page: the keys of layer FN2. A key that the Default page links to FN2 shows the linked
// code here and cannot be clicked.

#include "pages/form_view_layer.h"

class CFormViewFn2 : public CFormViewLayer {
    Q_OBJECT

public:
    explicit CFormViewFn2(QWidget* parent = nullptr);

    using CFormViewLayer::LinkKey;
};
