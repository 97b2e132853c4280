#pragma once
// What the two key dialogs share: the user picks a key by pressing and releasing it on the PC
// keyboard. Every key goes to the dialog's controls only, so Enter, Escape and Tab can be picked
// like any other key: none of them confirms, cancels or moves the focus, and none drops a list.

#include <QDialog>

#include <cstdint>

class CKeyCaptureDialog : public QDialog {
    Q_OBJECT

public:
    ~CKeyCaptureDialog() override;

protected:
    explicit CKeyCaptureDialog(QWidget* parent);

    // Builds the controls of template templateId, with drop-down lists that only the mouse drops:
    // a list dropped by a key would take the keyboard, and the key that the user presses to close
    // it would be picked in turn.
    void BuildKeyCaptureDialog(int templateId);

    // A key was released in the dialog, also in one of its dropped lists; scanCode as the key
    // tables hold it (0 for a key without one). A held key comes once, at its last release.
    virtual void OnKeyReleased(std::uint16_t scanCode) = 0;

    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool focusNextPrevChild(bool next) override;

private:
    bool IsOwnWidget(const QObject* object) const;
};
