#pragma once
// The time of the first step of a "Cell" macro: 0 to 25400 ms in steps of 100 ms.
//
// Use: construct it with the main window as parent, set Time, run DoModal; read Time only when
// DoModal returned QDialog::Accepted.

#include <QDialog>

#include <cstdint>

class QComboBox;

// A step time counts in units of this many milliseconds.
inline constexpr int STEP_TIME_UNIT_MS = 100;

class CDialogCellTime : public QDialog {
    Q_OBJECT

public:
    explicit CDialogCellTime(QWidget* parent);

    // Selects item Time, relabels the dialog and runs it modally; Accepted after OK (or Enter
    // in the list), Rejected after the closing button or Escape.
    int DoModal();

    // Relabels the dialog in the main frame's language.
    void ApplyLanguage();

    QComboBox* TimeList = nullptr;  // IDC_TIME_LIST: item k is k times STEP_TIME_UNIT_MS
    std::uint8_t Time = 0;          // in: the item shown first; out: the step time in its units

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    void DoDataExchange();
    void OnInitDialog();
    void OnClickedOk();
};
