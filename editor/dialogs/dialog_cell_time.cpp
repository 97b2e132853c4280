#include "dialogs/dialog_cell_time.h"

#include "controls/dialog_builder.h"
#include "controls/enter_key.h"
#include "device/usb_device.h"
#include "language/language.h"
#include "resources/resource_ids.h"

#include <QComboBox>
#include <QKeyEvent>
#include <QPushButton>

#include <array>

namespace {

// Controls that take their text from the language, in the order they are set.
constexpr auto RelabelledControls = std::to_array<unsigned>({IDC_OK, IDC_CANCEL});

// The empty step's value is never a time to offer.
constexpr int TimeCount = MACRO_STEP_EMPTY;

}  // namespace

CDialogCellTime::CDialogCellTime(QWidget* parent)
    : QDialog(parent)
{
    BuildDialog(this, IDD_CELL_TIME);
    DoDataExchange();

    TimeList->addItem(QStringLiteral("0ms"));
    for (int k = 1; k < TimeCount; ++k)
        TimeList->addItem(QStringLiteral("%1 ms").arg(k * STEP_TIME_UNIT_MS));

    connect(BindControl<QPushButton>(this, IDC_CANCEL), &QPushButton::clicked, this, &QDialog::reject);
    connect(BindControl<QPushButton>(this, IDC_OK), &QPushButton::clicked, this, &CDialogCellTime::OnClickedOk);
}

void CDialogCellTime::DoDataExchange()
{
    TimeList = BindControl<QComboBox>(this, IDC_TIME_LIST);
}

int CDialogCellTime::DoModal()
{
    OnInitDialog();
    return exec();
}

void CDialogCellTime::OnInitDialog()
{
    TimeList->setCurrentIndex(Time);
    FindControl(this, IDC_OK)->setFocus();
    ApplyLanguage();
}

void CDialogCellTime::OnClickedOk()
{
    Time = std::uint8_t(TimeList->currentIndex());
    accept();
}

void CDialogCellTime::keyPressEvent(QKeyEvent* event)
{
    // Enter presses the button that has the focus; with the focus in the list it takes the
    // selected time, as OK does. Escape stays the dialog's own: it cancels.
    if (IsPlainEnter(*event)) {
        if (auto* button = qobject_cast<QPushButton*>(focusWidget()))
            button->click();
        else
            OnClickedOk();
        return;
    }
    QDialog::keyPressEvent(event);
}

void CDialogCellTime::ApplyLanguage()
{
    ApplyLanguageTexts(this, RelabelledControls, IDS_CELL_TIME_CAPTION);
}
