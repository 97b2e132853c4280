#pragma once
// Menu resources: pop-ups with their items, found by menu id.

#include <QStringView>
#include <span>

// One item of a pop-up; commandId 0 is a separator (its text is empty).
struct MenuItemResource {
    unsigned commandId;
    QStringView text;  // "\t" separates a hint from the item text
};

struct MenuPopupResource {
    QStringView title;
    std::span<const MenuItemResource> items;
};

struct MenuResource {
    unsigned id;
    std::span<const MenuPopupResource> popups;
};

// The menu with this id; nullptr when there is none.
const MenuResource* FindMenuResource(unsigned id);
