#pragma once
// The key dialog of a macro step: the user picks one key of KeyboardCodeTable from the list or by
// pressing and releasing it on the PC keyboard. It always opens at "None".
//
// Use: construct it with the main window as parent, run DoModal; read SelectedCode only when
// DoModal returned QDialog::Accepted.

#include "dialogs/key_capture_dialog.h"
#include "keytables/key_tables.h"

class QComboBox;
class QPushButton;

class CDialogKeySelectMacro : public CKeyCaptureDialog {
    Q_OBJECT

public:
    explicit CDialogKeySelectMacro(QWidget* parent);

    // Selects "None", relabels the dialog and runs it modally; Accepted after OK, Rejected after
    // the closing button.
    int DoModal();

    // Relabels the dialog in the main frame's language.
    void ApplyLanguage();

    QComboBox* KeyList = nullptr;         // IDC_KEY_LIST: the rows of KeyboardCodeTable
    KeyCode SelectedCode = KEYCODE_NONE;  // out: the Code of the row chosen, after OK
    QPushButton* OkButton = nullptr;      // IDC_OK
    QPushButton* CancelButton = nullptr;  // IDC_CANCEL

protected:
    // A released key selects its row in the key list, a key without a row "None"; the focus
    // stays where it is.
    void OnKeyReleased(std::uint16_t scanCode) override;

private:
    void DoDataExchange();
    void OnInitDialog();
    void OnClickedOk();
    void OnSelectKey();
};
