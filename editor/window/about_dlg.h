#pragma once
// The About dialog: the program's picture, one line of notice and OK, which Enter and Escape
// press too. Its title is empty and it has no close box.

#include <QDialog>

class QPushButton;

class CAboutDlg : public QDialog {
    Q_OBJECT

public:
    explicit CAboutDlg(QWidget* parent = nullptr);

    // Runs the dialog modally; Accepted after OK or Enter, Rejected after Escape.
    int DoModal();

    QPushButton* OkButton = nullptr;  // IDOK

protected:
    void showEvent(QShowEvent* event) override;

private:
    void OnInitDialog();
};
