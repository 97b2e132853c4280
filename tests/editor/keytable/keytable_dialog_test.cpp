// The Keytable file dialogs, answered as a user would: type a name and press Enter.

#include "helpers/file_dialog_answer.h"
#include "helpers/modal_helper.h"
#include "keytable/keytable_dialog.h"

#include <QFile>
#include <QFileDialog>
#include <QLineEdit>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>

namespace {

const QStringList KeytableFilters = {QStringLiteral("Keytable file (*.qel)"), QStringLiteral("All Files (*.*)")};

class KeytableDialogs : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(Folder.isValid());
        QFile existing(Existing);
        ASSERT_TRUE(existing.open(QIODevice::WriteOnly));
    }

    // Runs get with the dialog answered by typing name (Enter) or, for an empty name, by Escape;
    // check looks at the dialog first.
    QString Run(const std::function<QString()>& get, const QString& name,
                const std::function<void(QFileDialog&)>& check)
    {
        ModalAnswer<QFileDialog> answer([&](QFileDialog& dialog) {
            check(dialog);
            AnswerFileDialog(dialog, name);
        });
        const QString path = get();
        EXPECT_TRUE(answer.Answered());
        return path;
    }

    QTemporaryDir Folder;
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
    EXPECT_EQ(Run(GetKeytableSavePath, Existing, check), Existing);
    EXPECT_EQ(Run(GetKeytableSavePath, Folder.filePath(QStringLiteral("new")), check),
              Folder.filePath(QStringLiteral("new.qel")));
    EXPECT_EQ(Run(GetKeytableSavePath, QString(), check), QString());
}

}  // namespace
