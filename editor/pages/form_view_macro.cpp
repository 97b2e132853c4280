#include "pages/form_view_macro.h"

#include "controls/dialog_builder.h"
#include "controls/qt_text.h"
#include "device/usb_device.h"
#include "dialogs/dialog_cell_time.h"
#include "dialogs/dialog_key_select_macro.h"
#include "keytables/key_tables.h"
#include "language/language.h"
#include "resources/resource_ids.h"

#include <QComboBox>
#include <QPushButton>

#include <algorithm>

namespace {

constexpr int CellModeItem = MACRO_MODE_CELL;

// Controls that take their text from the language, in the order they are set.
constexpr auto RelabelledControls = std::to_array<unsigned>({IDC_MODE_LABEL, IDC_CLEAR});

}  // namespace

CFormViewMacro::CFormViewMacro(QWidget* parent)
    : QWidget(parent)
{
    BuildDialog(this, IDD_MACRO);
    DoDataExchange();

    // `activated` and `clicked` come only from the user's own choices.
    connect(MacroNumberList, &QComboBox::activated, this, &CFormViewMacro::OnSelectMacroNumber);
    connect(ModeList, &QComboBox::activated, this, &CFormViewMacro::OnSelectMode);
    for (int i = 0; i < MACRO_STEP_COUNT; ++i)
        connect(StepButtons[i], &QPushButton::clicked, this, [this, i] { OnClickedStep(i); });
    connect(BindControl<QPushButton>(this, IDC_CLEAR), &QPushButton::clicked, this,
            &CFormViewMacro::OnClickedClear);

    OnInitDialog();
}

void CFormViewMacro::DoDataExchange()
{
    MacroNumberList = BindControl<QComboBox>(this, IDC_MACRO_NUMBER_LIST);
    ModeList = BindControl<QComboBox>(this, IDC_MODE_LIST);
    for (int i = 0; i < MACRO_STEP_COUNT; ++i)
        StepButtons[i] = BindControl<QPushButton>(this, IDC_FIRST_STEP + i);
}

void CFormViewMacro::OnInitDialog()
{
    for (std::size_t m = 0; m < MACRO_COUNT; ++m)
        MacroNumberList->addItem(QStringLiteral("Macro #%1").arg(m));
    ShownMacro[0] = MACRO_MODE_STABLE;
    std::fill(ShownMacro.begin() + 1, ShownMacro.end(), MACRO_STEP_EMPTY);
    MacroNumberList->setCurrentIndex(0);
    ModeList->setCurrentIndex(0);
}

void CFormViewMacro::ApplyLanguage()
{
    ApplyLanguageTexts(this, RelabelledControls);
}

void CFormViewMacro::SetEmptyState()
{
    MacroNumberList->setCurrentIndex(0);
    ModeList->setCurrentIndex(0);
    for (QPushButton* button : StepButtons)
        button->setText(QString());
    ShownMacro.fill(0);
}

std::uint8_t CFormViewMacro::SelectedMacroNumber() const
{
    return std::uint8_t(MacroNumberList->currentIndex());
}

std::uint8_t CFormViewMacro::SelectedMode() const
{
    const int item = ModeList->currentIndex();
    return item < 0 ? std::uint8_t(MACRO_MODE_STABLE) : std::uint8_t(item);
}

std::uint8_t* CFormViewMacro::Record(std::uint8_t macroNumber) const
{
    if (macroNumber >= MACRO_COUNT)
        return nullptr;
    return Device->Macros[macroNumber].data();
}

void CFormViewMacro::OnSelectMacroNumber()
{
    ShowSelectedMacro();
}

void CFormViewMacro::ShowSelectedMacro()
{
    if (const std::uint8_t* record = Record(SelectedMacroNumber())) {
        std::copy_n(record, ShownMacro.size(), ShownMacro.begin());
        // A macro not in use shows as "Stable"; a mode byte the list has no item for shows no
        // mode and stays as it is.
        int item = ShownMacro[0];
        if (item == MACRO_MODE_UNUSED)
            item = 0;
        else if (item >= ModeList->count())
            item = -1;
        ModeList->setCurrentIndex(item);
    } else {
        ShownMacro[0] = MACRO_MODE_UNUSED;
        std::fill(ShownMacro.begin() + 1, ShownMacro.end(), MACRO_STEP_EMPTY);
        ModeList->setCurrentIndex(0);
    }
    for (int i = 0; i < MACRO_STEP_COUNT; ++i)
        UpdateStepCaption(i);
    UpdateFirstStepCaption();
}

void CFormViewMacro::OnSelectMode()
{
    const std::uint8_t mode = SelectedMode();
    ShownMacro[0] = mode;
    if (std::uint8_t* record = Record(SelectedMacroNumber())) {
        record[0] = mode;
        // The copy may not hold the record's step 1: New leaves it zero while the record's step
        // is empty, which reads as 0 ms in "Cell" but is 25500 ms on the keyboard.
        ShownMacro[1] = record[1];
    }
    // Step 1 changes its meaning with the mode into or out of "Cell".
    UpdateFirstStepCaption();
}

void CFormViewMacro::OnClickedStep(int stepIndex)
{
    if (stepIndex != 0 || ModeList->currentIndex() != CellModeItem) {
        EditStep(SelectedMacroNumber(), stepIndex);
        return;
    }
    CDialogCellTime dialog(window());
    dialog.Time = 0;
    if (dialog.DoModal() != QDialog::Accepted)
        return;
    const std::uint8_t time = dialog.Time;
    SetTimeCaption(time);
    ShownMacro[1] = time;
    if (std::uint8_t* record = Record(SelectedMacroNumber())) {
        record[1] = time;
        record[0] = SelectedMode();
    }
}

void CFormViewMacro::EditStep(std::uint8_t macroNumber, int stepIndex)
{
    CDialogKeySelectMacro dialog(window());
    if (dialog.DoModal() != QDialog::Accepted)
        return;
    // Row 0 "None" gives 0xFF, the empty step.
    const std::uint8_t step = ValueOf(dialog.SelectedCode);
    ShownMacro[stepIndex + 1] = step;
    if (std::uint8_t* record = Record(macroNumber)) {
        // The first step set in a macro not in use brings it into use with the mode shown; a
        // macro in use keeps its mode.
        if (record[0] == MACRO_MODE_UNUSED)
            record[0] = SelectedMode();
        record[stepIndex + 1] = step;
    }
    UpdateStepCaption(stepIndex);
}

void CFormViewMacro::UpdateStepCaption(int stepIndex)
{
    const std::uint8_t step = ShownMacro[stepIndex + 1];
    QString caption;
    // A byte that no row has keeps the empty label of row 0.
    if (step != MACRO_STEP_EMPTY)
        caption = TextOf(KeyboardCodeTable[FindRowByCode(KeyboardCodeTable, step)].Label);
    StepButtons[stepIndex]->setText(ButtonCaption(caption));
}

void CFormViewMacro::UpdateFirstStepCaption()
{
    if (ShownMacro[0] == MACRO_MODE_CELL)
        SetTimeCaption(ShownMacro[1]);
    else
        UpdateStepCaption(0);
}

void CFormViewMacro::SetTimeCaption(std::uint8_t time)
{
    // A stored 0xFF, never offered, shows as 25500.
    StepButtons[0]->setText(QStringLiteral("%1\nms").arg(time * STEP_TIME_UNIT_MS));
}

void CFormViewMacro::OnClickedClear()
{
    ShownMacro[0] = MACRO_MODE_STABLE;
    std::fill(ShownMacro.begin() + 1, ShownMacro.end(), MACRO_STEP_EMPTY);
    for (QPushButton* button : StepButtons)
        button->setText(QString());
    // The record stays in use, emptied.
    if (std::uint8_t* record = Record(SelectedMacroNumber())) {
        std::fill(record + 1, record + MACRO_BYTES, MACRO_STEP_EMPTY);
        record[0] = MACRO_MODE_STABLE;
    }
    ModeList->setCurrentIndex(0);
}
