// The two key dialogs on an X server with a window manager, in this process, typed at through the
// X server as from the user's keyboard (xdotool's key presses come in as the keyboard's do) and
// clicked with its mouse. There a drop-down list that a key opens takes the keyboard, so the next
// key the user presses, to close it, would be picked in turn: Space then OK must give Space, with
// no list open in between. Runs inside xvfb-run, which provides DISPLAY, on the xcb platform.

#include "dialogs/dialog_key_select.h"
#include "dialogs/dialog_key_select_macro.h"
#include "helpers/modal_helper.h"
#include "tests/support/x_session.h"

#include <QApplication>
#include <QComboBox>
#include <QPushButton>

#include <gtest/gtest.h>

namespace {

constexpr int LimitMs = 20000;  // the test build runs with sanitizers, on a machine that may be busy

// Runs an X tool while this process goes on serving its windows (a tool may wait for them, and a
// screenshot wants them drawn); false when it does not end within the limit or fails.
bool Serve(const QString& program, const QStringList& arguments)
{
    QProcess tool;
    tool.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    tool.start(program, arguments);
    const bool ended = QTest::qWaitFor([&] { return tool.state() == QProcess::NotRunning; }, LimitMs);
    EXPECT_TRUE(ended) << program.toStdString() << " did not end";
    EXPECT_EQ(tool.exitCode(), 0) << program.toStdString() << ' ' << arguments.join(u' ').toStdString();
    return ended && tool.exitStatus() == QProcess::NormalExit && tool.exitCode() == 0;
}

// The whole screen as a PNG in the shot folder.
void ShootScreen(const QString& name)
{
    const QString path = QStringLiteral(K4M_SHOT_DIR "/") + name;
    QDir().mkpath(QFileInfo(path).path());
    Serve("import", {"-window", "root", path});
}

class KeyDialogsUnderWindowManager : public testing::Test {
protected:
    static void SetUpTestSuite() { Manager = new WindowManager; }
    static void TearDownTestSuite() { delete Manager; }
    void SetUp() override { ASSERT_TRUE(Manager->Ready) << Manager->Failure; }

    // Runs dialog modally and answers it as the user does: Space on the list that has the focus
    // when the dialog opens, a look at the screen, then a click on OK. The code that OK gave.
    template <class Dialog>
    KeyCode SpaceThenOk(Dialog& dialog, const QString& shot)
    {
        ModalAnswer<Dialog> answer(
            [&](Dialog& open) {
                auto* list = qobject_cast<QComboBox*>(QApplication::focusWidget());
                ASSERT_NE(list, nullptr) << "the dialog opens with the focus elsewhere";
                ASSERT_TRUE(Serve("xdotool", {"key", "space"}));
                // The release picks the key; the press came before it.
                EXPECT_TRUE(QTest::qWaitFor([&] { return open.KeyList->currentText() == "Keyboard SPACE"; }, LimitMs))
                    << open.KeyList->currentText().toStdString();
                ShootScreen(shot);
                EXPECT_FALSE(list->view()->isVisible()) << "Space opened the list";
                EXPECT_EQ(QApplication::activePopupWidget(), nullptr);

                const QPoint ok = open.OkButton->mapToGlobal(open.OkButton->rect().center());
                Serve("xdotool", {"mousemove", QString::number(ok.x()), QString::number(ok.y()), "click", "1"});
                if (!QTest::qWaitFor([&] { return !open.isVisible(); }, LimitMs)) {
                    ADD_FAILURE() << "the click on OK did not end the dialog";
                    open.reject();
                }
            },
            LimitMs);
        const int result = dialog.DoModal();
        EXPECT_TRUE(answer.Answered());
        EXPECT_EQ(result, QDialog::Accepted);
        return dialog.SelectedCode;
    }

    static WindowManager* Manager;
};

WindowManager* KeyDialogsUnderWindowManager::Manager = nullptr;

TEST_F(KeyDialogsUnderWindowManager, SpaceOnTheModifierListThenOkGivesSpace)
{
    CDialogKeySelect dialog(nullptr);
    dialog.SelectedCode = KEYCODE_NONE;
    EXPECT_EQ(SpaceThenOk(dialog, "key-dialog-after-space.png"), 0x002C);
}

TEST_F(KeyDialogsUnderWindowManager, SpaceOnTheMacroStepsKeyListThenOkGivesSpace)
{
    CDialogKeySelectMacro dialog(nullptr);
    EXPECT_EQ(SpaceThenOk(dialog, "macro-key-dialog-after-space.png"), 0x002C);
}

}  // namespace
