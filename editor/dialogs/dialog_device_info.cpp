#include "dialogs/dialog_device_info.h"

#include "controls/dialog_builder.h"
#include "controls/enter_key.h"
#include "controls/message_box.h"
#include "controls/qt_text.h"
#include "device/usb_device.h"
#include "language/language.h"
#include "resources/resource_ids.h"

#include <QFontMetrics>
#include <QKeyEvent>
#include <QListWidget>
#include <QPushButton>
#include <QStyle>

#include <array>

namespace {

constexpr auto RelabelledControls = std::to_array<unsigned>({IDC_OK});

// Shown in place of a version that cannot be had.
constexpr std::uint16_t UNKNOWN_FIRMWARE_VERSION = 0xCCCC;
constexpr std::uint16_t LOCK_STATUS_UNLOCKED = 0xFFFF;

// The version number in the attributes of the configuration interface, asked on its write handle.
std::uint16_t FirmwareVersion(const CUsbDevice& device)
{
    const HidHandle handle = device.UsbInfo.Interfaces[IF_CONFIG].WriteHandle;
    HidAttributes attributes;
    if (!IsOpenHandle(handle) || !device.Platform().GetAttributes(handle, attributes))
        return UNKNOWN_FIRMWARE_VERSION;
    return attributes.VersionNumber;
}

// The seven lines of a device-information reply; the vendor and product lines name the K4M
// whatever the keyboard says.
QStringList InfoLines(const ConfigReport& reply, std::uint16_t firmwareVersion)
{
    QString custom = QStringLiteral("Custom data: ");
    for (std::size_t i = 0; i < CUSTOM_BYTE_COUNT; ++i)
        custom += HexByte(reply[INFO_CUSTOM_BYTES + i]) + u' ';

    const unsigned lockStatus = reply[INFO_LOCK_STATUS] * 256u + reply[INFO_LOCK_STATUS + 1];
    const int eraseCount = reply[INFO_ERASE_COUNT] + 256 * reply[INFO_ERASE_COUNT + 1];
    const std::size_t serial = INFO_SERIAL_NUMBER;

    return {
        custom,
        QStringLiteral("Lock Status: ")
            + (lockStatus == LOCK_STATUS_UNLOCKED ? QStringLiteral("Unlocked") : QStringLiteral("Locked")),
        QString::asprintf("Erase count: %d", eraseCount),
        QString::asprintf("Serialnumber: %02x%02x%02x%02x", reply[serial + 3], reply[serial + 2],
                          reply[serial + 1], reply[serial]),
        QString::asprintf("Firmware version: %04X", unsigned(firmwareVersion)),
        QString::asprintf("VendorID: 0x%04X (%d)", unsigned(K4M_VENDOR_ID), int(K4M_VENDOR_ID)),
        QString::asprintf("ProductID: 0x%04X (%d)", unsigned(K4M_PRODUCT_ID), int(K4M_PRODUCT_ID)),
    };
}

// The longest line the list can get: the custom data with the widest hexadecimal digit throughout.
QString LongestCustomDataLine(const QFontMetrics& metrics)
{
    QChar widest = u'0';
    for (QChar digit : QStringLiteral("0123456789ABCDEF")) {
        if (metrics.horizontalAdvance(digit) > metrics.horizontalAdvance(widest))
            widest = digit;
    }
    const QString pair = QString(2, widest) + u' ';
    return QStringLiteral("Custom data: ") + pair.repeated(qsizetype(CUSTOM_BYTE_COUNT));
}

// The system's font sets digits wider than the template's font did, so the list's font is made
// smaller, as far as needed, for every line to show whole without scrolling sideways.
void FitListFont(QListWidget* list)
{
    const int margin = list->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, list) + 1;
    const int room = list->width() - 2 * list->frameWidth() - 2 * margin;
    constexpr int SMALLEST_PIXEL_SIZE = 7;
    QFont font = list->font();
    int pixels = font.pixelSize() > 0 ? font.pixelSize() : QFontMetrics(font).height();
    while (pixels > SMALLEST_PIXEL_SIZE) {
        const QFontMetrics metrics(font);
        if (metrics.horizontalAdvance(LongestCustomDataLine(metrics)) <= room)
            break;
        font.setPixelSize(--pixels);
    }
    list->setFont(font);
}

}  // namespace

CDialogDeviceInfo::CDialogDeviceInfo(QWidget* parent)
    : QDialog(parent)
{
    BuildDialog(this, IDD_DEVICE_INFO);
    DoDataExchange();
    FitListFont(InfoList);
    connect(BindControl<QPushButton>(this, IDC_OK), &QPushButton::clicked, this, &CDialogDeviceInfo::OnClickedOk);
}

void CDialogDeviceInfo::DoDataExchange()
{
    InfoList = BindControl<QListWidget>(this, IDC_INFO_LIST);
}

int CDialogDeviceInfo::DoModal()
{
    OnInitDialog();
    return exec();
}

void CDialogDeviceInfo::OnInitDialog()
{
    ApplyLanguage();
    // The dialog opens with the focus on its first tab stop.
    InfoList->setFocus();

    ConfigReport reply{};
    // Closed on the way out, after the message and the lines.
    OpenedDevice keyboard(*Device);
    if (!keyboard.Found()) {
        // The keyboard went between the command's check and this open.
        const MessageById noDevice = {
            .TextId = IDS_NO_DEVICE, .CaptionId = IDS_NO_DEVICE_CAPTION, .Icon = QMessageBox::Information};
        ShowMessageById(this, noDevice, MessageTexts(FrameLanguageCode(this)));
        return;
    }
    if (Device->ReadDeviceInfo(reply.data()) != XFER_OK)
        return;
    InfoList->addItems(InfoLines(reply, FirmwareVersion(*Device)));
}

void CDialogDeviceInfo::OnClickedOk()
{
    accept();
}

void CDialogDeviceInfo::ApplyLanguage()
{
    ApplyLanguageTexts(this, RelabelledControls, IDS_DEVICE_INFO_CAPTION);
}

void CDialogDeviceInfo::keyPressEvent(QKeyEvent* event)
{
    // Enter is the dialog's OK wherever the focus is, as there is no default button to take it;
    // Escape cancels through QDialog.
    if (IsPlainEnter(*event)) {
        OnClickedOk();
        return;
    }
    QDialog::keyPressEvent(event);
}
