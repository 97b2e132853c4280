#pragma once
// Every dialog template of the editor, one definition each in this folder. A new template is
// declared here and entered in the list of dialog_template.cpp.

#include "resources/dialogs/dialog_template.h"

#include <cstdint>

// The styles of every combo box of the templates: a scroll bar in the dropped list, a tab stop.
inline constexpr std::uint32_t ListStyles = STYLE_VSCROLL | STYLE_TABSTOP;

extern const DialogTemplate AboutTemplate;         // IDD_ABOUT
extern const DialogTemplate MainFormTemplate;      // IDD_MAIN_FORM
extern const DialogTemplate LayerDefaultTemplate;  // IDD_LAYER_DEFAULT
extern const DialogTemplate LayerFn1Template;      // IDD_LAYER_FN1
extern const DialogTemplate LayerFn2Template;      // IDD_LAYER_FN2
extern const DialogTemplate MouseTemplate;         // IDD_MOUSE
extern const DialogTemplate CustomTemplate;        // IDD_CUSTOM
extern const DialogTemplate KeySelectTemplate;     // IDD_KEY_SELECT
extern const DialogTemplate MacroTemplate;           // IDD_MACRO
extern const DialogTemplate KeySelectMacroTemplate;  // IDD_KEY_SELECT_MACRO
extern const DialogTemplate CellTimeTemplate;        // IDD_CELL_TIME
extern const DialogTemplate DeviceInfoTemplate;    // IDD_DEVICE_INFO
