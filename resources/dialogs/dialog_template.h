#pragma once
// Dialog templates: every page and dialog of the editor is a table of its controls, positions and
// sizes in dialog units, looked up by the template's resource id. The editor's dialog builder turns
// a table into widgets; the code of a page or dialog then finds its controls by control id.
//
// A template is constant data and knows nothing of the toolkit that shows it.

#include "resources/resource_ids.h"

#include <cstdint>
#include <span>
#include <string_view>

enum class ControlKind : std::uint8_t {
    PushButton,
    CheckBox,      // an automatic check box
    RadioButton,   // an automatic radio button; a run of them from a STYLE_GROUP control on is one group
    GroupBox,
    StaticText,
    Edit,          // single line
    ComboBox,      // drop-down list: the user picks an item and cannot type
    ListBox,
    Picture,       // Text holds the picture's resource path
    TabControl,
};

// Styles that change what the user sees or can do. A control without STYLE_ALIGN_* is
// left-aligned and, for static text, aligned to the top.
enum ControlStyle : std::uint32_t {
    STYLE_NONE = 0,
    STYLE_TABSTOP = 1u << 0,         // Tab reaches the control
    STYLE_GROUP = 1u << 1,           // starts a group (radio buttons)
    STYLE_MULTILINE = 1u << 2,       // a button caption may take several lines
    STYLE_DEFAULT_BUTTON = 1u << 3,  // Enter presses this button
    STYLE_DISABLED = 1u << 4,
    STYLE_INVISIBLE = 1u << 5,
    STYLE_ALIGN_CENTER = 1u << 6,    // static text and edit
    STYLE_ALIGN_RIGHT = 1u << 7,     // static text and edit
    STYLE_VCENTER = 1u << 8,         // static text: one line, vertically centred
    STYLE_VSCROLL = 1u << 9,         // combo box list and list box
    STYLE_BORDER = 1u << 10,         // edit and list box
};

struct DialogControl {
    ControlKind Kind;
    int Id;                    // control id, IDC_STATIC for none
    std::u16string_view Text;  // caption as the template holds it; a picture's resource path
    int X, Y;                  // top left corner in dialog units
    int Width, Height;         // dialog units; a combo box's height includes its dropped list
    // A combo box's items are the dialog's init data (DialogInitComboItems), not part of the row.
    std::uint32_t Styles = STYLE_NONE;
};

enum class DialogKind : std::uint8_t {
    Child,       // a page inside another window: no caption, no frame
    ModalPopup,  // a modal dialog with a title bar but no system menu, so no close box
};

struct DialogTemplate {
    int Id;
    DialogKind Kind;
    std::u16string_view Caption;
    int Width, Height;  // client area in dialog units
    int FontPointSize;  // the template's font, at 96 dots per inch
    std::span<const DialogControl> Controls;  // in template order, which is also the tab order
};

// The template with resource id id; nullptr when there is none.
const DialogTemplate* FindDialogTemplate(int id);
// Every template of the editor, each once.
std::span<const DialogTemplate* const> AllDialogTemplates();
