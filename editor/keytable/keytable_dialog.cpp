#include "keytable/keytable_dialog.h"

#include "controls/message_box.h"
#include "disk/disk_open.h"
#include "language/language.h"
#include "resources/resource_ids.h"

#include <QFileDialog>
#include <QStringList>

#include <cerrno>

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

// Why a file could not be opened: the string of the reason for the error number.
unsigned OpenFailureReason(int error)
{
    switch (error) {
    case ENOENT:
        return IDS_OPEN_NOT_FOUND;
    case ENOTDIR:
    case ENAMETOOLONG:
    case ELOOP:
        return IDS_OPEN_INVALID_PATH;
    case EACCES:
    case EPERM:
        return IDS_OPEN_ACCESS_DENIED;
    case EISDIR:
        return IDS_OPEN_FOLDER;
    case NOT_A_REGULAR_FILE:
        return IDS_OPEN_NOT_REGULAR;
    case EMFILE:
    case ENFILE:
        return IDS_OPEN_TOO_MANY_FILES;
    default:
        return IDS_OPEN_UNEXPECTED;
    }
}

}  // namespace

QString GetKeytableOpenPath() { return RunKeytableDialog(QFileDialog::AcceptOpen); }

QString GetKeytableSavePath() { return RunKeytableDialog(QFileDialog::AcceptSave); }

void ShowCannotOpen(QWidget* owner, const QString& code, const QString& path, int error)
{
    const auto textOf = MessageTexts(code);
    // The caption is the window's title, the same in every language.
    ShowMessageById(owner,
                    {.TextId = IDS_CANNOT_OPEN,
                     .CaptionId = IDS_APP_TITLE,
                     .Icon = QMessageBox::Warning,
                     .Argument = path,
                     .Suffix = u'\n' + textOf(OpenFailureReason(error))},
                    textOf);
}
