// The keyboard commands of the main view: write to the keyboard, read from it, erase it and show
// its device information. Each command opens the keyboard itself, only after its question was
// answered with OK, through an OpenedDevice that closes it again on every path, after the
// command's last message.

#include "window/qel_view.h"

#include "dialogs/dialog_device_info.h"
#include "pages/form_view_custom.h"
#include "pages/form_view_layer_default.h"
#include "pages/form_view_layer_fn1.h"
#include "pages/form_view_layer_fn2.h"
#include "pages/form_view_macro.h"
#include "pages/form_view_mouse.h"
#include "resources/resource_ids.h"

namespace {

// Why the keyboard refused an erase, by its ErrorCode; the same English in every language.
QString EraseReason(std::uint8_t errorCode)
{
    switch (errorCode) {
    case ERASE_ERROR_BLOCK_RANGE:
        return QStringLiteral("Error: Block numer is out of range");
    case ERASE_ERROR_ERASE_COUNT:
        return QStringLiteral("Error: Erasecount could not written");
    case ERASE_ERROR_ERASE_WRITE:
        return QStringLiteral("Error: Erase/Write failed");
    case ERASE_ERROR_LOCKED:
        return QStringLiteral("Error: Device is locked");
    default:
        return {};
    }
}

// An information box of the view with one OK button.
void Tell(CQelView* view, unsigned text, unsigned caption)
{
    view->ShowViewMessage(text, caption, QMessageBox::Ok, QMessageBox::Information);
}

// True when the user answered the question with OK.
bool Confirmed(CQelView* view, unsigned text, unsigned caption)
{
    return view->ShowViewMessage(text, caption, QMessageBox::Ok | QMessageBox::Cancel) == QMessageBox::Ok;
}

// The keyboard refused the erase: the general error text with the reason of its ErrorCode.
void TellEraseRefused(CQelView* view, const ConfigReport& reply)
{
    view->ShowViewMessage(IDS_ERROR_TEXT, IDS_ERROR_CAPTION, QMessageBox::Ok, QMessageBox::Critical,
                          QStringLiteral(": ") + EraseReason(reply[ERASE_ERROR_CODE]));
}

// True when the command's discovery found the keyboard; otherwise says that there is none.
bool FoundOrTell(CQelView* view, const OpenedDevice& keyboard)
{
    if (keyboard.Found())
        return true;
    Tell(view, IDS_NO_DEVICE, IDS_NO_DEVICE_CAPTION);
    return false;
}

// FoundOrTell for a command that sends requests: found, the keyboard takes them with the blank
// lock code.
bool FoundForRequestsOrTell(CQelView* view, const OpenedDevice& keyboard)
{
    if (!FoundOrTell(view, keyboard))
        return false;
    view->Device.LockCode = BLANK_LOCK_CODE;  // carried by every request of the command
    return true;
}

bool EraseDone(const ConfigReport& reply)
{
    return reply[ERASE_STATUS] == 0;
}

}  // namespace

void CQelView::OnUploadSettings()
{
    if (!Confirmed(this, IDS_UPLOAD_QUESTION, IDS_UPLOAD_QUESTION_CAPTION))
        return;
    OpenedDevice keyboard(Device);
    if (!FoundForRequestsOrTell(this, keyboard))
        return;

    ConfigReport eraseReply;
    eraseReply.fill(0xFF);
    if (Device.EraseDevice(eraseReply.data()) != XFER_OK) {
        Tell(this, IDS_EXCHANGE_FAILED, IDS_EXCHANGE_FAILED_CAPTION);
        return;
    }
    // Writing over a refused erase would program blocks that were never erased and still
    // report success.
    if (!EraseDone(eraseReply)) {
        TellEraseRefused(this, eraseReply);
        return;
    }

    Device.BuildImage();
    ConfigReport reply;
    std::uint8_t count = 0;
    for (std::size_t block = 0; block < BLOCK_COUNT; ++block) {
        const ConfigReport request = Device.MakeRequest(CMD_WRITE_BLOCK, static_cast<std::uint8_t>(block));
        if (Device.Exchange(request, reply, count) != XFER_OK) {
            Tell(this, IDS_EXCHANGE_FAILED, IDS_EXCHANGE_FAILED_CAPTION);
            return;
        }
    }
    Tell(this, IDS_UPLOAD_DONE, IDS_UPLOAD_DONE_CAPTION);
}

void CQelView::OnDownloadSettings()
{
    OpenedDevice keyboard(Device);
    if (!FoundForRequestsOrTell(this, keyboard))
        return;

    // A read that stops part of the way would leave an image half the keyboard's and half the
    // one before: the one before is put back, and nothing else is touched.
    const ConfigImage before = Device.Image;
    if (Device.ReadImage() != XFER_OK) {
        Device.Image = before;
        Tell(this, IDS_EXCHANGE_FAILED, IDS_EXCHANGE_FAILED_CAPTION);
        return;
    }
    LoadPagesFromImage();
    MousePage->ReadFromDevice();
    CustomPage->ReadFromDevice();
}

void CQelView::OnClearDevice()
{
    if (!Confirmed(this, IDS_ERASE_QUESTION, IDS_ERASE_QUESTION_CAPTION))
        return;
    OpenedDevice keyboard(Device);
    if (!FoundForRequestsOrTell(this, keyboard))
        return;

    // A failed exchange leaves the buffer as filled, which then reads as a refusal without a
    // reason.
    ConfigReport reply;
    reply.fill(0xFF);
    if (Device.EraseDevice(reply.data()) != XFER_OK)
        Tell(this, IDS_EXCHANGE_FAILED, IDS_EXCHANGE_FAILED_CAPTION);
    if (EraseDone(reply))
        Tell(this, IDS_ERASE_DONE, IDS_ERASE_DONE_CAPTION);
    else
        TellEraseRefused(this, reply);
}

void CQelView::OnDeviceInfo()
{
    // Only a check that the keyboard is there: closed again before the dialog opens it itself.
    OpenedDevice keyboard(Device);
    if (!FoundOrTell(this, keyboard))
        return;
    keyboard.Close();
    CDialogDeviceInfo dialog(this);
    dialog.Device = &Device;
    dialog.DoModal();
}
