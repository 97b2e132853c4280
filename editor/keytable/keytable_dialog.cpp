#include "keytable/keytable_dialog.h"

#include <QFileDialog>
#include <QStringList>

namespace {

QString RunKeytableDialog(QFileDialog::AcceptMode mode)
{
    // No parent: the dialog is modal over the whole application, the main window included.
    QFileDialog dialog;
    dialog.setWindowModality(Qt::ApplicationModal);
    dialog.setAcceptMode(mode);
    dialog.setNameFilters({QStringLiteral("Keytable file (*.qel)"), QStringLiteral("All Files (*.*)")});
    dialog.setDefaultSuffix(QStringLiteral("qel"));  // added to a name typed without one
    if (mode == QFileDialog::AcceptOpen) {
        dialog.setFileMode(QFileDialog::ExistingFile);
        dialog.selectFile(QStringLiteral("*.qel"));
    } else {
        dialog.setFileMode(QFileDialog::AnyFile);
        dialog.setOption(QFileDialog::DontConfirmOverwrite);
    }
    if (dialog.exec() != QDialog::Accepted)
        return QString();
    const QStringList files = dialog.selectedFiles();
    return files.isEmpty() ? QString() : files.constFirst();
}

}  // namespace

QString GetKeytableOpenPath() { return RunKeytableDialog(QFileDialog::AcceptOpen); }

QString GetKeytableSavePath() { return RunKeytableDialog(QFileDialog::AcceptSave); }
