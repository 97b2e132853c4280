#pragma once
// Toolbar resources: button size and the command of each button, found by toolbar id. Button i
// shows image i of the toolbar's image strip, the bitmap with the toolbar's id.

#include <span>

struct ToolbarResource {
    unsigned id;
    int buttonWidth;
    int buttonHeight;
    std::span<const unsigned> commands;  // in button order; the toolbar has no separators
};

// The toolbar with this id; nullptr when there is none.
const ToolbarResource* FindToolbarResource(unsigned id);
