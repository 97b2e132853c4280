#pragma once
// The device-information dialog: what the keyboard reports about itself, in seven fixed English
// lines. It opens the keyboard itself while it is initialised and closes it again before it is
// shown, so nothing is open while the user reads.
//
// Use: construct it with the view as parent (its main frame gives the language), set Device,
// run DoModal. The result tells only how the dialog was closed.

#include <QDialog>

class CUsbDevice;
class QListWidget;

class CDialogDeviceInfo : public QDialog {
    Q_OBJECT

public:
    explicit CDialogDeviceInfo(QWidget* parent);

    CUsbDevice* Device = nullptr;     // not owned; set before DoModal
    QListWidget* InfoList = nullptr;  // IDC_INFO_LIST: the lines, in the order they were added

    // Reads the keyboard, fills the list and runs the dialog modally; Accepted after OK or Enter,
    // Rejected after Escape.
    int DoModal();

    // Relabels the OK button and the caption in the main frame's language.
    void ApplyLanguage();

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    void DoDataExchange();
    void OnInitDialog();
    void OnClickedOk();
};
