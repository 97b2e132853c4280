// The key selection dialog, run modally and answered like a user: preselection, the code built on
// OK, the list handlers, Clear, Cancel, its texts and the key capture.

#include "controls/dialog_builder.h"
#include "controls/find_control.h"
#include "dialogs/dialog_key_select.h"
#include "helpers/debug_capture.h"
#include "helpers/key_events.h"
#include "helpers/modal_helper.h"
#include "language/language.h"
#include "window/main_frame.h"

#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>

#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace {

// The debug text expected when a modifier is combined with a media or mouse key. It is compared
// whole, trailing newline included, against the captured debug output.
const QString MixedText = QStringLiteral("Modifier und Sondertasten gleichzeitig nicht möglich\n");

// What a run leaves behind. Result is the modal return value, and Code is SelectedCode read after
// the dialog has closed; -1 and 0 are only the initial values before RunDialog fills them.
struct Outcome {
    int Result = -1;
    KeyCode Code = 0;
};

// Runs the dialog for code given and answers it with answer.
Outcome RunDialog(KeyCode given, const std::function<void(CDialogKeySelect&)>& answer)
{
    // With no parent there is no main frame to take a language from, and the tests below show the
    // dialog then opens in German.
    CDialogKeySelect dialog(nullptr);
    // SelectedCode is both input and output: it is set before the run to preselect the lists and
    // read back afterwards.
    dialog.SelectedCode = given;
    // The answer runs while the dialog is shown. Every answer in this file ends by clicking a
    // button, so that the modal run returns.
    const int result = RunAnswered(dialog, answer);
    // Read only after the run. After the closing button it still holds the given code, as the test
    // for that button shows.
    return {result, dialog.SelectedCode};
}

// Sends a release only. The key capture acts on releases, so a single release is enough to pick a
// row.
void ReleaseKey(int key, std::uint32_t native)
{
    SendKey(QEvent::KeyRelease, key, native);
}

// Modifier, Key and Macro are item indexes in the three lists, and OkResult is the code that OK
// yields when nothing has been changed.
struct PreselectCase {
    KeyCode Given;
    int Modifier, Key, Macro;  // list items shown
    KeyCode OkResult;          // OK without a change
};

TEST(DialogKeySelect, PreselectsTheGivenCodeAndReturnsWhatTheListsShow)
{
    // Reading the rows: 0xE004 has high byte 0xE0, giving modifier item 0xE0-0xE0+1 = 1, and low
    // byte 0x04 on key row 1. In 0x0210 the 0x02 marks a macro, whose item is the low byte plus
    // one, so 0x10 gives item 17. 0x02B0 would be item 177, past the 177-item list, so nothing is
    // selected and OK gives 0xFFFF. 0x0604 keeps only its low byte, so OK returns 0x0004.
    const PreselectCase cases[] = {
        {0xFFFF, 0, 0, 0, 0xFFFF},
        {0x0004, 0, 1, 0, 0x0004},
        {0xE004, 1, 1, 0, 0xE004},    // left Control with a
        {0xE104, 2, 1, 0, 0xE104},    // left Shift with a
        {0xE7FF, 8, 239, 0, 0xE7FF},  // right GUI with FN1
        {0x00E0, 0, 208, 0, 0x00E0},  // left Control as a key of its own
        {0x0200, 0, 0, 1, 0x0200},
        {0x0210, 0, 0, 17, 0x0210},
        {0x02AF, 0, 0, 176, 0x02AF},
        {0x02B0, 0, 0, 0, 0xFFFF},    // no macro 176
        {0x0105, 0, 245, 0, 0x0105},  // Next Track
        {0x0310, 0, 280, 0, 0x0310},  // mouse left button
        {0x0120, 0, 0, 0, 0xFFFF},    // media code without a row
        {0x0401, 0, 0, 0, 0xFFFF},    // LED
        {0x0507, 0, 0, 0, 0xFFFF},    // user macro
        {0x0000, 0, 0, 0, 0xFFFF},
        {0x0604, 0, 1, 0, 0x0004},    // high byte 0x06 is no kind and no modifier
    };
    // Each case opens a fresh dialog, so nothing from one preselection carries over to the next.
    for (const PreselectCase& c : cases) {
        SCOPED_TRACE(testing::Message() << "given 0x" << std::hex << c.Given);
        // The checks run inside the answer because the lists are only preselected once the dialog
        // has opened.
        const Outcome outcome = RunDialog(c.Given, [&](CDialogKeySelect& dialog) {
            EXPECT_EQ(dialog.ModifierList->currentIndex(), c.Modifier);
            EXPECT_EQ(dialog.KeyList->currentIndex(), c.Key);
            EXPECT_EQ(dialog.MacroList->currentIndex(), c.Macro);
            // OK without touching anything, so the returned code shows what the lists hold rather
            // than what was given.
            ClickButton(dialog.OkButton);
        });
        EXPECT_EQ(outcome.Result, QDialog::Accepted);
        EXPECT_EQ(outcome.Code, c.OkResult);
    }
}

TEST(DialogKeySelect, ListsShowKeysModifiersAndMacros)
{
    // 0x0210 preselects macro item 17, so currentText below checks that item 17 is labelled Macro
    // #16, the low byte 0x10.
    RunDialog(0x0210, [](CDialogKeySelect& dialog) {
        // Key list: "None" plus 287 keys, ending with the mouse buttons.
        ASSERT_EQ(dialog.KeyList->count(), 288);
        EXPECT_EQ(dialog.KeyList->itemText(0), QStringLiteral("None"));
        EXPECT_EQ(dialog.KeyList->itemText(28), QStringLiteral("Keyboard 2 and @ - German: 2 and \""));
        EXPECT_EQ(dialog.KeyList->itemText(287), QStringLiteral("Mouse Button 8"));
        ASSERT_EQ(dialog.ModifierList->count(), 9);
        EXPECT_EQ(dialog.ModifierList->itemText(0), QStringLiteral("None"));
        EXPECT_EQ(dialog.ModifierList->itemText(1), QStringLiteral("L-CTRL"));
        EXPECT_EQ(dialog.ModifierList->itemText(8), QStringLiteral("R-GUI"));
        // "None" plus macros #0 to #175, so item n is macro n-1.
        ASSERT_EQ(dialog.MacroList->count(), 177);
        EXPECT_EQ(dialog.MacroList->itemText(0), QStringLiteral("None"));
        EXPECT_EQ(dialog.MacroList->currentText(), QStringLiteral("Macro #16"));
        EXPECT_EQ(dialog.MacroList->itemText(176), QStringLiteral("Macro #175"));
        // Closed without a result, since only the texts are under test.
        ClickButton(dialog.CancelButton);
    });
}

TEST(DialogKeySelect, OpensInGermanWithTheFocusOnTheModifierList)
{
    RunDialog(KEYCODE_NONE, [](CDialogKeySelect& dialog) {
        // Controls are found by their numeric id. 1044 is OK, 1028 the closing button and 1047
        // Clear, and the same ids recur in the macro step dialogs.
        auto text = [&](int id) { return FindControl(&dialog, id)->property("text").toString(); };
        EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Tastenzuweisung"));
        EXPECT_EQ(text(1044), QStringLiteral("OK"));
        EXPECT_EQ(text(1028), QStringLiteral("Schließen"));
        EXPECT_EQ(text(1047), QStringLiteral("Leeren"));
        EXPECT_EQ(text(1070), QStringLiteral("Oder"));
        EXPECT_EQ(text(1067), QStringLiteral("Taste"));
        EXPECT_EQ(text(1068), QStringLiteral("Modifier"));
        EXPECT_EQ(text(1069), QStringLiteral("Macro"));
        // Without a title-bar close button, only the dialog's own buttons end it.
        EXPECT_FALSE(dialog.windowFlags() & Qt::WindowCloseButtonHint);
        EXPECT_EQ(dialog.focusWidget(), dialog.ModifierList);
        ClickButton(dialog.OkButton);
    });
}

// The dialog takes the language of the main frame above the page that opens it.
TEST(DialogKeySelect, TakesTheMainFramesLanguage)
{
    // The frame carries the language. The page is its child, and the dialog's parent is the page,
    // so the language is found by walking up from the page.
    CMainFrame frame;
    frame.LanguageCode = LANGUAGE_ENGLISH;
    // Owned by the frame through the Qt parent, so the frame's destructor deletes it.
    auto* page = new QWidget(&frame);
    // Declared after the frame, so it is destroyed before the frame deletes page, its parent.
    CDialogKeySelect dialog(page);
    dialog.SelectedCode = KEYCODE_NONE;
    // ModalAnswer runs the lambda when the dialog is shown. Answered() is checked afterwards, so a
    // dialog that never appeared fails the test.
    ModalAnswer<CDialogKeySelect> modal([](CDialogKeySelect& shown) {
        auto text = [&](int id) { return FindControl(&shown, id)->property("text").toString(); };
        EXPECT_EQ(shown.windowTitle(), QStringLiteral("Key Assignment"));
        EXPECT_EQ(text(1044), QStringLiteral("OK"));
        EXPECT_EQ(text(1028), QStringLiteral("Close"));
        EXPECT_EQ(text(1047), QStringLiteral("Clear"));
        EXPECT_EQ(text(1070), QStringLiteral("Or"));
        EXPECT_EQ(text(1067), QStringLiteral("Key"));
        EXPECT_EQ(text(1068), QStringLiteral("Modifier"));  // kept from the template
        EXPECT_EQ(text(1069), QStringLiteral("Macro"));
        ClickButton(shown.CancelButton);
    });
    // Cancel makes DoModal return Rejected.
    EXPECT_EQ(dialog.DoModal(), QDialog::Rejected);
    EXPECT_TRUE(modal.Answered());
}

// A user's choice in one of the lists.
struct Pick {
    // Which list the pick goes to; Item is the index activated there.
    enum List { Modifier, Key, Macro } In;
    int Item;
};

struct ChoiceCase {
    const char* Name;
    KeyCode Given;
    std::vector<Pick> Picks;
    KeyCode Result;
    bool MixedTrace;  // the debugger hears that modifier and special key do not mix
};

TEST(DialogKeySelect, BuildsTheCodeOfTheUsersChoice)
{
    // Worked cases: key row 2 alone gives 0x0005. Modifier 1 with key row 1 gives 0xE004. A
    // modifier with no key gives 0xFFFF. Media row 240 alone gives 0x0100, but with a modifier it
    // gives 0x0000 and the debug text. Macro item 6 gives 0x0205. A later key pick clears the
    // macro, and a modifier or macro "None" pick clears what was given, leaving 0xFFFF.
    const ChoiceCase cases[] = {
        {"key", KEYCODE_NONE, {{Pick::Key, 2}}, 0x0005, false},
        {"modifier with key", KEYCODE_NONE, {{Pick::Key, 1}, {Pick::Modifier, 1}}, 0xE004, false},
        {"modifier with FN1", KEYCODE_NONE, {{Pick::Modifier, 1}, {Pick::Key, 239}}, 0xE0FF, false},
        {"modifier with none", KEYCODE_NONE, {{Pick::Modifier, 8}}, 0xFFFF, false},
        {"modifier with media", KEYCODE_NONE, {{Pick::Modifier, 3}, {Pick::Key, 240}}, 0x0000, true},
        {"modifier with mouse", KEYCODE_NONE, {{Pick::Modifier, 2}, {Pick::Key, 280}}, 0x0000, true},
        {"media alone", KEYCODE_NONE, {{Pick::Key, 240}}, 0x0100, false},
        {"macro wins over key", KEYCODE_NONE, {{Pick::Key, 1}, {Pick::Modifier, 1}, {Pick::Macro, 6}}, 0x0205, false},
        {"key after macro", KEYCODE_NONE, {{Pick::Macro, 6}, {Pick::Key, 1}}, 0x0004, false},
        {"modifier after macro", 0x0210, {{Pick::Modifier, 2}}, 0xFFFF, false},
        {"macro none after key", 0x0004, {{Pick::Macro, 0}}, 0xFFFF, false},
    };
    for (const ChoiceCase& c : cases) {
        SCOPED_TRACE(c.Name);
        // A fresh capture for each case, so the debug text from one case cannot satisfy the check
        // of the next.
        DebugCapture debug;
        const Outcome outcome = RunDialog(c.Given, [&](CDialogKeySelect& dialog) {
            for (const Pick& pick : c.Picks) {
                QComboBox* list = pick.In == Pick::Modifier ? dialog.ModifierList
                                  : pick.In == Pick::Key    ? dialog.KeyList
                                                            : dialog.MacroList;
                // ActivateItem stands for a user's choice, so the list handlers run in pick order;
                // the macro cases depend on that order.
                ActivateItem(list, pick.Item);
            }
            ClickButton(dialog.OkButton);
        });
        EXPECT_EQ(outcome.Result, QDialog::Accepted);
        EXPECT_EQ(outcome.Code, c.Result);
        // An exact match is needed, so text that only resembles MixedText does not count.
        EXPECT_EQ(debug.Texts().contains(MixedText), c.MixedTrace);
    }
}

TEST(DialogKeySelect, UsersChoiceKeepsKeyAndMacroApart)
{
    // 0xE004 starts with modifier 1 and key row 1, so the clearing done by the macro pick is
    // visible.
    RunDialog(0xE004, [](CDialogKeySelect& dialog) {
        ActivateItem(dialog.MacroList, 3);
        EXPECT_EQ(dialog.ModifierList->currentIndex(), 0);
        EXPECT_EQ(dialog.KeyList->currentIndex(), 0);
        // A list choice moves the focus to the closing button.
        EXPECT_EQ(dialog.focusWidget(), dialog.CancelButton);

        ActivateItem(dialog.KeyList, 5);
        EXPECT_EQ(dialog.MacroList->currentIndex(), 0);
        ActivateItem(dialog.MacroList, 3);
        // A modifier pick clears the macro. The key was already cleared by the macro pick before
        // it, so both end at 0.
        ActivateItem(dialog.ModifierList, 4);
        EXPECT_EQ(dialog.MacroList->currentIndex(), 0);
        EXPECT_EQ(dialog.KeyList->currentIndex(), 0);
        EXPECT_EQ(dialog.focusWidget(), dialog.CancelButton);
        ClickButton(dialog.CancelButton);
    });
}

TEST(DialogKeySelect, ClearEmptiesTheListsAndStaysOpen)
{
    const Outcome outcome = RunDialog(0xE004, [](CDialogKeySelect& dialog) {
        // Clear has no member pointer, so it is found by its id 1047.
        ClickButton(BindControl<QPushButton>(&dialog, 1047));
        EXPECT_TRUE(dialog.isVisible());
        EXPECT_EQ(dialog.ModifierList->currentIndex(), 0);
        EXPECT_EQ(dialog.KeyList->currentIndex(), 0);
        EXPECT_EQ(dialog.MacroList->currentIndex(), 0);
        ClickButton(dialog.OkButton);
    });
    EXPECT_EQ(outcome.Result, QDialog::Accepted);
    // All lists are at "None", so OK yields 0xFFFF rather than the given 0xE004.
    EXPECT_EQ(outcome.Code, 0xFFFF);
}

TEST(DialogKeySelect, TheClosingButtonLeavesTheGivenCode)
{
    const Outcome outcome = RunDialog(0x0004, [](CDialogKeySelect& dialog) {
        ActivateItem(dialog.MacroList, 9);
        ClickButton(dialog.CancelButton);
    });
    EXPECT_EQ(outcome.Result, QDialog::Rejected);
    // The macro pick is discarded, and SelectedCode keeps the given 0x0004.
    EXPECT_EQ(outcome.Code, 0x0004);
}

struct ReleaseCase {
    const char* Name;
    int Key;
    // For example, A is input code 30, giving native 38.
    std::uint32_t Native;  // Linux input code + 8
    int Row;
};

TEST(DialogKeySelect, AReleasedKeySelectsTheRowOfItsScanCode)
{
    // Each native code maps to a key row; Return 36 goes to row 37, right Control 105 to row 212.
    // A key without a row, or a native code of 0, selects row 0, "None".
    const ReleaseCase cases[] = {
        {"A", Qt::Key_A, 38, 1},
        {"right Control", Qt::Key_Control, 105, 212},
        {"Return", Qt::Key_Return, 36, 37},
        {"Escape", Qt::Key_Escape, 9, 38},
        {"Tab", Qt::Key_Tab, 23, 40},
        {"left Alt", Qt::Key_Alt, 64, 210},
        {"right arrow", Qt::Key_Right, 114, 76},
        {"keypad Enter", Qt::Key_Enter, 104, 85},
        {"key without row", Qt::Key_VolumeMute, 121, 0},
        {"no scan code", Qt::Key_A, 0, 0},
    };
    for (const ReleaseCase& c : cases) {
        SCOPED_TRACE(c.Name);
        // A modifier with b, so that both a change and "None" show.
        const Outcome outcome = RunDialog(0xE205, [&](CDialogKeySelect& dialog) {
            ReleaseKey(c.Key, c.Native);
            EXPECT_EQ(dialog.KeyList->currentIndex(), c.Row);
            // A release sets only the key list, so the modifier stays at item 3 from the given
            // 0xE2 high byte.
            EXPECT_EQ(dialog.ModifierList->currentIndex(), 3);
            EXPECT_EQ(dialog.MacroList->currentIndex(), 0);
            ClickButton(dialog.OkButton);
        });
        // The test assumes KeyCodeTable rows line up with KeyList items. For A, row 1, the
        // expected code is 0xE200 | 0x04 = 0xE204. Row 0 means a modifier with no key, which
        // yields 0xFFFF.
        EXPECT_EQ(outcome.Code, c.Row == 0 ? 0xFFFF : (0xE200 | KeyCodeTable[c.Row].Code));
    }
}

TEST(DialogKeySelect, AReleasedKeyLeavesAChosenMacro)
{
    const Outcome outcome = RunDialog(0x0210, [](CDialogKeySelect& dialog) {
        ReleaseKey(Qt::Key_A, 38);
        // The release sets the key row without clearing the chosen macro.
        EXPECT_EQ(dialog.KeyList->currentIndex(), 1);
        EXPECT_EQ(dialog.MacroList->currentIndex(), 17);
        ClickButton(dialog.OkButton);
    });
    // With both a key and a macro set, OK returns the macro code.
    EXPECT_EQ(outcome.Code, 0x0210);
}

TEST(DialogKeySelect, TheCaptureHearsKeysInADroppedList)
{
    const Outcome outcome = RunDialog(KEYCODE_NONE, [](CDialogKeySelect& dialog) {
        // Drops the macro list so that keyboard input goes to its popup view.
        dialog.MacroList->showPopup();
        QWidget* popupList = dialog.MacroList->view();
        ASSERT_TRUE(popupList->isVisible());
        // Native scan code 56 is b. The event is sent straight to the popup's view, so the capture
        // has to hear it there.
        QKeyEvent release(QEvent::KeyRelease, Qt::Key_B, Qt::NoModifier, 56, 0, 0);  // b
        QApplication::sendEvent(popupList, &release);
        dialog.MacroList->hidePopup();
        EXPECT_EQ(dialog.KeyList->currentIndex(), 2);
        ClickButton(dialog.OkButton);
    });
    // Key row 2 (b) with no modifier gives 0x0005.
    EXPECT_EQ(outcome.Code, 0x0005);
}

TEST(DialogKeySelect, AHeldKeySelectsOnlyOnItsLastRelease)
{
    RunDialog(KEYCODE_NONE, [](CDialogKeySelect& dialog) {
        // The final true marks this as a repeat release of a held key. The capture passes over it,
        // so the key list stays at "None".
        SendKey(QEvent::KeyRelease, Qt::Key_A, 38, Qt::NoModifier, true);
        EXPECT_EQ(dialog.KeyList->currentIndex(), 0);
        ClickButton(dialog.CancelButton);
    });
}

TEST(DialogKeySelect, EnterEscapeAndTabDoNotActOnTheDialog)
{
    const Outcome outcome = RunDialog(0x0004, [](CDialogKeySelect& dialog) {
        QWidget* focused = QApplication::focusWidget();
        ASSERT_EQ(focused, dialog.ModifierList);
        // Backtab shares Tab's native code 23, standing for Shift+Tab.
        for (auto [key, native] : {std::pair{Qt::Key_Escape, 9u}, {Qt::Key_Return, 36u}, {Qt::Key_Enter, 104u},
                                   {Qt::Key_Tab, 23u}, {Qt::Key_Backtab, 23u}}) {
            // Presses only: none of these may close the dialog or move the focus.
            SendKey(QEvent::KeyPress, key, native);
            EXPECT_TRUE(dialog.isVisible()) << key;
            EXPECT_EQ(QApplication::focusWidget(), focused) << key;
        }
        // Presses on a button do not click it either, Enter on the closing button say.
        dialog.CancelButton->setFocus();
        // Only a press is sent, so no release reaches the capture, and row 1 from the given 0x0004
        // stays selected.
        SendKey(QEvent::KeyPress, Qt::Key_Return, 36);
        EXPECT_TRUE(dialog.isVisible());
        EXPECT_EQ(dialog.KeyList->currentIndex(), 1);
        ClickButton(dialog.OkButton);
    });
    EXPECT_EQ(outcome.Result, QDialog::Accepted);
    EXPECT_EQ(outcome.Code, 0x0004);
}

TEST(DialogKeySelect, KeyPressesReachTheFocusedList)
{
    // Down on the modifier list is the user's choice there; its release then picks the arrow key.
    const Outcome outcome = RunDialog(0x0203, [](CDialogKeySelect& dialog) {
        ASSERT_EQ(QApplication::focusWidget(), dialog.ModifierList);
        SendKey(QEvent::KeyPress, Qt::Key_Down, 116);
        // Down on the focused modifier list counts as a choice there and clears macro item 4,
        // which came from the given 0x0203.
        EXPECT_EQ(dialog.ModifierList->currentIndex(), 1);
        EXPECT_EQ(dialog.MacroList->currentIndex(), 0);
        SendKey(QEvent::KeyRelease, Qt::Key_Down, 116);
        // The release of Down (native 116) goes through the capture and selects row 78; with
        // modifier 1, OK gives 0xE051.
        EXPECT_EQ(dialog.KeyList->currentIndex(), 78);
        ClickButton(dialog.OkButton);
    });
    EXPECT_EQ(outcome.Code, 0xE051);
}

// A press opens none of the lists: an open list would take the key that the user presses to
// close it, and that key's release would replace the choice. Space then OK keeps Space.
TEST(DialogKeySelect, NoKeyPressOpensAList)
{
    const Outcome outcome = RunDialog(KEYCODE_NONE, [](CDialogKeySelect& dialog) {
        for (QComboBox* list : {dialog.ModifierList, dialog.KeyList, dialog.MacroList}) {
            // ListOpeningPresses lists the key presses under test, each with its name, native code
            // and modifiers.
            for (const KeyPress& press : ListOpeningPresses) {
                SCOPED_TRACE(testing::Message() << press.Name << " on list " << ControlIdOf(list));
                list->setFocus();
                SendKey(QEvent::KeyPress, press.Key, press.Native, press.Modifiers);
                EXPECT_FALSE(list->view()->isVisible());
                EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
                // Closes any popup that did open, so one failure does not spoil the following
                // presses.
                list->hidePopup();
                // The matching release is sent as well, so no key is left held for the next press.
                SendKey(QEvent::KeyRelease, press.Key, press.Native, press.Modifiers);
            }
            // A click still drops it.
            QTest::mouseClick(list, Qt::LeftButton);
            EXPECT_TRUE(list->view()->isVisible()) << ControlIdOf(list);
            list->hidePopup();
        }
        dialog.ModifierList->setFocus();
        SendKey(QEvent::KeyPress, Qt::Key_Space, 65);
        SendKey(QEvent::KeyRelease, Qt::Key_Space, 65);
        EXPECT_EQ(dialog.KeyList->currentText(), QStringLiteral("Keyboard SPACE"));
        ClickButton(dialog.OkButton);
    });
    EXPECT_EQ(outcome.Result, QDialog::Accepted);
    // Keyboard SPACE carries code 0x2C, and with no modifier or macro set, OK returns it as it
    // stands.
    EXPECT_EQ(outcome.Code, 0x002C);
}

}  // namespace
