#include "dialogs/key_capture_dialog.h"

#include "dialogs/scan_codes.h"

#include <QApplication>
#include <QKeyEvent>

CKeyCaptureDialog::CKeyCaptureDialog(QWidget* parent)
    : QDialog(parent)
{
    // Key releases are caught before any control of the dialog sees them, also those that go to
    // the dropped list of a combo box, which is a window of its own.
    qApp->installEventFilter(this);
}

CKeyCaptureDialog::~CKeyCaptureDialog()
{
    qApp->removeEventFilter(this);
}

bool CKeyCaptureDialog::IsOwnWidget(const QObject* object) const
{
    for (; object; object = object->parent()) {
        if (object == this)
            return true;
    }
    return false;
}

bool CKeyCaptureDialog::eventFilter(QObject* watched, QEvent* event)
{
    // The release still reaches its control (and may pass here again on its way up to the
    // dialog, which picks the same key). A held key repeats its press, not its release.
    if (event->type() == QEvent::KeyRelease && IsOwnWidget(watched)) {
        const auto* key = static_cast<const QKeyEvent*>(event);
        if (!key->isAutoRepeat())
            OnKeyReleased(PcScanCodeFromNative(key->nativeScanCode()));
    }
    return QDialog::eventFilter(watched, event);
}

void CKeyCaptureDialog::keyPressEvent(QKeyEvent* event)
{
    // Neither Enter nor Escape acts on the dialog: the key is only for its controls.
    event->ignore();
}

bool CKeyCaptureDialog::focusNextPrevChild(bool)
{
    // Tab does not move the focus; the focused control gets the key instead.
    return false;
}
