// The two dialogs of a macro step, run modally and answered like a user: the key dialog (list,
// key releases, keys that must not act on it) and the time dialog (list, Enter and Escape), and
// their texts in both languages.

#include "controls/dialog_builder.h"
#include "controls/find_control.h"
#include "dialogs/dialog_cell_time.h"
#include "dialogs/dialog_key_select_macro.h"
#include "helpers/key_events.h"
#include "helpers/modal_helper.h"
#include "language/language.h"
#include "window/main_frame.h"

#include <QComboBox>
#include <QKeyEvent>
#include <QPushButton>

#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace {

// Reads the text property of the control with that id.
QString TextOf(QWidget* window, int id)
{
    return FindControl(window, id)->property("text").toString();
}

// A whole keystroke, press then release, as a user would make it.
void PressAndRelease(int key, std::uint32_t native)
{
    SendKey(QEvent::KeyPress, key, native);
    SendKey(QEvent::KeyRelease, key, native);
}

struct KeyOutcome {
    int Result = -1;
    KeyCode Code = 0;
};

// This dialog takes no starting code, and SelectedCode is read after the run. Without a parent it
// opens in German.
KeyOutcome RunKeyDialog(const std::function<void(CDialogKeySelectMacro&)>& answer, QWidget* parent = nullptr)
{
    CDialogKeySelectMacro dialog(parent);
    const int result = RunAnswered(dialog, answer);
    return {result, dialog.SelectedCode};
}

struct TimeOutcome {
    int Result = -1;
    int Time = -1;
};

// Time is an index into the time list. uint8_t covers its 255 items, 0 to 254.
TimeOutcome RunTimeDialog(std::uint8_t time, const std::function<void(CDialogCellTime&)>& answer,
                          QWidget* parent = nullptr)
{
    CDialogCellTime dialog(parent);
    dialog.Time = time;
    const int result = RunAnswered(dialog, answer);
    return {result, dialog.Time};
}

// The time dialog's buttons have no member pointers, so they are found by id.
QPushButton* Button(QWidget* dialog, int id)
{
    return BindControl<QPushButton>(dialog, id);
}

// ---- the key dialog ------------------------------------------------------------------------

TEST(DialogKeySelectMacro, OpensAtNoneInGermanWithTheFocusInTheList)
{
    // A new list stands at its first item anyway: from another row, the check shows that the
    // dialog selects "None" itself when it opens.
    CDialogKeySelectMacro dialog(nullptr);
    dialog.KeyList->setCurrentIndex(9);
    RunAnswered<CDialogKeySelectMacro>(dialog, [](CDialogKeySelectMacro& open) {
        // "None" plus 215 keys. The last, right GUI, has code 0xE7.
        ASSERT_EQ(open.KeyList->count(), 216);
        EXPECT_EQ(open.KeyList->itemText(0), QStringLiteral("None"));
        // This German text differs from the one expected at the same row of the key selection
        // dialog's list.
        EXPECT_EQ(open.KeyList->itemText(28), QStringLiteral("Keyboard 2 and @ - German: 2 and \\"));
        EXPECT_EQ(open.KeyList->itemText(215), QStringLiteral("Keyboard RighGUI (Windows/Command)"));
        // Back at 0 although the list was set to 9 before the run.
        EXPECT_EQ(open.KeyList->currentIndex(), 0);
        EXPECT_EQ(QApplication::focusWidget(), open.KeyList);
        EXPECT_EQ(open.windowTitle(), QStringLiteral("Taste Zuweisen"));
        EXPECT_EQ(TextOf(&open, 1067), QStringLiteral("Taste"));
        EXPECT_EQ(TextOf(&open, 1044), QStringLiteral("OK"));
        EXPECT_EQ(TextOf(&open, 1028), QStringLiteral("Schließen"));
        ClickButton(open.CancelButton);
    });
}

TEST(DialogKeySelectMacro, TakesTheMainFramesLanguage)
{
    CMainFrame frame;
    frame.LanguageCode = LANGUAGE_ENGLISH;
    // The frame is passed as the parent directly, and the dialog takes English from it.
    RunKeyDialog(
        [](CDialogKeySelectMacro& dialog) {
            EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Assign Key"));
            EXPECT_EQ(TextOf(&dialog, 1067), QStringLiteral("Key"));
            EXPECT_EQ(TextOf(&dialog, 1044), QStringLiteral("OK"));
            EXPECT_EQ(TextOf(&dialog, 1028), QStringLiteral("Close"));
            ClickButton(dialog.CancelButton);
        },
        &frame);
}

struct ListChoiceCase {
    int Item;
    KeyCode Code;
};

TEST(DialogKeySelectMacro, AChoiceInTheListMovesTheFocusToTheClosingButton)
{
    // Item 1 gives 0x0004, item 51 gives 0x0036 and item 215 gives 0x00E7. Item 0, "None", gives
    // 0xFFFF.
    const ListChoiceCase cases[] = {{1, 0x0004}, {51, 0x0036}, {215, 0x00E7}, {0, 0xFFFF}};
    for (const ListChoiceCase& c : cases) {
        SCOPED_TRACE(c.Item);
        const KeyOutcome outcome = RunKeyDialog([&](CDialogKeySelectMacro& dialog) {
            ActivateItem(dialog.KeyList, c.Item);
            EXPECT_EQ(QApplication::focusWidget(), dialog.CancelButton);
            ClickButton(dialog.OkButton);
        });
        EXPECT_EQ(outcome.Result, QDialog::Accepted);
        EXPECT_EQ(outcome.Code, c.Code);
    }
}

struct ReleaseCase {
    const char* Name;
    int Key;
    std::uint32_t Native;
    int Row;
    KeyCode Code;
};

TEST(DialogKeySelectMacro, AReleasedKeySelectsItsRowAndLeavesTheFocus)
{
    const ReleaseCase cases[] = {
        {"A", Qt::Key_A, 38, 1, 0x0004},
        {"Return", Qt::Key_Return, 36, 37, 0x0028},
        {"Escape", Qt::Key_Escape, 9, 38, 0x0029},
        {"Tab", Qt::Key_Tab, 23, 40, 0x002B},
        {"comma", Qt::Key_Comma, 59, 51, 0x0036},
        {"right Control", Qt::Key_Control, 105, 212, 0x00E4},
        {"key without row", Qt::Key_VolumeMute, 121, 0, 0xFFFF},
        {"no scan code", Qt::Key_A, 0, 0, 0xFFFF},
    };
    for (const ReleaseCase& c : cases) {
        SCOPED_TRACE(c.Name);
        const KeyOutcome outcome = RunKeyDialog([&](CDialogKeySelectMacro& dialog) {
            // From a row other than "None", so that a miss shows too.
            ActivateItem(dialog.KeyList, 5);
            // ActivateItem has just moved the focus to the closing button, so the focus goes back
            // to the list before the keystroke.
            dialog.KeyList->setFocus();
            PressAndRelease(c.Key, c.Native);
            EXPECT_TRUE(dialog.isVisible());
            // A key without a row, or a native code of 0, moves the list from row 5 to "None",
            // which then yields 0xFFFF.
            EXPECT_EQ(dialog.KeyList->currentIndex(), c.Row);
            EXPECT_EQ(QApplication::focusWidget(), dialog.KeyList);
            ClickButton(dialog.OkButton);
        });
        EXPECT_EQ(outcome.Result, QDialog::Accepted);
        EXPECT_EQ(outcome.Code, c.Code);
    }
}

// After a choice in the list the focus is on the closing button; Enter and Escape still neither
// close nor confirm, there or in the list, and a release there selects without moving it.
TEST(DialogKeySelectMacro, EnterAndEscapeNeverActOnTheDialog)
{
    const KeyOutcome outcome = RunKeyDialog([](CDialogKeySelectMacro& dialog) {
        ActivateItem(dialog.KeyList, 9);
        // The three places the focus can be, checked in turn. Each keeps the focus through every
        // press.
        for (QWidget* focused : {static_cast<QWidget*>(dialog.CancelButton), static_cast<QWidget*>(dialog.KeyList),
                                 static_cast<QWidget*>(dialog.OkButton)}) {
            focused->setFocus();
            for (auto [key, native] : {std::pair{Qt::Key_Escape, 9u}, {Qt::Key_Return, 36u}, {Qt::Key_Enter, 104u},
                                       {Qt::Key_Tab, 23u}}) {
                SendKey(QEvent::KeyPress, key, native);
                EXPECT_TRUE(dialog.isVisible()) << key;
                EXPECT_EQ(QApplication::focusWidget(), focused) << key;
            }
        }
        dialog.CancelButton->setFocus();
        // A release selects b, row 2, even with the focus on the closing button, and leaves the
        // focus where it is.
        SendKey(QEvent::KeyRelease, Qt::Key_B, 56);
        EXPECT_EQ(dialog.KeyList->currentIndex(), 2);
        EXPECT_EQ(QApplication::focusWidget(), dialog.CancelButton);
        ClickButton(dialog.OkButton);
    });
    EXPECT_EQ(outcome.Result, QDialog::Accepted);
    EXPECT_EQ(outcome.Code, 0x0005);
}

// A press opens no list: the open list would take the key that the user presses to close it,
// and that key's release would replace the choice. Space then OK keeps Space.
TEST(DialogKeySelectMacro, NoKeyPressOpensTheList)
{
    const KeyOutcome outcome = RunKeyDialog([](CDialogKeySelectMacro& dialog) {
        for (const KeyPress& press : ListOpeningPresses) {
            SCOPED_TRACE(press.Name);
            // Checked before each press, so a press that moved the focus shows at the next one.
            ASSERT_EQ(QApplication::focusWidget(), dialog.KeyList);
            SendKey(QEvent::KeyPress, press.Key, press.Native, press.Modifiers);
            EXPECT_FALSE(dialog.KeyList->view()->isVisible());
            EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
            dialog.KeyList->hidePopup();
            SendKey(QEvent::KeyRelease, press.Key, press.Native, press.Modifiers);
        }
        // A click still drops it.
        QTest::mouseClick(dialog.KeyList, Qt::LeftButton);
        EXPECT_TRUE(dialog.KeyList->view()->isVisible());
        dialog.KeyList->hidePopup();
        // Refocuses the list after the click and hidePopup, so the Space keystroke goes to it.
        dialog.KeyList->setFocus();
        PressAndRelease(Qt::Key_Space, 65);
        EXPECT_EQ(dialog.KeyList->currentText(), QStringLiteral("Keyboard SPACE"));
        ClickButton(dialog.OkButton);
    });
    EXPECT_EQ(outcome.Result, QDialog::Accepted);
    EXPECT_EQ(outcome.Code, 0x002C);
}

TEST(DialogKeySelectMacro, TheClosingButtonGivesNoResult)
{
    const KeyOutcome outcome = RunKeyDialog([](CDialogKeySelectMacro& dialog) {
        ActivateItem(dialog.KeyList, 9);
        ClickButton(dialog.CancelButton);
    });
    EXPECT_EQ(outcome.Result, QDialog::Rejected);
    // After the closing button no choice is returned, and SelectedCode stays KEYCODE_NONE despite
    // item 9.
    EXPECT_EQ(outcome.Code, KEYCODE_NONE);
}

// ---- the time dialog -----------------------------------------------------------------------

TEST(DialogCellTime, OffersTheTimesAndOpensAtTheGivenOne)
{
    // 0 and 7 check that the dialog opens at the given item rather than always at the first.
    for (std::uint8_t given : {0, 7}) {
        SCOPED_TRACE(int(given));
        RunTimeDialog(given, [&](CDialogCellTime& dialog) {
            // Item i is i*100 ms, so item 254 is 25400 ms; item 0 alone is written without a
            // space.
            ASSERT_EQ(dialog.TimeList->count(), 255);
            EXPECT_EQ(dialog.TimeList->itemText(0), QStringLiteral("0ms"));
            EXPECT_EQ(dialog.TimeList->itemText(1), QStringLiteral("100 ms"));
            EXPECT_EQ(dialog.TimeList->itemText(5), QStringLiteral("500 ms"));
            EXPECT_EQ(dialog.TimeList->itemText(254), QStringLiteral("25400 ms"));
            EXPECT_EQ(dialog.TimeList->currentIndex(), given);
            // Unlike the key dialogs, this one opens with the focus on OK.
            EXPECT_EQ(QApplication::focusWidget(), FindControl(&dialog, 1044));
            EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Timeout Einstellen"));
            EXPECT_EQ(TextOf(&dialog, 1044), QStringLiteral("OK"));
            EXPECT_EQ(TextOf(&dialog, 1028), QStringLiteral("Schließen"));
            ClickButton(Button(&dialog, 1028));
        });
    }
}

TEST(DialogCellTime, TakesTheMainFramesLanguage)
{
    CMainFrame frame;
    frame.LanguageCode = LANGUAGE_ENGLISH;
    RunTimeDialog(
        0,
        [](CDialogCellTime& dialog) {
            EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Set Timeout"));
            EXPECT_EQ(TextOf(&dialog, 1044), QStringLiteral("OK"));
            EXPECT_EQ(TextOf(&dialog, 1028), QStringLiteral("Close"));
            EXPECT_EQ(dialog.TimeList->itemText(0), QStringLiteral("0ms"));
            ClickButton(Button(&dialog, 1028));
        },
        &frame);
}

// How the user ends the dialog after choosing item 9; the dialog was given 3.
struct EndCase {
    const char* Name;
    std::function<void(CDialogCellTime&)> End;
    int Result;
    int Time;
};

TEST(DialogCellTime, OkAndEnterTakeTheChosenTimeCancelAndEscapeDoNot)
{
    // Builds an ending that focuses a control and presses a key there. An id of 0 means the time
    // list itself.
    const auto focusAndPress = [](int id, int key, std::uint32_t native) {
        return [=](CDialogCellTime& dialog) {
            (id ? FindControl(&dialog, id) : dialog.TimeList)->setFocus();
            // Keypad Enter is sent with KeypadModifier, as Qt marks keys from the keypad.
            SendKey(QEvent::KeyPress, key, native, key == Qt::Key_Enter ? Qt::KeypadModifier : Qt::NoModifier);
        };
    };
    // Enter accepts item 9 in the list and on OK, but on the closing button it rejects, like a
    // click on it. Escape rejects wherever it is pressed, leaving the given 3.
    const EndCase cases[] = {
        {"OK", [](CDialogCellTime& dialog) { ClickButton(Button(&dialog, 1044)); }, QDialog::Accepted, 9},
        {"closing button", [](CDialogCellTime& dialog) { ClickButton(Button(&dialog, 1028)); }, QDialog::Rejected, 3},
        {"Enter in the list", focusAndPress(0, Qt::Key_Return, 36), QDialog::Accepted, 9},
        {"keypad Enter in the list", focusAndPress(0, Qt::Key_Enter, 104), QDialog::Accepted, 9},
        {"Enter on OK", focusAndPress(1044, Qt::Key_Return, 36), QDialog::Accepted, 9},
        {"Enter on the closing button", focusAndPress(1028, Qt::Key_Return, 36), QDialog::Rejected, 3},
        {"Escape in the list", focusAndPress(0, Qt::Key_Escape, 9), QDialog::Rejected, 3},
        {"Escape on OK", focusAndPress(1044, Qt::Key_Escape, 9), QDialog::Rejected, 3},
    };
    for (const EndCase& c : cases) {
        SCOPED_TRACE(c.Name);
        const TimeOutcome outcome = RunTimeDialog(3, [&](CDialogCellTime& dialog) {
            // Item 9 is chosen first, so an accepted end returns 9 and a rejected one the given 3.
            ActivateItem(dialog.TimeList, 9);
            c.End(dialog);
        });
        EXPECT_EQ(outcome.Result, c.Result);
        EXPECT_EQ(outcome.Time, c.Time);
    }
}

TEST(DialogCellTime, TheLastTimeIsItem254)
{
    const TimeOutcome outcome = RunTimeDialog(0, [](CDialogCellTime& dialog) {
        ActivateItem(dialog.TimeList, 254);
        ClickButton(Button(&dialog, 1044));
    });
    EXPECT_EQ(outcome.Result, QDialog::Accepted);
    // The highest item, 254, is returned as it stands and still fits the uint8_t Time.
    EXPECT_EQ(outcome.Time, 254);
}

}  // namespace
