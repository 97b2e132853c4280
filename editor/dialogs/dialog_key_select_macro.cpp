#include "dialogs/dialog_key_select_macro.h"

#include "controls/dialog_builder.h"
#include "controls/qt_text.h"
#include "language/language.h"
#include "resources/resource_ids.h"

#include <QComboBox>
#include <QPushButton>

#include <algorithm>
#include <array>

namespace {

// Controls that take their text from the language, in the order they are set.
constexpr auto RelabelledControls = std::to_array<unsigned>({IDC_OK, IDC_CANCEL, IDC_KEY_LABEL});

}  // namespace

CDialogKeySelectMacro::CDialogKeySelectMacro(QWidget* parent)
    : CKeyCaptureDialog(parent)
{
    BuildKeyCaptureDialog(IDD_KEY_SELECT_MACRO);
    DoDataExchange();

    // Item k is KeyboardCodeTable row k.
    for (const KeyCodeEntry& row : KeyboardCodeTable)
        KeyList->addItem(TextOf(row.Name));

    // `activated` comes only from the user's own choices, not from a released key.
    connect(OkButton, &QPushButton::clicked, this, &CDialogKeySelectMacro::OnClickedOk);
    connect(CancelButton, &QPushButton::clicked, this, &QDialog::reject);
    connect(KeyList, &QComboBox::activated, this, &CDialogKeySelectMacro::OnSelectKey);
}

void CDialogKeySelectMacro::DoDataExchange()
{
    KeyList = BindControl<QComboBox>(this, IDC_KEY_LIST);
    OkButton = BindControl<QPushButton>(this, IDC_OK);
    CancelButton = BindControl<QPushButton>(this, IDC_CANCEL);
}

int CDialogKeySelectMacro::DoModal()
{
    OnInitDialog();
    return exec();
}

void CDialogKeySelectMacro::OnInitDialog()
{
    // Whatever the step holds, the choice starts from "None".
    KeyList->setCurrentIndex(0);
    KeyList->setFocus();
    ApplyLanguage();
}

void CDialogKeySelectMacro::OnClickedOk()
{
    SelectedCode = KeyboardCodeTable[std::max(KeyList->currentIndex(), 0)].Code;
    accept();
}

void CDialogKeySelectMacro::OnSelectKey()
{
    CancelButton->setFocus();
}

void CDialogKeySelectMacro::OnKeyReleased(std::uint16_t scanCode)
{
    KeyList->setCurrentIndex(int(FindRowByScanCode(KeyboardCodeTable, scanCode)));
}

void CDialogKeySelectMacro::ApplyLanguage()
{
    ApplyLanguageTexts(this, RelabelledControls, IDS_KEY_SELECT_MACRO_CAPTION);
}
