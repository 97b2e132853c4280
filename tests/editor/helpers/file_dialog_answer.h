#pragma once
// Answers a file dialog as a user does: types a name into its file-name field and presses Enter,
// or, for an empty name, closes it with Escape. A question that the dialog asks after Enter
// fails the test and is closed, unless the test asks for it with TypeFileName.

#include <QApplication>
#include <QFileDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <memory>

// Types name into the dialog's file-name field and presses Enter. A question that the dialog asks
// then is closed; its text is given back, empty when none came.
inline QString TypeFileName(QFileDialog& dialog, const QString& name)
{
    auto* edit = dialog.findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
    if (!edit) {
        ADD_FAILURE() << "not the dialog of Qt's own widgets";
        return {};
    }
    edit->setFocus();
    edit->selectAll();
    QTest::keyClicks(edit, name);
    // A question after Enter would run inside the key press: answer it from a timer.
    auto question = std::make_shared<QString>();
    QTimer::singleShot(300, &dialog, [question] {
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
            *question = box->text();
            box->reject();
        }
    });
    QTest::keyClick(edit, Qt::Key_Return);
    return *question;
}

inline void AnswerFileDialog(QFileDialog& dialog, const QString& name)
{
    ASSERT_NE(dialog.findChild<QLineEdit*>(QStringLiteral("fileNameEdit")), nullptr)
        << "not the dialog of Qt's own widgets";
    if (name.isEmpty()) {
        QTest::keyClick(&dialog, Qt::Key_Escape);
        return;
    }
    const QString question = TypeFileName(dialog, name);
    EXPECT_TRUE(question.isEmpty()) << "the dialog asked: " << question.toStdString();
}
