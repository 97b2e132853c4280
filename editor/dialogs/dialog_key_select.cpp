#include "dialogs/dialog_key_select.h"

#include "controls/debug_output.h"
#include "controls/dialog_builder.h"
#include "controls/qt_text.h"
#include "device/usb_device.h"
#include "language/language.h"
#include "resources/resource_ids.h"

#include <QComboBox>
#include <QPushButton>

#include <algorithm>
#include <array>

namespace {

// Controls that take their text from the language, in the order they are set.
constexpr auto RelabelledControls = std::to_array<unsigned>({
    IDC_OK, IDC_CANCEL, IDC_CLEAR, IDC_OR_LABEL, IDC_KEY_LABEL,
});

}  // namespace

CDialogKeySelect::CDialogKeySelect(QWidget* parent)
    : CKeyCaptureDialog(parent)
{
    BuildKeyCaptureDialog(IDD_KEY_SELECT);
    DoDataExchange();

    // The items never change: key list item k is KeyCodeTable row k, and item 0 of the other two
    // lists is "None".
    for (const KeyCodeEntry& row : KeyCodeTable)
        KeyList->addItem(TextOf(row.Name));
    ModifierList->addItem(QStringLiteral("None"));
    for (const KeyLabelEntry& modifier : ModifierLabelTable)
        ModifierList->addItem(TextOf(modifier.Label));
    MacroList->addItem(QStringLiteral("None"));
    for (std::size_t macro = 0; macro < MACRO_COUNT; ++macro)
        MacroList->addItem(QStringLiteral("Macro #%1").arg(macro));

    // `activated` comes only from the user's own choices; the dialog's own selections run no
    // handler.
    connect(OkButton, &QPushButton::clicked, this, &CDialogKeySelect::OnClickedOk);
    connect(CancelButton, &QPushButton::clicked, this, &QDialog::reject);
    connect(ModifierList, &QComboBox::activated, this, &CDialogKeySelect::OnSelectKey);
    connect(MacroList, &QComboBox::activated, this, &CDialogKeySelect::OnSelectMacro);
    connect(KeyList, &QComboBox::activated, this, &CDialogKeySelect::OnSelectKey);
    connect(BindControl<QPushButton>(this, IDC_CLEAR), &QPushButton::clicked, this,
            &CDialogKeySelect::OnClickedClear);
}

void CDialogKeySelect::DoDataExchange()
{
    KeyList = BindControl<QComboBox>(this, IDC_KEY_LIST);
    ModifierList = BindControl<QComboBox>(this, IDC_MODIFIER_LIST);
    MacroList = BindControl<QComboBox>(this, IDC_MACRO_LIST);
    CancelButton = BindControl<QPushButton>(this, IDC_CANCEL);
    OkButton = BindControl<QPushButton>(this, IDC_OK);
}

int CDialogKeySelect::DoModal()
{
    OnInitDialog();
    return exec();
}

void CDialogKeySelect::OnInitDialog()
{
    KeyList->setCurrentIndex(0);
    ModifierList->setCurrentIndex(0);
    MacroList->setCurrentIndex(0);
    PreselectFromCode();
    // The dialog opens with the focus on the first tab stop.
    ModifierList->setFocus();
    ApplyLanguage();
}

void CDialogKeySelect::PreselectFromCode()
{
    const KeyCode code = SelectedCode;
    if (code == KEYCODE_NONE)
        return;
    switch (KindOf(code)) {
    case KEYKIND_MACRO:
        // A macro number above 175 names no item and leaves "None".
        if (ValueOf(code) < MACRO_COUNT)
            MacroList->setCurrentIndex(ValueOf(code) + 1);
        return;
    case KEYKIND_MEDIA:
    case KEYKIND_MOUSE:
        KeyList->setCurrentIndex(int(FindRowByCode(KeyCodeTable, code)));
        return;
    case KEYKIND_LED:
    case KEYKIND_USER_MACRO:
        // No row names these: every list stays on "None".
        return;
    default:
        if (const auto modifier = FindRowByCode(ModifierLabelTable, KindOf(code)))
            ModifierList->setCurrentIndex(int(*modifier) + 1);
        KeyList->setCurrentIndex(int(FindRowByCode(KeyCodeTable, ValueOf(code))));
        return;
    }
}

void CDialogKeySelect::OnClickedOk()
{
    const int macro = MacroList->currentIndex();
    if (macro > 0) {
        SelectedCode = KeyCode(KEYKIND_MACRO << 8 | (macro - 1));
    } else {
        const KeyCode key = KeyCodeTable[std::max(KeyList->currentIndex(), 0)].Code;
        const int modifier = ModifierList->currentIndex();
        if (modifier <= 0) {
            SelectedCode = key;
        } else if (const std::uint8_t kind = KindOf(key); kind >= KEYKIND_MEDIA && kind <= KEYKIND_LED) {
            // The keyboard has no modifier combination for media, macro, mouse or LED codes.
            DebugOutput(QStringLiteral("Modifier und Sondertasten gleichzeitig nicht möglich\n"));
            SelectedCode = 0x0000;
        } else {
            // With "None" as the key this gives KEYCODE_NONE again.
            SelectedCode = KeyCode((ModifierLabelTable[modifier - 1].Code << 8) | key);
        }
    }
    accept();
}

void CDialogKeySelect::OnSelectKey()
{
    MacroList->setCurrentIndex(0);
    CancelButton->setFocus();
}

void CDialogKeySelect::OnSelectMacro()
{
    ModifierList->setCurrentIndex(0);
    KeyList->setCurrentIndex(0);
    CancelButton->setFocus();
}

void CDialogKeySelect::OnClickedClear()
{
    ModifierList->setCurrentIndex(0);
    KeyList->setCurrentIndex(0);
    MacroList->setCurrentIndex(0);
    CancelButton->setFocus();
}

void CDialogKeySelect::ApplyLanguage()
{
    ApplyLanguageTexts(this, RelabelledControls, IDS_KEY_SELECT_CAPTION);
}

void CDialogKeySelect::OnKeyReleased(std::uint16_t scanCode)
{
    KeyList->setCurrentIndex(int(FindRowByScanCode(KeyCodeTable, scanCode)));
}
