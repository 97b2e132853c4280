// The macro page on a device object, driven like a user through its lists, its step buttons and
// the real step dialogs: the record bytes written, the captions shown, what is never written, the
// operations the view calls, and the texts.

#include "controls/dialog_builder.h"
#include "controls/find_control.h"
#include "device/usb_device.h"
#include "dialogs/dialog_cell_time.h"
#include "dialogs/dialog_key_select_macro.h"
#include "helpers/modal_helper.h"
#include "helpers/page_in_frame.h"
#include "language/language.h"
#include "pages/form_view_macro.h"
#include "window/main_frame.h"

#include <QComboBox>
#include <QPushButton>

#include <gtest/gtest.h>

#include <functional>
#include <initializer_list>
#include <utility>
#include <vector>

namespace {

using Record = std::vector<std::uint8_t>;

// A record of mode byte mode whose steps are empty but for the (step index, byte) pairs given.
Record MakeRecord(std::uint8_t mode, std::initializer_list<std::pair<int, std::uint8_t>> steps = {})
{
    Record record(MACRO_BYTES, MACRO_STEP_EMPTY);
    record[0] = mode;
    for (auto [index, value] : steps)
        record[index + 1] = value;
    return record;
}

const Record Unused = Record(MACRO_BYTES, 0xFF);

// Row of KeyboardCodeTable for a keyboard usage.
int RowOf(std::uint8_t usage)
{
    return int(FindRowByCode(KeyboardCodeTable, usage));
}

class MacroPage : public testing::Test {
protected:
    MacroPage()
    {
        Page.Device = &Device;
        Page.show();
    }

    // Picks macro number m in the list as the user does.
    void ChooseMacro(int m) { ActivateItem(Page.MacroNumberList, m); }
    void ChooseMode(int item) { ActivateItem(Page.ModeList, item); }

    // Clicks step index and answers the key dialog, which must open at "None".
    void ClickStepForKey(int index, const std::function<void(CDialogKeySelectMacro&)>& answer)
    {
        ModalAnswer<CDialogKeySelectMacro> modal([&](CDialogKeySelectMacro& dialog) {
            EXPECT_EQ(dialog.KeyList->currentIndex(), 0);
            answer(dialog);
        });
        ClickButton(Page.StepButtons[index]);
        EXPECT_TRUE(modal.Answered());
    }

    // Sets step index to the row of the key dialog's list.
    void SetStep(int index, int row)
    {
        ClickStepForKey(index, [row](CDialogKeySelectMacro& dialog) {
            ActivateItem(dialog.KeyList, row);
            ClickButton(dialog.OkButton);
        });
    }

    // Clicks step 1 and answers the time dialog, which must open at "0ms".
    void ClickStepForTime(const std::function<void(CDialogCellTime&)>& answer)
    {
        ModalAnswer<CDialogCellTime> modal([&](CDialogCellTime& dialog) {
            EXPECT_EQ(dialog.TimeList->currentIndex(), 0);
            answer(dialog);
        });
        ClickButton(Page.StepButtons[0]);
        EXPECT_TRUE(modal.Answered());
    }

    void SetTime(int item)
    {
        ClickStepForTime([item](CDialogCellTime& dialog) {
            ActivateItem(dialog.TimeList, item);
            ClickButton(BindControl<QPushButton>(&dialog, 1044));
        });
    }

    void Clear() { ClickButton(BindControl<QPushButton>(&Page, 1047)); }

    QString Caption(int index) const { return Page.StepButtons[index]->text(); }

    void ExpectAllCaptionsEmpty() const
    {
        for (int i = 0; i < 31; ++i)
            EXPECT_TRUE(Caption(i).isEmpty()) << "step " << i + 1 << ": " << Caption(i).toStdString();
    }

    std::vector<Record> AllRecords() const { return {Device.Macros.begin(), Device.Macros.end()}; }

    CUsbDevice Device;
    CFormViewMacro Page;
};

TEST_F(MacroPage, StartsAtMacroZeroStableAndEmptyWhileTheMacroIsUnused)
{
    ASSERT_EQ(Page.MacroNumberList->count(), 176);
    EXPECT_EQ(Page.MacroNumberList->itemText(0), QStringLiteral("Macro #0"));
    EXPECT_EQ(Page.MacroNumberList->itemText(175), QStringLiteral("Macro #175"));
    EXPECT_EQ(Page.MacroNumberList->currentIndex(), 0);
    EXPECT_EQ(Page.ModeList->currentIndex(), 0);
    ExpectAllCaptionsEmpty();
    EXPECT_EQ(Record(Page.ShownMacro.begin(), Page.ShownMacro.end()), MakeRecord(MACRO_MODE_STABLE));
    EXPECT_EQ(Device.Macros[0], Unused);
}

// What a macro shows: its mode in the list, and its steps as key labels or, for step 1 of a
// "Cell" macro, as a time. Showing writes nothing.
struct ShowCase {
    const char* Name;
    Record Stored;
    int ModeItem;
    std::vector<std::pair<int, QString>> Captions;  // steps not named are empty
};

TEST_F(MacroPage, ShowsAChosenMacroWithoutWritingIt)
{
    const ShowCase cases[] = {
        {"unused", Unused, 0, {}},
        {"keys", MakeRecord(MACRO_MODE_TYPING, {{0, 0x04}, {1, 0x36}, {2, 0xC7}, {3, 0xC8}, {30, 0xE7}}), 1,
         {{0, "A"}, {1, ";"}, {2, "Keypad &&"}, {3, "Keypad &&&&"}, {30, "R-Win"}}},
        {"bytes without a row", MakeRecord(MACRO_MODE_STABLE, {{0, 0xE8}, {1, 0x00}, {2, 0xA5}, {3, 0xDE}, {4, 0xFE}}),
         0, {}},
        {"cell time", MakeRecord(MACRO_MODE_CELL, {{0, 5}, {1, 0x05}}), 2, {{0, "500\nms"}, {1, "B"}}},
        {"cell time zero", MakeRecord(MACRO_MODE_CELL, {{0, 0}}), 2, {{0, "0\nms"}}},
        {"cell time empty", MakeRecord(MACRO_MODE_CELL), 2, {{0, "25500\nms"}}},
        {"mode 7", MakeRecord(7, {{0, 0x04}}), -1, {{0, "A"}}},
        {"mode 0xFE", MakeRecord(0xFE, {{0, 0x05}}), -1, {{0, "B"}}},
    };
    // Each shown after a "Typing" macro, so that the mode list changes.
    const Record typing = MakeRecord(MACRO_MODE_TYPING, {{0, 0x04}});
    Device.Macros[4] = typing;
    for (const ShowCase& c : cases) {
        SCOPED_TRACE(c.Name);
        Device.Macros[5] = c.Stored;
        ChooseMacro(4);
        ChooseMacro(5);
        EXPECT_EQ(Page.ModeList->currentIndex(), c.ModeItem);
        for (int i = 0; i < 31; ++i) {
            QString expected;
            for (const auto& [index, caption] : c.Captions) {
                if (index == i)
                    expected = caption;
            }
            EXPECT_EQ(Caption(i), expected) << "step " << i + 1;
        }
        EXPECT_EQ(Record(Page.ShownMacro.begin(), Page.ShownMacro.end()), c.Stored);
        EXPECT_EQ(Device.Macros[5], c.Stored);
        EXPECT_EQ(Device.Macros[4], typing);
        EXPECT_EQ(Device.Macros[0], Unused);
    }
}

// An edit by the user on macro 9, stored as given: the record it leaves, step 1's caption and the
// mode list.
struct EditCase {
    const char* Name;
    Record Stored;
    std::function<void()> Edit;
    Record Written;
    QString FirstCaption;
    int ModeItem;
};

TEST_F(MacroPage, EditsWriteTheirBytesIntoTheShownRecord)
{
    const EditCase cases[] = {
        {"a mode brings an unused macro into use", Unused, [this] { ChooseMode(1); }, MakeRecord(MACRO_MODE_TYPING),
         "", 1},
        {"the first step brings it into use as shown", Unused, [this] { SetStep(0, RowOf(0x04)); },
         MakeRecord(MACRO_MODE_STABLE, {{0, 0x04}}), "A", 0},
        {"a step keeps Typing", MakeRecord(MACRO_MODE_TYPING, {{0, 0x04}}), [this] { SetStep(0, RowOf(0x36)); },
         MakeRecord(MACRO_MODE_TYPING, {{0, 0x36}}), ";", 1},
        {"None empties a step", MakeRecord(MACRO_MODE_STABLE, {{0, 0x04}}), [this] { SetStep(0, 0); },
         MakeRecord(MACRO_MODE_STABLE), "", 0},
        {"the last step", MakeRecord(MACRO_MODE_STABLE), [this] { SetStep(30, RowOf(0xE7)); },
         MakeRecord(MACRO_MODE_STABLE, {{30, 0xE7}}), "", 0},
        {"Cell time 5", MakeRecord(MACRO_MODE_CELL, {{0, 9}, {1, 0x04}}), [this] { SetTime(5); },
         MakeRecord(MACRO_MODE_CELL, {{0, 5}, {1, 0x04}}), "500\nms", 2},
        {"the last Cell time", MakeRecord(MACRO_MODE_CELL), [this] { SetTime(254); },
         MakeRecord(MACRO_MODE_CELL, {{0, 254}}), "25400\nms", 2},
        {"Cell on an unused macro, then a time", Unused,
         [this] {
             ChooseMode(2);
             SetTime(5);
         },
         MakeRecord(MACRO_MODE_CELL, {{0, 5}}), "500\nms", 2},
        {"a key on step 2 of a Cell macro", MakeRecord(MACRO_MODE_CELL, {{0, 5}}), [this] { SetStep(1, RowOf(0x05)); },
         MakeRecord(MACRO_MODE_CELL, {{0, 5}, {1, 0x05}}), "500\nms", 2},
        {"mode 7 stays with a step 1 key", MakeRecord(7), [this] { SetStep(0, RowOf(0x04)); },
         MakeRecord(7, {{0, 0x04}}), "A", -1},
        {"Clear", MakeRecord(MACRO_MODE_CELL, {{0, 3}, {1, 0x04}, {30, 0x05}}), [this] { Clear(); },
         MakeRecord(MACRO_MODE_STABLE), "", 0},
        {"Clear on mode 7", MakeRecord(7, {{5, 0x04}}), [this] { Clear(); }, MakeRecord(MACRO_MODE_STABLE), "", 0},
    };
    for (const EditCase& c : cases) {
        SCOPED_TRACE(c.Name);
        Device.ClearMacros();
        Device.Macros[9] = c.Stored;
        ChooseMacro(9);
        c.Edit();
        EXPECT_EQ(Device.Macros[9], c.Written);
        // The page's copy of a macro shown unused keeps that mode byte.
        EXPECT_EQ(Record(Page.ShownMacro.begin() + 1, Page.ShownMacro.end()), Record(c.Written.begin() + 1, c.Written.end()));
        EXPECT_EQ(Caption(0), c.FirstCaption);
        EXPECT_EQ(Page.ModeList->currentIndex(), c.ModeItem);
        for (std::size_t m = 0; m < MACRO_COUNT; ++m) {
            if (m != 9) {
                EXPECT_EQ(Device.Macros[m], Unused) << "macro " << m;
            }
        }
    }
}

TEST_F(MacroPage, ClearEmptiesEveryCaption)
{
    Device.Macros[4] = MakeRecord(MACRO_MODE_TYPING, {{0, 0x04}, {15, 0x05}, {30, 0x06}});
    ChooseMacro(4);
    ASSERT_EQ(Caption(30), QStringLiteral("C"));
    Clear();
    ExpectAllCaptionsEmpty();
}

// A change of mode renews step 1 at once: a time in "Cell", the key's label otherwise.
TEST_F(MacroPage, AChangeOfModeRenewsTheFirstStep)
{
    Device.Macros[2] = MakeRecord(MACRO_MODE_STABLE, {{0, 0x04}, {1, 0x05}});
    ChooseMacro(2);
    ASSERT_EQ(Caption(0), QStringLiteral("A"));
    ChooseMode(2);
    EXPECT_EQ(Caption(0), QStringLiteral("400\nms"));
    EXPECT_EQ(Caption(1), QStringLiteral("B"));
    ChooseMode(1);
    EXPECT_EQ(Caption(0), QStringLiteral("A"));
    EXPECT_EQ(Device.Macros[2], MakeRecord(MACRO_MODE_TYPING, {{0, 0x04}, {1, 0x05}}));
}

TEST_F(MacroPage, ACancelledDialogChangesNothing)
{
    const Record stored = MakeRecord(MACRO_MODE_CELL, {{0, 5}, {1, 0x04}});
    Device.Macros[7] = stored;
    ChooseMacro(7);
    ClickStepForTime([](CDialogCellTime& dialog) {
        ActivateItem(dialog.TimeList, 9);
        ClickButton(BindControl<QPushButton>(&dialog, 1028));
    });
    ClickStepForKey(1, [](CDialogKeySelectMacro& dialog) {
        ActivateItem(dialog.KeyList, 9);
        ClickButton(dialog.CancelButton);
    });
    EXPECT_EQ(Device.Macros[7], stored);
    EXPECT_EQ(Record(Page.ShownMacro.begin(), Page.ShownMacro.end()), stored);
    EXPECT_EQ(Caption(0), QStringLiteral("500\nms"));
    EXPECT_EQ(Caption(1), QStringLiteral("A"));
}

// With no macro number selected the page shows every step empty and writes into no macro.
TEST_F(MacroPage, WithoutAMacroNumberNothingIsWritten)
{
    for (std::size_t m = 0; m < MACRO_COUNT; ++m)
        Device.Macros[m] = MakeRecord(MACRO_MODE_TYPING, {{0, 0x04}});
    const std::vector<Record> stored = AllRecords();
    ChooseMacro(3);
    Page.MacroNumberList->setCurrentIndex(-1);
    Page.ShowSelectedMacro();
    EXPECT_EQ(Page.ModeList->currentIndex(), 0);
    EXPECT_EQ(Page.ShownMacro[0], MACRO_MODE_UNUSED);
    ExpectAllCaptionsEmpty();

    ChooseMode(2);
    SetTime(5);
    EXPECT_EQ(Caption(0), QStringLiteral("500\nms"));
    ChooseMode(0);
    SetStep(3, 2);
    EXPECT_EQ(Caption(3), QStringLiteral("B"));
    EXPECT_EQ(Page.ShownMacro[4], 0x05);
    Clear();
    EXPECT_EQ(AllRecords(), stored);
}

// After the Macros were replaced (a download, an opened file) the view shows the selected macro
// again; edits then go into the new record, which the page has shown.
TEST_F(MacroPage, ShowSelectedMacroShowsTheReplacedRecord)
{
    Device.Macros[6] = MakeRecord(MACRO_MODE_STABLE, {{0, 0x04}});
    ChooseMacro(6);
    ChooseMode(1);

    Device.Macros[6] = MakeRecord(MACRO_MODE_CELL, {{0, 3}, {1, 0x07}});
    Page.ShowSelectedMacro();
    EXPECT_EQ(Page.MacroNumberList->currentIndex(), 6);
    EXPECT_EQ(Page.ModeList->currentIndex(), 2);
    EXPECT_EQ(Caption(0), QStringLiteral("300\nms"));
    EXPECT_EQ(Caption(1), QStringLiteral("D"));
    EXPECT_EQ(Device.Macros[6], MakeRecord(MACRO_MODE_CELL, {{0, 3}, {1, 0x07}}));

    SetStep(2, 1);
    EXPECT_EQ(Device.Macros[6], MakeRecord(MACRO_MODE_CELL, {{0, 3}, {1, 0x07}, {2, 0x04}}));

    // Re-shown unused, the macro stays unused until the user edits it.
    Device.Macros[6] = Unused;
    Page.ShowSelectedMacro();
    EXPECT_EQ(Page.ModeList->currentIndex(), 0);
    ExpectAllCaptionsEmpty();
    EXPECT_EQ(Device.Macros[6], Unused);
}

TEST_F(MacroPage, TheEmptyStateOfNewRunsNoHandler)
{
    Device.Macros[12] = MakeRecord(MACRO_MODE_CELL, {{0, 5}, {1, 0x04}});
    ChooseMacro(12);
    const std::vector<Record> stored = AllRecords();
    Page.SetEmptyState();
    EXPECT_EQ(Page.MacroNumberList->currentIndex(), 0);
    EXPECT_EQ(Page.ModeList->currentIndex(), 0);
    ExpectAllCaptionsEmpty();
    EXPECT_EQ(Record(Page.ShownMacro.begin(), Page.ShownMacro.end()), Record(MACRO_BYTES, 0));
    EXPECT_EQ(AllRecords(), stored);
}

// After New the page's copy is all zero while every record is unused: a change of mode renews
// step 1 as the record holds it, which is what the macro shows when chosen again and what an
// upload sends.
TEST_F(MacroPage, AfterNewAChangeOfModeShowsStepOneAsTheRecordHoldsIt)
{
    const std::pair<int, const char*> cases[] = {{MACRO_MODE_CELL, "25500\nms"}, {MACRO_MODE_TYPING, ""}};
    for (const auto& [mode, caption] : cases) {
        SCOPED_TRACE(mode);
        Device.Macros[0] = MakeRecord(MACRO_MODE_CELL, {{0, 5}, {1, 0x04}});
        ChooseMacro(0);
        // What New does to the page and the device object.
        Page.SetEmptyState();
        Device.ClearMacros();

        ChooseMode(mode);
        EXPECT_EQ(Caption(0), QString::fromUtf8(caption));
        EXPECT_EQ(Device.Macros[0], MakeRecord(std::uint8_t(mode)));
        ChooseMacro(1);
        ChooseMacro(0);
        EXPECT_EQ(Caption(0), QString::fromUtf8(caption)) << "shown again";
    }
}

TEST_F(MacroPage, RelabelsModeAndClearOnly)
{
    CMainFrame frame;
    CFormViewMacro page(&frame);
    page.Device = &Device;
    auto text = [&](int id) { return FindControl(&page, id)->property("text").toString(); };
    const std::pair<QString, std::pair<const char*, const char*>> languages[] = {
        {LANGUAGE_ENGLISH, {"Mode", "Clear"}},
        {LANGUAGE_GERMAN, {"Modus", "Leeren"}},
    };
    for (const auto& [language, texts] : languages) {
        SCOPED_TRACE(language.toStdString());
        frame.LanguageCode = language;
        page.ApplyLanguage();
        EXPECT_EQ(text(1071), QString::fromUtf8(texts.first));
        EXPECT_EQ(text(1047), QString::fromUtf8(texts.second));
        EXPECT_EQ(text(1072), QStringLiteral("Macro Num"));
        EXPECT_EQ(page.ModeList->itemText(2), QStringLiteral("Cell"));
        EXPECT_EQ(page.MacroNumberList->itemText(3), QStringLiteral("Macro #3"));
    }
}

// The step dialogs belong to the main window and speak its language.
TEST_F(MacroPage, TheStepDialogsTakeTheMainFramesLanguage)
{
    PageInFrame<CFormViewMacro> framed(LANGUAGE_ENGLISH, &Device);
    CMainFrame& frame = framed.Frame;
    CFormViewMacro* page = framed.Shown;
    frame.show();

    ModalAnswer<CDialogKeySelectMacro> keyDialog([&](CDialogKeySelectMacro& dialog) {
        EXPECT_EQ(dialog.parentWidget(), &frame);
        EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Assign Key"));
        ClickButton(dialog.CancelButton);
    });
    ClickButton(page->StepButtons[0]);
    EXPECT_TRUE(keyDialog.Answered());

    ActivateItem(page->ModeList, 2);
    ModalAnswer<CDialogCellTime> timeDialog([&](CDialogCellTime& dialog) {
        EXPECT_EQ(dialog.parentWidget(), &frame);
        EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Set Timeout"));
        ClickButton(BindControl<QPushButton>(&dialog, 1028));
    });
    ClickButton(page->StepButtons[0]);
    EXPECT_TRUE(timeDialog.Answered());
}

}  // namespace
