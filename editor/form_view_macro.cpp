/*
 * A QWidget macro page; only SetEmptyState acts.
 */
#include "form_view_macro.h"

CFormViewMacro::CFormViewMacro(QWidget* parent)
    : QWidget(parent)
{
}

void CFormViewMacro::ApplyLanguage() {}
// Zeroes all 32 bytes of ShownMacro, touching no widget or Device.
void CFormViewMacro::SetEmptyState() { ShownMacro.fill(0); }
void CFormViewMacro::ShowSelectedMacro() {}
