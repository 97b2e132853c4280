#include "dialogs/key_capture_dialog.h"

#include "controls/dialog_builder.h"
#include "dialogs/scan_codes.h"

#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>

namespace {

// A drop-down list that keeps its own keyboard rules (arrows and letters move the choice) except
// that no key drops it; a click still does.
class KeyCaptureList : public QComboBox {
public:
    using QComboBox::QComboBox;

    void showPopup() override
    {
        if (!InKeyPress)
            QComboBox::showPopup();
    }

protected:
    void keyPressEvent(QKeyEvent* event) override
    {
        InKeyPress = true;
        QComboBox::keyPressEvent(event);
        InKeyPress = false;
    }

private:
    bool InKeyPress = false;
};

}  // namespace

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

void CKeyCaptureDialog::BuildKeyCaptureDialog(int templateId)
{
    BuildDialog(this, templateId, [](const DialogControl& control, QWidget* parent) -> QWidget* {
        return control.Kind == ControlKind::ComboBox ? new KeyCaptureList(parent) : nullptr;
    });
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
