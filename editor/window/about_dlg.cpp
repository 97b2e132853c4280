#include "window/about_dlg.h"

#include "controls/dialog_builder.h"
#include "resources/resource_ids.h"

#include <QPushButton>
#include <QWindow>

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

void CAboutDlg::showEvent(QShowEvent* event)
{
    // The window system shows the program's name in place of an empty title; one blank keeps the
    // title bar empty while the dialog's own title stays the template's empty caption.
    if (windowTitle().isEmpty())
        windowHandle()->setTitle(QStringLiteral(" "));
    QDialog::showEvent(event);
}
