#include "about_dlg.h"

#include "dialog_builder.h"

#include <QPushButton>

CAboutDlg::CAboutDlg(QWidget* parent)
    : QDialog(parent)
{
    BuildDialog(this, IDD_ABOUT);
    OkButton = BindControl<QPushButton>(this, IDOK);
    connect(OkButton, &QPushButton::clicked, this, &QDialog::accept);
}

int CAboutDlg::DoModal()
{
    OnInitDialog();
    return exec();
}

void CAboutDlg::OnInitDialog()
{
    // The focus starts on the first control that takes it.
    OkButton->setFocus();
}
