#include "combo_items_resource.h"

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
    {105, 1052, PointerFunctions},
    {106, 1002, LockKeys},
    {106, 1003, LockKeys},
    {318, 1045, MacroModes},
};

}  // namespace

std::span<const QStringView> DialogInitComboItems(unsigned dialogId, unsigned comboId)
{
    for (const ComboItems& entry : DialogInitData) {
        if (entry.dialogId == dialogId && entry.comboId == comboId)
            return entry.items;
    }
    return {};
}
