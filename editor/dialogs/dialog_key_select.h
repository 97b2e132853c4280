#pragma once
// The key selection dialog: the user picks a key, a modifier with a key, or a macro for one key
// of a layer, from the lists or by pressing and releasing the key on the PC keyboard.
//
// Use: construct it with the page as parent, set SelectedCode, run DoModal; read SelectedCode
// only when DoModal returned QDialog::Accepted.

#include "dialogs/key_capture_dialog.h"
#include "keytables/key_tables.h"

class QComboBox;
class QPushButton;

class CDialogKeySelect : public CKeyCaptureDialog {
    Q_OBJECT

public:
    explicit CDialogKeySelect(QWidget* parent);

    // Preselects the lists from SelectedCode, relabels the dialog and runs it modally; Accepted
    // after OK, Rejected after the closing button.
    int DoModal();

    // Relabels the dialog in the main frame's language.
    void ApplyLanguage();

    QComboBox* KeyList = nullptr;       // IDC_KEY_LIST: the rows of KeyCodeTable
    QComboBox* ModifierList = nullptr;  // IDC_MODIFIER_LIST: "None", then ModifierLabelTable
    QComboBox* MacroList = nullptr;     // IDC_MACRO_LIST: "None", then the 176 macros
    QPushButton* CancelButton = nullptr;  // IDC_CANCEL
    QPushButton* OkButton = nullptr;      // IDC_OK
    KeyCode SelectedCode = KEYCODE_NONE;  // in: the code to preselect; out: the choice after OK

protected:
    // A released key selects its row in the key list; a key without a row selects "None".
    void OnKeyReleased(std::uint16_t scanCode) override;

private:
    void DoDataExchange();
    void OnInitDialog();
    void PreselectFromCode();
    void OnClickedOk();
    void OnSelectKey();
    void OnSelectMacro();
    void OnClickedClear();
};
