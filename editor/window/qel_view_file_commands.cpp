// The Keytable file commands of the main view: open and save as. They only gather the
// configuration from the pages and the device object, or apply a file's to them; the file itself
// is keytable_file's business.

#include "window/qel_view.h"

#include "controls/hex_edit.h"
#include "keytable/keytable_dialog.h"
#include "keytable/keytable_file.h"
#include "pages/form_view_custom.h"
#include "pages/form_view_layer_default.h"
#include "pages/form_view_layer_fn1.h"
#include "pages/form_view_layer_fn2.h"
#include "pages/form_view_macro.h"
#include "pages/form_view_mouse.h"
#include "resources/resource_ids.h"

#include <QComboBox>

namespace {

// A file that could not be written, or not be read whole, is never passed over in silence.
void ShowFileError(CQelView* view)
{
    view->ShowViewMessage(IDS_ERROR_TEXT, IDS_ERROR_CAPTION, QMessageBox::Ok, QMessageBox::Critical);
}

}  // namespace

void CQelView::OnOpenKeytable()
{
    const QString path = GetKeytableOpenPath();
    if (path.isEmpty())
        return;
    // Read and checked whole before anything is applied: a refused file changes nothing. A file
    // that cannot be opened is named with the reason, as on the command line, in the view's language.
    int openError = 0;
    const std::optional<KeytableRecord> record = LoadKeytableFile(path, &openError);
    if (!record) {
        if (openError != 0)
            ShowCannotOpen(window(), LanguageCode, path, openError);
        else
            ShowFileError(this);
        return;
    }

    for (std::size_t i = 0; i < CUSTOM_BYTE_COUNT; ++i)
        CustomPage->CustomByteEdits[i]->setText(record->CustomByteTexts[i]);
    SelectLockKey(CustomPage->Fn1LockKeyList, record->Fn1LockKey);
    SelectLockKey(CustomPage->Fn2LockKeyList, record->Fn2LockKey);
    MousePage->LoadSettings(record->Mouse);

    // A record that was read holds a whole image, so it is always taken; one that were not would
    // leave the image as it was.
    [[maybe_unused]] const bool taken = Device.SetImage(record->Image);
    Q_ASSERT(taken);
    LoadPagesFromImage();
}

void CQelView::OnSaveKeytableAs()
{
    const QString path = GetKeytableSavePath();
    if (path.isEmpty())
        return;

    KeytableRecord record;
    for (std::size_t i = 0; i < CUSTOM_BYTE_COUNT; ++i)
        record.CustomByteTexts[i] = CustomPage->CustomByteEdits[i]->text();
    record.Fn2LockKey = CustomPage->Fn2LockKeyList->currentIndex();
    record.Fn1LockKey = CustomPage->Fn1LockKeyList->currentIndex();
    MousePage->StoreSettings(record.Mouse);
    // The image is brought up to date with the layers and macros whether or not the file can be
    // written.
    Device.BuildImage();
    record.Image = Device.Image;

    if (!SaveKeytableFile(path, record))
        ShowFileError(this);
}
