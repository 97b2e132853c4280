#pragma once
// Answers a file dialog as a user does: types a name into its file-name field and presses Enter,
// or, for an empty name, closes it with Escape. A question that the dialog asks after Enter
// fails the test and is closed.

#include <QApplication>
#include <QFileDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

inline void AnswerFileDialog(QFileDialog& dialog, const QString& name)
{
    auto* edit = dialog.findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
    ASSERT_NE(edit, nullptr) << "not the dialog of Qt's own widgets";
    if (name.isEmpty()) {
        QTest::keyClick(&dialog, Qt::Key_Escape);
        return;
    }
    edit->setFocus();
    edit->selectAll();
    QTest::keyClicks(edit, name);
    // A question after Enter would run inside the key press: answer it from a timer.
    QTimer::singleShot(300, &dialog, [] {
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
            ADD_FAILURE() << "the dialog asked: " << box->text().toStdString();
            box->reject();
        }
    });
    QTest::keyClick(edit, Qt::Key_Return);
}
