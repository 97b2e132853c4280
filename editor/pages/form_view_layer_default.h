#pragma once
// The Default page: the keys of the default layer. A key set to an FN1 or FN2 function puts the
// same code on the FN page of that group, at the same key, where it cannot be clicked.

#include "pages/form_view_layer.h"

class CFormViewFn1;
class CFormViewFn2;

class CFormViewDefault : public CFormViewLayer {
    Q_OBJECT

public:
    explicit CFormViewDefault(QWidget* parent = nullptr);

    CFormViewFn1* Fn1Page = nullptr;  // not owned; set by the view before any use
    CFormViewFn2* Fn2Page = nullptr;  // not owned; set by the view before any use

protected:
    void OnKeyChosen(std::uint8_t column, std::uint8_t row, KeyCode previous, KeyCode code, int index) override;

private:
    void LinkOnFnPage(FnGroup group, std::uint8_t column, std::uint8_t row, KeyCode code, int index);
    // The code that the FN page of group shows at key index.
    KeyCode FnPageCode(FnGroup group, int index) const;
};
