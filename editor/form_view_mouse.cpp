/*
 * A QWidget mouse page; only StoreSettings acts on anything.
 */
#include "form_view_mouse.h"

CFormViewMouse::CFormViewMouse(QWidget* parent)
    : QWidget(parent)
{
}

void CFormViewMouse::SetDefaults() {}
void CFormViewMouse::ReadFromDevice() {}
void CFormViewMouse::LoadSettings(const MouseSettings&) {}
// Replaces the whole caller's record with a value-initialized MouseSettings.
void CFormViewMouse::StoreSettings(MouseSettings& record) { record = MouseSettings{}; }
void CFormViewMouse::ApplyLanguage() {}
