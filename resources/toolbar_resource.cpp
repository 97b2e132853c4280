/*
 * Keeps the main toolbar as a constant table of 24 x 24 buttons for seven commands.
 * FindToolbarResource scans the table for the id and returns a pointer into it.
 */
#include "resources/toolbar_resource.h"

#include "resources/resource_ids.h"

namespace {

constexpr unsigned MainToolbarCommands[] = {
    ID_FILE_NEW,      ID_FILE_OPEN,    ID_FILE_SAVE_AS, ID_DEVICE_UPLOAD,
    ID_DEVICE_DOWNLOAD, ID_DEVICE_ERASE, ID_DEVICE_INFO,
};

constexpr ToolbarResource Toolbars[] = {
    {IDR_TOOLBAR, 24, 24, MainToolbarCommands},
};

}  // namespace

const ToolbarResource* FindToolbarResource(unsigned id)
{
    for (const ToolbarResource& toolbar : Toolbars) {
        if (toolbar.id == id)
            return &toolbar;
    }
    return nullptr;
}
