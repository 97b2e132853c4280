// The other-settings page on one device object: its hexadecimal fields, the defaults, the two
// requests to the in-process keyboard and what each failure leaves, and its texts.

#include "controls/dialog_builder.h"
#include "controls/find_control.h"
#include "controls/hex_edit.h"
#include "helpers/key_strokes.h"
#include "helpers/modal_helper.h"
#include "helpers/page_in_frame.h"
#include "language/language.h"
#include "pages/form_view_custom.h"
#include "tests/support/stand_in_keyboard.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <utility>

namespace {

// The edit of each custom byte, 0 to 15.
constexpr std::array ByteEditIds = {1030, 1031, 1032, 1033, 1034, 1035, 1036, 1037,
                                    1038, 1039, 1040, 1023, 1024, 1025, 1026, 1027};

// The custom bytes that the in-process keyboard reports; KeyboardTexts holds, at the same index,
// the text each edit must show after a successful read.
const std::array<std::uint8_t, CUSTOM_BYTE_COUNT> KeyboardBytes = {0x0A, 0xFF, 0x00, 0x12, 0x9C, 0xE1, 0x7F, 0x80,
                                                                   0x01, 0x23, 0x45, 0x67, 0x89, 0xAB, 0xCD, 0xEF};
const QStringList KeyboardTexts = {"0A", "FF", "00", "12", "9C", "E1", "7F", "80",
                                   "01", "23", "45", "67", "89", "AB", "CD", "EF"};
// What the page shows before a request: texts a user may leave, and lists not at their defaults.
const QStringList BeforeTexts = {"1", "", "a", "Bc", "00", "FF", "7", "", "2", "3", "4", "5", "6", "7", "8", "9"};
// Indexes for the FN1 and FN2 lists, set before a request. 4 and 3 differ from the default 0 and
// from the 1 and 2 that lock-keys byte 0x21 selects, so a list that was left alone can be told
// apart.
constexpr std::pair<int, int> BeforeLists = {4, 3};

class CustomPage : public testing::Test {
protected:
    CustomPage()
    {
        Page.Device = &Stand.Device;
        Page.show();
    }

    // Looks up the hex edit by its control id, so the checks go through the id binding and not
    // through the page's member array.
    CHexEdit* Edit(int id) { return BindControl<CHexEdit>(&Page, id); }

    // Gathers the edit texts in custom-byte order 0 to 15, which is the order of ByteEditIds, for
    // comparison with KeyboardTexts or BeforeTexts.
    QStringList Texts()
    {
        QStringList texts;
        for (int id : ByteEditIds)
            texts << Edit(id)->text();
        return texts;
    }

    std::pair<int, int> Lists() const
    {
        return {Page.Fn1LockKeyList->currentIndex(), Page.Fn2LockKeyList->currentIndex()};
    }

    // Fills every edit and both lists with the before values, so a later check can see whether a
    // step overwrote them.
    void ShowBefore()
    {
        for (std::size_t i = 0; i < ByteEditIds.size(); ++i)
            Edit(ByteEditIds[i])->setText(BeforeTexts[qsizetype(i)]);
        Page.Fn1LockKeyList->setCurrentIndex(BeforeLists.first);
        Page.Fn2LockKeyList->setCurrentIndex(BeforeLists.second);
    }

    // The false leaves this keyboard unopened: the reading test opens it itself, and the failure
    // test passes false for its not-opened case.
    StandInKeyboard Stand{[](KeyboardModel& keyboard) { keyboard.CustomBytes = KeyboardBytes; }, false};
    CFormViewCustom Page;
};

TEST_F(CustomPage, BeforeItsDefaultsThePageIsEmptyWithHexadecimalFields)
{
    // Until SetDefaults runs, neither lock-key list has a current item.
    EXPECT_EQ(Lists(), std::make_pair(-1, -1));
    for (std::size_t i = 0; i < ByteEditIds.size(); ++i) {
        SCOPED_TRACE(ByteEditIds[i]);
        // The page's array follows custom-byte order, so its edit i must be the one bound to
        // ByteEditIds[i]; those ids are not consecutive.
        EXPECT_EQ(Page.CustomByteEdits[i], Edit(ByteEditIds[i]));
        EXPECT_EQ(Edit(ByteEditIds[i])->text(), QString());
        // Typing aG-1F leaves a1. The edit drops G and -, keeps the lower-case a, and after a and
        // 1 takes no third character, not even the hex F.
        TypeText(Edit(ByteEditIds[i]), u"aG-1F");
        EXPECT_EQ(Edit(ByteEditIds[i])->text(), QStringLiteral("a1"));
    }
}

TEST_F(CustomPage, TheDefaultButtonSetsFFAndNone)
{
    ShowBefore();
    // Control 1029 is the defaults button; clicking it must give the same result as calling
    // SetDefaults directly below.
    ClickButton(BindControl<QPushButton>(&Page, 1029));
    EXPECT_EQ(Texts(), QStringList(16, QStringLiteral("FF")));
    EXPECT_EQ(Page.Fn1LockKeyList->currentText(), QStringLiteral("None"));
    EXPECT_EQ(Page.Fn2LockKeyList->currentText(), QStringLiteral("None"));

    ShowBefore();
    Page.SetDefaults();
    EXPECT_EQ(Texts(), QStringList(16, QStringLiteral("FF")));
    EXPECT_EQ(Lists(), std::make_pair(0, 0));
}

// The "Lock Keys" group box is drawn around the two lists; a click on a list's text or on its
// arrow, through the window as the mouse comes, opens it all the same.
TEST_F(CustomPage, AClickOnALockKeyListOpensIt)
{
    Page.SetDefaults();
    // Clicks are sent to the window at computed positions, so the page must be exposed first.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&Page));
    for (QComboBox* list : {Page.Fn1LockKeyList, Page.Fn2LockKeyList}) {
        // One point 12 pixels from the left, on the list's text, and one 6 pixels from the right,
        // on its arrow, both at half the height.
        for (const QPoint at : {QPoint(12, list->height() / 2), QPoint(list->width() - 6, list->height() / 2)}) {
            SCOPED_TRACE(testing::Message() << ControlIdOf(list) << " at " << at.x());
            // The point is mapped into page coordinates and sent to the page's window, so Qt picks
            // the child that receives it, as with a real mouse.
            QTest::mouseClick(Page.windowHandle(), Qt::LeftButton, {}, list->mapTo(&Page, at));
            EXPECT_TRUE(list->view()->isVisible());
            list->hidePopup();
        }
    }
}

TEST_F(CustomPage, ReadFromDeviceShowsTheCustomBytesAndTheLockKeys)
{
    // The fixture's stand starts unopened; a return of 1 from OpenDevice is taken as success here.
    ASSERT_EQ(Stand.Device.OpenDevice(), 1);
    Stand.Device.LockCode = {0x11, 0x22, 0x33, 0x44, 0x55, 0x66, 0x77, 0x88};
    Stand.Keyboard.LockKeys = 0x21;
    ShowBefore();

    Page.ReadFromDevice();

    // The expected second request is all zero except byte 1, set to 0x07, and the eight lock-code
    // bytes, copied from offset 5.
    ConfigReport lockKeysRequest{};
    lockKeysRequest[1] = 0x07;
    std::copy(Stand.Device.LockCode.begin(), Stand.Device.LockCode.end(), lockKeysRequest.begin() + 5);
    // Exactly two exchanges are expected: the device information first, whose reply gives the
    // custom bytes, then the lock-keys request.
    ASSERT_EQ(Stand.Keyboard.Requests.size(), 2u);
    EXPECT_EQ(Stand.Keyboard.Requests[0], ConfigReport{}) << "the device information carries no lock code";
    EXPECT_EQ(Stand.Keyboard.Requests[1], lockKeysRequest);
    EXPECT_EQ(Texts(), KeyboardTexts);
    // Lock-keys byte 0x21 gives Num on FN1 and Caps on FN2.
    EXPECT_EQ(Page.Fn1LockKeyList->currentText(), QStringLiteral("Num"));
    EXPECT_EQ(Page.Fn2LockKeyList->currentText(), QStringLiteral("Caps"));
}

TEST_F(CustomPage, TheLockKeysByteSelectsBothLists)
{
    struct Case {
        std::uint8_t LockKeys;
        std::pair<int, int> Lists;
    };
    // The low nibble picks the FN1 item and the high nibble the FN2 item, 0 to 5 in list order
    // from None to Kana. A larger nibble sets the list to -1 instead of leaving BeforeLists. For
    // example, 0x34 gives Compose (4) on FN1 and Scroll (3) on FN2.
    const Case cases[] = {
        {0x21, {LOCK_KEY_NUM, LOCK_KEY_CAPS}},
        {0x50, {LOCK_KEY_NONE, LOCK_KEY_KANA}},
        {0x34, {LOCK_KEY_COMPOSE, LOCK_KEY_SCROLL}},
        {0x6F, {-1, -1}},
        {0x06, {-1, LOCK_KEY_NONE}},
        {0xF5, {LOCK_KEY_KANA, -1}},
    };
    for (const Case& c : cases) {
        // Each case builds its own stand with a different lock-keys byte and points the page at
        // it.
        StandInKeyboard stand([&](KeyboardModel& keyboard) { keyboard.LockKeys = c.LockKeys; });
        Page.Device = &stand.Device;
        ShowBefore();
        Page.ReadFromDevice();
        EXPECT_EQ(Lists(), c.Lists) << int(c.LockKeys);
    }
}

// Each exchange that fails leaves its own controls as they were.
TEST_F(CustomPage, AFailedRequestLeavesItsControlsAsTheyWere)
{
    struct Case {
        const char* Name;
        std::function<void(KeyboardModel&)> Fault;
        bool Open;
        bool BytesShown, ListsShown;
    };
    // Going by the expected flags: an unopened keyboard or a refused write handle leaves bytes and
    // lists as they were. LateReplyAt 0 spoils only the device information, so only the lists
    // change. NoReplyFrom 1 and UnplugAfter 1 spoil only the lock-keys exchange, so only the bytes
    // change.
    const Case cases[] = {
        {"keyboard not opened", [](KeyboardModel&) {}, false, false, false},
        {"no write handle", [](KeyboardModel& k) { k.Interfaces[IF_CONFIG].RefusesOpen = true; }, true, false, false},
        {"no device information", [](KeyboardModel& k) { k.LateReplyAt = 0; }, true, false, true},
        {"no lock keys", [](KeyboardModel& k) { k.NoReplyFrom = 1; }, true, true, false},
        {"unplugged after the device information", [](KeyboardModel& k) { k.UnplugAfter = 1; }, true, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        StandInKeyboard stand(
            [&](KeyboardModel& keyboard) {
                keyboard.CustomBytes = KeyboardBytes;
                keyboard.LockKeys = 0x21;
                // The fault runs last so it can override the healthy bytes and lock keys set just
                // before it.
                c.Fault(keyboard);
            },
            c.Open);
        Page.Device = &stand.Device;
        ShowBefore();

        Page.ReadFromDevice();

        EXPECT_EQ(Texts(), c.BytesShown ? KeyboardTexts : BeforeTexts);
        // (1, 2) is what lock-keys byte 0x21 selects.
        EXPECT_EQ(Lists(), c.ListsShown ? std::make_pair(1, 2) : BeforeLists);
    }
}

// A reply that ends before byte 5 delivers nothing the page reads: those bytes read 0xFF, also
// where the device-information reply left its custom bytes in the shared buffer.
TEST_F(CustomPage, BytesAShortReplyDoesNotDeliverRead0xFF)
{
    struct Case {
        const char* Name;
        int ShortReplyAt;
        QStringList Texts;
    };
    const Case cases[] = {
        {"both replies short", -1, QStringList(16, QStringLiteral("FF"))},
        // Custom byte 0, 0x0A, left in byte 5 would select "None" for FN2.
        {"only the lock-keys reply short", 1, KeyboardTexts},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        StandInKeyboard stand([&](KeyboardModel& keyboard) {
            keyboard.CustomBytes = KeyboardBytes;
            // Every affected reply ends at byte 5; ShortReplyAt chooses which reply is cut, and -1
            // cuts both, as the case names show.
            keyboard.ShortReply = 5;
            keyboard.ShortReplyAt = c.ShortReplyAt;
        });
        Page.Device = &stand.Device;
        ShowBefore();

        Page.ReadFromDevice();

        EXPECT_EQ(Texts(), c.Texts);
        // In both cases the lists still change, to no item, instead of keeping BeforeLists.
        EXPECT_EQ(Lists(), std::make_pair(-1, -1));
    }
}

TEST_F(CustomPage, ApplyLanguageRelabelsTheGroupsAndTheButtonOnly)
{
    for (const QString& language : {LANGUAGE_ENGLISH, LANGUAGE_GERMAN}) {
        SCOPED_TRACE(language.toStdString());
        // A page shown inside a main frame set to language, so ApplyLanguage takes that frame's
        // language.
        PageInFrame<CFormViewCustom> framed(language);
        CFormViewCustom* page = framed.Shown;
        page->CustomByteEdits[15]->setText(QStringLiteral("3C"));
        page->ApplyLanguage();

        EXPECT_EQ(BindControl<QGroupBox>(page, 1065)->title(), LoadLanguageString(1065, language));
        EXPECT_EQ(BindControl<QGroupBox>(page, 1066)->title(), LoadLanguageString(1066, language));
        EXPECT_EQ(BindControl<QPushButton>(page, 1029)->text(), LoadLanguageString(1029, language));
        EXPECT_EQ(BindControl<CHexEdit>(page, 1027)->text(), QStringLiteral("3C")) << "1027 is also a string id";
        QStringList labels;
        // Only the FN1 and FN2 labels exist, and they and the list items stay the same in every
        // language.
        for (QLabel* label : page->findChildren<QLabel*>())
            labels << label->text();
        labels.sort();
        EXPECT_EQ(labels, (QStringList{"FN1", "FN2"}));
        for (QComboBox* list : {page->Fn1LockKeyList, page->Fn2LockKeyList}) {
            QStringList items;
            for (int i = 0; i < list->count(); ++i)
                items << list->itemText(i);
            EXPECT_EQ(items, (QStringList{"None", "Num", "Caps", "Scroll", "Composa", "Kana"}));
        }
    }

    PageInFrame<CFormViewCustom> english(LANGUAGE_ENGLISH);
    // Literal texts pin down what 1065 and 1029 read in English and German, since the loop above
    // compares only with LoadLanguageString.
    EXPECT_EQ(BindControl<QGroupBox>(english.Shown, 1065)->title(), QStringLiteral("Custom bytes"));
    Page.ApplyLanguage();  // no main frame: German
    EXPECT_EQ(BindControl<QGroupBox>(&Page, 1065)->title(), QStringLiteral("Benutzerdefinierte Bytes"));
    EXPECT_EQ(BindControl<QPushButton>(&Page, 1029)->text(), QStringLiteral("Standardwerte"));
}

}  // namespace
