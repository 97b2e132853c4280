/*
 * Keeps fixed item lists for combo boxes and finds one by scanning rows of dialog id, combo id and
 * items. Both FN lock-key boxes share one list, and a pair with no row gets an empty span.
 */
#include "resources/combo_items_resource.h"

#include "resources/resource_ids.h"

namespace {

constexpr QStringView PointerFunctions[] = {
    u"Trackball", u"Joystick", u"4 quadrant sensor", u"Off", u"4 quadrant sensor (SLOW)",
};

constexpr QStringView LockKeys[] = {
    u"None", u"Num", u"Caps", u"Scroll", u"Composa", u"Kana",
};

constexpr QStringView MacroModes[] = {
    u"Stable", u"Typing", u"Cell",
};

struct ComboItems {
    unsigned dialogId;
    unsigned comboId;
    std::span<const QStringView> items;
};

constexpr ComboItems DialogInitData[] = {
    {IDD_MOUSE, IDC_FUNCTION_LIST, PointerFunctions},
    {IDD_CUSTOM, IDC_FN1_LOCK_KEY, LockKeys},
    {IDD_CUSTOM, IDC_FN2_LOCK_KEY, LockKeys},
    {IDD_MACRO, IDC_MODE_LIST, MacroModes},
};

}  // namespace

std::span<const QStringView> DialogInitComboItems(unsigned dialogId, unsigned comboId)
{
    // Both ids must match, and the first matching row wins over any later duplicate.
    for (const ComboItems& entry : DialogInitData) {
        if (entry.dialogId == dialogId && entry.comboId == comboId)
            return entry.items;
    }
    return {};
}
