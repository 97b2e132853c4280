/*
 * A QWidget page whose defaults, device read and relabelling change nothing.
 */
#include "form_view_custom.h"

CFormViewCustom::CFormViewCustom(QWidget* parent)
    : QWidget(parent)
{
}

void CFormViewCustom::SetDefaults() {}
void CFormViewCustom::ReadFromDevice() {}
void CFormViewCustom::ApplyLanguage() {}
