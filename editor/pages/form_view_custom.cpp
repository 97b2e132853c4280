#include "pages/form_view_custom.h"

#include "controls/dialog_builder.h"
#include "controls/hex_edit.h"
#include "controls/qt_text.h"
#include "device/usb_device.h"
#include "language/language.h"
#include "resources/resource_ids.h"

#include <QComboBox>
#include <QPushButton>

#include <algorithm>

namespace {

// Controls that take their text from the language, in the order they are set. No edit is among
// them, although the last custom-byte edit (1027) shares its id with a string.
constexpr auto RelabelledControls = std::to_array<unsigned>({
    IDC_CUSTOM_BYTES_GROUP, IDC_LOCK_KEYS_GROUP, IDC_CUSTOM_DEFAULTS,
});

constexpr int EditMaxLength = 2;

static_assert(IDC_CUSTOM_BYTE_EDITS.size() == CUSTOM_BYTE_COUNT, "one edit for each custom byte");

}  // namespace

void SelectLockKey(QComboBox* list, int lockKey)
{
    list->setCurrentIndex(lockKey >= 0 && lockKey < list->count() ? lockKey : -1);
}

CFormViewCustom::CFormViewCustom(QWidget* parent)
    : QWidget(parent)
{
    BuildDialog(this, IDD_CUSTOM, CreateHexEditControl);
    DoDataExchange();
    connect(BindControl<QPushButton>(this, IDC_CUSTOM_DEFAULTS), &QPushButton::clicked, this,
            &CFormViewCustom::OnClickedDefaults);
    OnInitDialog();
}

void CFormViewCustom::DoDataExchange()
{
    for (std::size_t i = 0; i < CustomByteEdits.size(); ++i)
        CustomByteEdits[i] = BindControl<CHexEdit>(this, IDC_CUSTOM_BYTE_EDITS[i]);
    Fn1LockKeyList = BindControl<QComboBox>(this, IDC_FN1_LOCK_KEY);
    Fn2LockKeyList = BindControl<QComboBox>(this, IDC_FN2_LOCK_KEY);
}

void CFormViewCustom::OnInitDialog()
{
    for (CHexEdit* edit : CustomByteEdits) {
        edit->FilterEnabled = 1;
        edit->SetAllowedChars(QStringLiteral("0123456789abcdefABCDEF"));
        edit->MaxLength = EditMaxLength;
    }
    // The lists start without a selection, as the template leaves them; a combo box that is
    // given items selects the first.
    Fn1LockKeyList->setCurrentIndex(-1);
    Fn2LockKeyList->setCurrentIndex(-1);
}

void CFormViewCustom::SetDefaults()
{
    SelectLockKey(Fn1LockKeyList, LOCK_KEY_NONE);
    SelectLockKey(Fn2LockKeyList, LOCK_KEY_NONE);
    for (CHexEdit* edit : CustomByteEdits)
        edit->setText(QStringLiteral("FF"));
}

void CFormViewCustom::OnClickedDefaults()
{
    SetDefaults();
}

void CFormViewCustom::ReadFromDevice()
{
    ConfigReport reply;
    reply.fill(0xFF);
    // A failed device-information exchange leaves the edits as they were; the lock keys are
    // asked for all the same.
    if (Device->ReadDeviceInfo(reply.data()) == XFER_OK) {
        for (std::size_t i = 0; i < CustomByteEdits.size(); ++i)
            CustomByteEdits[i]->setText(HexByte(reply[INFO_CUSTOM_BYTES + i]));
    }

    // The lock-keys reply goes over the same buffer: its first CUSTOM_BYTE_COUNT bytes read 0xFF
    // again.
    std::fill_n(reply.begin(), CUSTOM_BYTE_COUNT, std::uint8_t(0xFF));
    if (Device->ExchangeInto(CMD_GET_LOCK_KEYS, reply.data()) != XFER_OK)
        return;
    const std::uint8_t lockKeys = reply[REPLY_DATA];
    SelectLockKey(Fn1LockKeyList, Fn1LockKeyOf(lockKeys));
    SelectLockKey(Fn2LockKeyList, Fn2LockKeyOf(lockKeys));
}

void CFormViewCustom::ApplyLanguage()
{
    ApplyLanguageTexts(this, RelabelledControls);
}
