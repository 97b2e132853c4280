// The device-information dialog against the in-process keyboard: its seven lines, the firmware
// version, a failed exchange, a keyboard that is gone, its texts, and how it closes. The keyboard
// must be closed again whatever happened.

#include "controls/find_control.h"
#include "dialogs/dialog_device_info.h"
#include "helpers/modal_helper.h"
#include "language/language.h"
#include "tests/support/fake_hid_platform.h"
#include "window/main_frame.h"

#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>

#include <gtest/gtest.h>

#include <functional>
#include <optional>

namespace {

// The keyboard, set up before it is listed, and the device object that finds it.
struct Rig {
    explicit Rig(const std::function<void(KeyboardModel&)>& setup = {})
    {
        if (setup)
            setup(Keyboard);
        Platform.AddKeyboard(Keyboard, "/dev/hidraw");
    }
    KeyboardModel Keyboard;
    FakeHidPlatform Platform;
    CUsbDevice Device{Platform};
};

QStringList Lines(const QListWidget* list)
{
    QStringList lines;
    for (int i = 0; i < list->count(); ++i)
        lines.append(list->item(i)->text());
    return lines;
}

QPushButton* OkButtonOf(CDialogDeviceInfo& dialog)
{
    return qobject_cast<QPushButton*>(FindControl(&dialog, 1044));
}

// The dialog as a view inside a main frame of language opens it; with no language, it has no
// parent at all.
struct UnderFrame {
    UnderFrame(const QString* language, Rig& rig)
        : Dialog(language ? new QWidget(&Frame) : nullptr)
    {
        if (language)
            Frame.LanguageCode = *language;
        Dialog.Device = &rig.Device;
    }
    CMainFrame Frame;
    CDialogDeviceInfo Dialog;
};

struct Shown {
    int Result = -1;
    QStringList Lines;           // as the user saw them
    std::size_t OpenHandles = 0;  // while the user saw them
};

// Runs the dialog for the rig's device, under parent, and closes it with OK.
Shown RunDialog(Rig& rig, QWidget* parent = nullptr)
{
    CDialogDeviceInfo dialog(parent);
    dialog.Device = &rig.Device;
    Shown shown;
    ModalAnswer<CDialogDeviceInfo> answer([&](CDialogDeviceInfo& open) {
        shown.Lines = Lines(open.InfoList);
        shown.OpenHandles = rig.Platform.OpenHandles().size();
        ClickButton(OkButtonOf(open));
    });
    shown.Result = dialog.DoModal();
    EXPECT_TRUE(answer.Answered());
    return shown;
}

// What a case expects of the first five lines; the vendor and product lines never change.
struct LinesCase {
    const char* Name;
    std::function<void(KeyboardModel&)> Setup;
    const char* Custom;
    const char* Lock;
    int EraseCount;
    const char* Serial;
    const char* Firmware;
};

const char* const StandInCustom = "C0 C1 C2 C3 C4 C5 C6 C7 C8 C9 CA CB CC CD CE CF ";

TEST(DialogDeviceInfo, ShowsTheSevenLinesOfTheKeyboardsReply)
{
    const LinesCase cases[] = {
        {"the stand-in's own values", {}, StandInCustom, "Unlocked", 0, "12345678", "0102"},
        {"all custom bytes 0xFF, lock status 0x0000, erase count bytes 0x05 0x01",
         [](KeyboardModel& k) {
             k.CustomBytes.fill(0xFF);
             k.LockStatus = 0x0000;
             k.EraseCount = 0x0105;
         },
         "FF FF FF FF FF FF FF FF FF FF FF FF FF FF FF FF ", "Locked", 261, "12345678", "0102"},
        {"lock status 0xFFFE, largest counts, lower-case serial, upper-case version",
         [](KeyboardModel& k) {
             k.CustomBytes = {0x00, 0x01, 0x0A, 0x10, 0x7F, 0x80, 0xAB, 0xFE, 0, 0, 0, 0, 0, 0, 0, 0x09};
             k.LockStatus = 0xFFFE;
             k.EraseCount = 0xFFFF;
             k.SerialNumber = 0x00ABCDEF;
             k.VersionNumber = 0xABCD;
         },
         "00 01 0A 10 7F 80 AB FE 00 00 00 00 00 00 00 09 ", "Locked", 65535, "00abcdef", "ABCD"},
        {"lock status 0xFEFF", [](KeyboardModel& k) { k.LockStatus = 0xFEFF; },
         StandInCustom, "Locked", 0, "12345678", "0102"},
        {"firmware version 0", [](KeyboardModel& k) { k.VersionNumber = 0; },
         StandInCustom, "Unlocked", 0, "12345678", "0000"},
        // The reply ends after the lock status: what it did not deliver reads 0.
        {"a reply of 23 bytes",
         [](KeyboardModel& k) {
             k.ShortReply = 23;
             k.EraseCount = 261;
         },
         StandInCustom, "Unlocked", 0, "00000000", "0102"},
        {"a reply of 8 bytes", [](KeyboardModel& k) { k.ShortReply = 8; },
         "C0 C1 C2 00 00 00 00 00 00 00 00 00 00 00 00 00 ", "Locked", 0, "00000000", "0102"},
        // Gone right after its reply: the attributes cannot be read any more.
        {"attributes that cannot be read", [](KeyboardModel& k) { k.UnplugAfter = 1; },
         StandInCustom, "Unlocked", 0, "12345678", "CCCC"},
    };
    for (const LinesCase& c : cases) {
        SCOPED_TRACE(c.Name);
        Rig rig(c.Setup);
        const Shown shown = RunDialog(rig);
        const QStringList expected = {
            QStringLiteral("Custom data: ") + QLatin1String(c.Custom),
            QStringLiteral("Lock Status: ") + QLatin1String(c.Lock),
            QStringLiteral("Erase count: ") + QString::number(c.EraseCount),
            QStringLiteral("Serialnumber: ") + QLatin1String(c.Serial),
            QStringLiteral("Firmware version: ") + QLatin1String(c.Firmware),
            QStringLiteral("VendorID: 0x07C0 (1984)"),
            QStringLiteral("ProductID: 0x0181 (385)"),
        };
        EXPECT_EQ(shown.Lines, expected);
        EXPECT_EQ(shown.OpenHandles, 0u) << "the keyboard is open while the user reads";
        EXPECT_TRUE(rig.Platform.OpenHandles().empty());
        // One device-information request, without block number or lock code.
        EXPECT_EQ(rig.Keyboard.Requests.size(), 1u);
        if (!rig.Keyboard.Requests.empty()) {
            EXPECT_EQ(rig.Keyboard.Requests[0], ConfigReport{});
        }
    }
}

TEST(DialogDeviceInfo, TheVersionComesFromTheConfigurationInterface)
{
    // Another interface of the keyboard reporting another version must not be asked.
    Rig rig;
    for (FakeInterface& f : rig.Platform.Interfaces) {
        if (f.ProductString != InterfaceProductStrings[IF_CONFIG])
            f.Attributes.VersionNumber = 0x9999;
    }
    EXPECT_EQ(RunDialog(rig).Lines.value(4), QStringLiteral("Firmware version: 0102"));
}

struct FailedExchangeCase {
    const char* Name;
    std::function<void(KeyboardModel&)> Setup;
    std::size_t Requests;
};

TEST(DialogDeviceInfo, AFailedExchangeLeavesTheListEmptyAndShowsNoMessage)
{
    const FailedExchangeCase cases[] = {
        {"no reply", [](KeyboardModel& k) { k.NoReplyFrom = 0; }, 1},
        // Found, but only for queries (no access to the configuration interface): nothing is sent.
        {"configuration interface for queries only", [](KeyboardModel& k) { k.Interfaces[IF_CONFIG].RefusesReadWrite = true; }, 0},
    };
    for (const FailedExchangeCase& c : cases) {
        SCOPED_TRACE(c.Name);
        Rig rig(c.Setup);
        // A message box would come first and fail the answer as an unexpected modal.
        const Shown shown = RunDialog(rig);
        EXPECT_TRUE(shown.Lines.isEmpty()) << shown.Lines.join(u'|').toStdString();
        EXPECT_EQ(rig.Keyboard.Requests.size(), c.Requests) << "the exchange is not repeated";
        EXPECT_TRUE(rig.Platform.OpenHandles().empty());
    }
}

struct GoneCase {
    const char* Name;
    const QString* Language;  // of the main frame; nullptr: no main frame
    std::function<void(Rig&)> Gone;
    QString Text, Caption;
    std::size_t OpenWhileTold;  // handles of what the discovery found, closed after the message
};

TEST(DialogDeviceInfo, AKeyboardGoneBeforeTheDialogOpensItGivesTheMessageThenAnEmptyList)
{
    const GoneCase cases[] = {
        {"unplugged, German", nullptr, [](Rig& r) { r.Keyboard.UnplugAfter = 0; },
         QStringLiteral("Es wurde kein passendes USB-Gerät gefunden."), QStringLiteral("Kein Gerät"), 0},
        {"no HID interfaces left, English", &LANGUAGE_ENGLISH, [](Rig& r) { r.Platform.Interfaces.clear(); },
         QStringLiteral("No matching USB device was found."), QStringLiteral("No Device"), 0},
        {"one interface gone, German frame", &LANGUAGE_GERMAN,
         [](Rig& r) { r.Platform.Interfaces.erase(r.Platform.Interfaces.begin() + IF_MOUSE); },
         QStringLiteral("Es wurde kein passendes USB-Gerät gefunden."), QStringLiteral("Kein Gerät"), 10},
    };
    for (const GoneCase& c : cases) {
        SCOPED_TRACE(c.Name);
        Rig rig;
        c.Gone(rig);
        UnderFrame framed(c.Language, rig);
        CDialogDeviceInfo& dialog = framed.Dialog;

        std::optional<ModalAnswer<CDialogDeviceInfo>> thenTheDialog;
        QStringList linesShown = {QStringLiteral("not shown")};
        ModalAnswer<QMessageBox> message([&](QMessageBox& box) {
            EXPECT_EQ(box.text(), c.Text);
            EXPECT_EQ(box.windowTitle(), c.Caption);
            EXPECT_EQ(box.icon(), QMessageBox::Information);
            EXPECT_EQ(box.standardButtons(), QMessageBox::Ok);
            EXPECT_EQ(box.parentWidget(), &dialog) << "the message belongs to the dialog";
            EXPECT_FALSE(dialog.isVisible()) << "the message comes before the dialog shows";
            EXPECT_EQ(rig.Platform.OpenHandles().size(), c.OpenWhileTold) << "closed before the message";
            ClickButton(box.button(QMessageBox::Ok));
            thenTheDialog.emplace([&](CDialogDeviceInfo& open) {
                linesShown = Lines(open.InfoList);
                ClickButton(OkButtonOf(open));
            });
        });
        EXPECT_EQ(dialog.DoModal(), QDialog::Accepted);
        EXPECT_TRUE(message.Answered());
        EXPECT_TRUE(thenTheDialog.has_value());
        if (thenTheDialog) {
            EXPECT_TRUE(thenTheDialog->Answered());
        }
        EXPECT_TRUE(linesShown.isEmpty()) << linesShown.join(u'|').toStdString();
        EXPECT_TRUE(rig.Keyboard.Requests.empty());
        EXPECT_TRUE(rig.Platform.OpenHandles().empty());
    }
}

struct LanguageCase {
    const QString* Language;  // nullptr: no main frame
    QString Caption;
    QString Button;
};

// The test table without strings 130 and 1044: a button left as the template has it shows "OK".
const QString TableWithoutOk = QStringLiteral("xx-XX");

TEST(DialogDeviceInfo, CaptionAndButtonFollowTheMainFrameTheLinesDoNot)
{
    Rig german;
    const QStringList germanLines = RunDialog(german).Lines;
    ASSERT_EQ(germanLines.size(), 7);

    const LanguageCase cases[] = {
        {nullptr, QStringLiteral("Geräteinformationen"), QStringLiteral("OK")},
        {&LANGUAGE_GERMAN, QStringLiteral("Geräteinformationen"), QStringLiteral("OK")},
        {&LANGUAGE_ENGLISH, QStringLiteral("Device Information"), QStringLiteral("OK")},
        {&TableWithoutOk, QStringLiteral("???"), QStringLiteral("???")},
    };
    for (const LanguageCase& c : cases) {
        SCOPED_TRACE(c.Caption.toStdString());
        Rig rig;
        UnderFrame framed(c.Language, rig);
        CDialogDeviceInfo& dialog = framed.Dialog;
        ModalAnswer<CDialogDeviceInfo> answer([&](CDialogDeviceInfo& open) {
            EXPECT_EQ(open.windowTitle(), c.Caption);
            EXPECT_EQ(OkButtonOf(open)->text(), c.Button);
            EXPECT_FALSE(open.windowFlags() & Qt::WindowCloseButtonHint);
            EXPECT_EQ(open.focusWidget(), open.InfoList);
            EXPECT_EQ(Lines(open.InfoList), germanLines);
            ClickButton(OkButtonOf(open));
        });
        dialog.DoModal();
        EXPECT_TRUE(answer.Answered());
    }
}

struct CloseCase {
    const char* Name;
    int FocusId;  // the control that has the focus
    int Key;      // 0: a mouse click on OK
    Qt::KeyboardModifiers Modifiers;
    int Result;
};

TEST(DialogDeviceInfo, OkEnterAndEscapeCloseIt)
{
    const CloseCase cases[] = {
        {"click on OK", 1054, 0, Qt::NoModifier, QDialog::Accepted},
        {"Space on OK", 1044, Qt::Key_Space, Qt::NoModifier, QDialog::Accepted},
        {"Enter on OK", 1044, Qt::Key_Return, Qt::NoModifier, QDialog::Accepted},
        {"Enter in the list", 1054, Qt::Key_Return, Qt::NoModifier, QDialog::Accepted},
        {"keypad Enter in the list", 1054, Qt::Key_Enter, Qt::KeypadModifier, QDialog::Accepted},
        {"Escape in the list", 1054, Qt::Key_Escape, Qt::NoModifier, QDialog::Rejected},
        {"Escape on OK", 1044, Qt::Key_Escape, Qt::NoModifier, QDialog::Rejected},
    };
    for (const CloseCase& c : cases) {
        SCOPED_TRACE(c.Name);
        Rig rig;
        CDialogDeviceInfo dialog(nullptr);
        dialog.Device = &rig.Device;
        ModalAnswer<CDialogDeviceInfo> answer([&](CDialogDeviceInfo& open) {
            // Enter on a chosen line closes the dialog too.
            open.InfoList->setCurrentRow(2);
            QWidget* focus = FindControl(&open, c.FocusId);
            focus->setFocus();
            ASSERT_EQ(QApplication::focusWidget(), focus);
            if (c.Key == 0)
                ClickButton(OkButtonOf(open));
            else
                QTest::keyClick(focus, Qt::Key(c.Key), c.Modifiers);
        });
        EXPECT_EQ(dialog.DoModal(), c.Result);
        EXPECT_TRUE(answer.Answered());
        EXPECT_FALSE(dialog.isVisible());
    }
}

}  // namespace
