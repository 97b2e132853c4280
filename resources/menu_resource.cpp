/*
 * Keeps the main menu as constant tables, where each pop-up spans its item array and the menu
 * spans its pop-ups. FindMenuResource scans the menu table for the requested id.
 */
#include "resources/menu_resource.h"

#include "resources/resource_ids.h"

namespace {

constexpr MenuItemResource FileItems[] = {
    {ID_FILE_NEW, u"&Neu\tStrg+N"},
    {ID_FILE_OPEN, u"Ö&ffnen...\tStrg+O"},
    {ID_FILE_SAVE_AS, u"Speichern &unter..."},
    {0, u""},
    {ID_APP_EXIT, u"&Beenden"},
};

constexpr MenuItemResource LanguageItems[] = {
    {ID_LANGUAGE_GERMAN, u"Deutsch"},
    {ID_LANGUAGE_ENGLISH, u"English"},
};

constexpr MenuItemResource HelpItems[] = {
    {ID_APP_ABOUT, u"&Informationen zu Qel..."},
};

constexpr MenuPopupResource MainMenuPopups[] = {
    {u"&Datei", FileItems},
    {u"Sprache", LanguageItems},
    {u"&Hilfe", HelpItems},
};

constexpr MenuResource Menus[] = {
    {IDR_MAINFRAME, MainMenuPopups},
};

}  // namespace

// The pointer refers into the static table, so it stays valid for the whole run. With one table
// entry, only IDR_MAINFRAME (128) finds a menu.
const MenuResource* FindMenuResource(unsigned id)
{
    for (const MenuResource& menu : Menus) {
        if (menu.id == id)
            return &menu;
    }
    return nullptr;
}
