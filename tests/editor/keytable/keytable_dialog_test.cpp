// The Keytable file dialogs, answered as a user would: type a name and press Enter; and the warning
// of a file that cannot be opened, which the open command and the command line show.

#include "disk/disk_open.h"
#include "helpers/cannot_open.h"
#include "helpers/file_dialog_answer.h"
#include "helpers/modal_helper.h"
#include "keytable/keytable_dialog.h"
#include "language/language.h"

#include <QFile>
#include <QFileDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cerrno>
#include <functional>
#include <string>
#include <utility>

namespace {

// Both dialogs must offer these two filters in this order, with the first one selected on open.
const QStringList KeytableFilters = {QStringLiteral("Keytable file (*.qel)"), QStringLiteral("All Files (*.*)")};

class KeytableDialogs : public testing::Test {
protected:
    void SetUp() override
    {
        // A failed ASSERT in SetUp ends the test before it runs, so every test has a valid folder
        // and an empty Existing file that the ExistingFile open dialog can accept.
        ASSERT_TRUE(Folder.isValid());
        QFile existing(Existing);
        ASSERT_TRUE(existing.open(QIODevice::WriteOnly));
    }

    // Runs get with the dialog answered by typing name (Enter) or, for an empty name, by Escape;
    // check looks at the dialog first.
    QString Run(const std::function<QString()>& get, const QString& name,
                const std::function<void(QFileDialog&)>& check)
    {
        // The callback runs while the dialog is open: it checks the settings first, then types the
        // name or presses Escape.
        ModalAnswer<QFileDialog> answer([&](QFileDialog& dialog) {
            check(dialog);
            AnswerFileDialog(dialog, name);
        });
        const QString path = get();
        // Fails where get returned without showing a dialog, so a path that comes back without one
        // cannot pass.
        EXPECT_TRUE(answer.Answered());
        return path;
    }

    QTemporaryDir Folder;
    // Folder is declared before this member and so is constructed first; swapping the two
    // declarations would call filePath on a directory not yet made.
    QString Existing = Folder.filePath(QStringLiteral("layout.qel"));
};

TEST_F(KeytableDialogs, OpenTakesAnExistingFile)
{
    const auto check = [](QFileDialog& dialog) {
        EXPECT_EQ(dialog.acceptMode(), QFileDialog::AcceptOpen);
        EXPECT_EQ(dialog.fileMode(), QFileDialog::ExistingFile);
        EXPECT_EQ(dialog.nameFilters(), KeytableFilters);
        EXPECT_EQ(dialog.selectedNameFilter(), KeytableFilters[0]);
        EXPECT_EQ(dialog.defaultSuffix(), QStringLiteral("qel"));
        EXPECT_TRUE(dialog.isModal());
        // The name field opens showing the filter pattern, while the save dialog opens with it
        // empty.
        EXPECT_EQ(dialog.findChild<QLineEdit*>(QStringLiteral("fileNameEdit"))->text(), QStringLiteral("*.qel"));
    };
    EXPECT_EQ(Run(GetKeytableOpenPath, Existing, check), Existing);
    EXPECT_EQ(Run(GetKeytableOpenPath, QString(), check), QString());
}

TEST_F(KeytableDialogs, SaveAddsTheSuffixAndReplacesWithoutAsking)
{
    const auto check = [](QFileDialog& dialog) {
        EXPECT_EQ(dialog.acceptMode(), QFileDialog::AcceptSave);
        EXPECT_EQ(dialog.nameFilters(), KeytableFilters);
        EXPECT_TRUE(dialog.testOption(QFileDialog::DontConfirmOverwrite));
        EXPECT_EQ(dialog.findChild<QLineEdit*>(QStringLiteral("fileNameEdit"))->text(), QString());
    };
    // With DontConfirmOverwrite set, the name of an existing file comes back without a further
    // question.
    EXPECT_EQ(Run(GetKeytableSavePath, Existing, check), Existing);
    // A name typed without a suffix comes back with ".qel" added.
    EXPECT_EQ(Run(GetKeytableSavePath, Folder.filePath(QStringLiteral("new")), check),
              Folder.filePath(QStringLiteral("new.qel")));
    EXPECT_EQ(Run(GetKeytableSavePath, QString(), check), QString());
}

// Each error of an open that the warning knows gives its reason, in German and in English, as the
// string tables word it; any other error gives the unexpected one.
TEST(CannotOpenWarning, GivesTheReasonOfEachError)
{
    struct Reason {
        const char* German;
        const char* English;
    };
    const Reason notFound = {"Die Datei wurde nicht gefunden.", "The file was not found."};
    const Reason invalidPath = {"Der Pfad ist ungültig.", "The path is not valid."};
    const Reason accessDenied = {"Der Zugriff wurde verweigert.", "Access was denied."};
    const Reason folder = {"Der Pfad nennt einen Ordner, keine Datei.", "The path names a folder, not a file."};
    const Reason notRegular = {"Der Pfad nennt keine gewöhnliche Datei.", "The path names no regular file."};
    const Reason tooManyFiles = {"Es sind zu viele Dateien geöffnet.", "Too many files are open."};
    const Reason unexpected = {"Ein unerwarteter Fehler ist aufgetreten.", "An unexpected error occurred."};
    // ENOTDIR, ENAMETOOLONG and ELOOP share the invalid-path reason, EACCES and EPERM the denied
    // one, and EMFILE and ENFILE the too-many-files one; EIO is in no group and so must give the
    // unexpected reason.
    const std::pair<int, const Reason*> cases[] = {
        {ENOENT, &notFound},     {ENOTDIR, &invalidPath},    {ENAMETOOLONG, &invalidPath},
        {ELOOP, &invalidPath},   {EACCES, &accessDenied},    {EPERM, &accessDenied},
        {EISDIR, &folder},       {NOT_A_REGULAR_FILE, &notRegular},      {EMFILE, &tooManyFiles},
        {ENFILE, &tooManyFiles}, {EIO, &unexpected},
    };
    const QString path = QStringLiteral("/home/user/k4m.qel");
    for (const auto& [error, reason] : cases) {
        for (const QString& code : {LANGUAGE_GERMAN, LANGUAGE_ENGLISH}) {
            // strerrorname_np, a glibc call, names the error (such as "ENOENT") in the failure
            // trace.
            SCOPED_TRACE(std::string(strerrorname_np(error)) + " in " + code.toStdString());
            const char* text = code == LANGUAGE_ENGLISH ? reason->English : reason->German;
            ModalAnswer<QMessageBox> modal([&](QMessageBox& box) {
                // The expected text is built by CannotOpenText from the same path and reason, so
                // the check is on which reason was chosen for each error and language.
                EXPECT_EQ(box.text(), CannotOpenText(path, text, code));
                ClickButton(box.button(QMessageBox::Ok));
            });
            ShowCannotOpen(nullptr, code, path, error);
            EXPECT_TRUE(modal.Answered());
        }
    }
}

}  // namespace
