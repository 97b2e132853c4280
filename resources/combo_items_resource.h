#pragma once
// Items that a dialog's combo boxes get when the dialog is created, found by the dialog template's
// id and the combo box's control id. They read the same in every language.

#include <QStringView>
#include <span>

// The items of combo box comboId in dialog dialogId, in order; empty when it has none.
std::span<const QStringView> DialogInitComboItems(unsigned dialogId, unsigned comboId);
