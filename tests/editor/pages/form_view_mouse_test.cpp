// The pointing-device page on one device object: its fields, the record it shows and builds,
// the request to the in-process keyboard and what a failed request leaves, and its texts.

#include "controls/dialog_builder.h"
#include "controls/find_control.h"
#include "controls/hex_edit.h"
#include "helpers/key_strokes.h"
#include "helpers/modal_helper.h"
#include "helpers/page_in_frame.h"
#include "language/language.h"
#include "pages/form_view_mouse.h"
#include "tests/support/stand_in_keyboard.h"

#include <QCheckBox>
#include <QComboBox>
#include <QPushButton>

#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <vector>

namespace {

using Record = MouseSettingsBytes;

// The record that both the Defaults button and SetDefaults build. The edits show its bytes 2 to 5
// and 7 to 14 in decimal, so 0x3C appears as "60". Byte 15 is 0xFF, as in every record the page
// builds.
const Record DefaultRecord = {0xFF, 0x00, 0x3C, 0xB9, 0x1E, 0x0A, 0x00, 0x03,
                              0x05, 0x08, 0x0A, 0x0D, 0x0F, 0x12, 0x14, 0xFF};
// A record whose every field builds back unchanged. Byte 0 is 1, a known function, byte 6 uses
// only its low four bits, and byte 15 is 0xFF. A failed read therefore shows up as any difference
// from it.
const Record SampleRecord = {0x01, 0xA5, 0, 255, 7, 128, 0x0A, 0, 1, 2, 3, 253, 254, 255, 100, 0xFF};
// A record with each byte set to value. Used to push every field to one extreme before another
// record is shown or built.
Record Filled(std::uint8_t value)
{
    Record bytes;
    bytes.fill(value);
    return bytes;
}

// Edits in record order, bytes 2 to 5 and 7 to 14.
constexpr std::array EditIds = {1011, 1012, 1013, 1014, 1015, 1016, 1017, 1018, 1019, 5, 1021, 1022};

// Ticks or unticks a check box with a click on its box, as the user does.
void ClickBox(QCheckBox* box)
{
    // Clicks half the box's height in from its top-left corner, which lands on the indicator and
    // not the label, so the toggle comes from the box itself.
    QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(box->height() / 2, box->height() / 2));
}

// Each test works on one page bound to Stand's device. Built reads back the record the controls
// hold; Show loads one into them.
class MousePage : public testing::Test {
protected:
    MousePage()
    {
        // The page gets its device before it is shown, so nothing the page does on show finds a
        // null Device.
        Page.Device = &Stand.Device;
        Page.show();
    }

    // Reserved is set before StoreSettings so that field holds a known value whether or not
    // StoreSettings writes it; MouseSettingsToBytes then turns the filled settings into the record
    // the page builds.
    Record Built()
    {
        MouseSettings settings;
        settings.Reserved = 0x00;
        Page.StoreSettings(settings);
        return MouseSettingsToBytes(settings);
    }

    // Parses the bytes with MouseSettingsFromBytes and loads the result into the controls; with
    // Built this gives a show-then-build round trip.
    void Show(const Record& bytes) { Page.LoadSettings(MouseSettingsFromBytes(bytes)); }

    CHexEdit* Edit(int id) { return BindControl<CHexEdit>(&Page, id); }
    QCheckBox* Box(int id) { return BindControl<QCheckBox>(&Page, id); }

    // The second argument is the Open flag. The failure cases pass false for "keyboard not
    // opened", so this keyboard starts closed, and tests that read call OpenDevice first.
    StandInKeyboard Stand{{}, false};
    // These references bind into Stand, so they must stay declared after it: members are built in
    // declaration order.
    KeyboardModel& Keyboard = Stand.Keyboard;
    CUsbDevice& Device = Stand.Device;
    // Declared last, so the page is built after Stand and destroyed before it, and its Device
    // pointer never outlives the device it names.
    CFormViewMouse Page;
};

TEST_F(MousePage, BeforeItsDefaultsThePageIsOffWithZeroesAndDecimalFields)
{
    EXPECT_EQ(Page.FunctionList->currentText(), QStringLiteral("Off"));
    for (QCheckBox* box : Page.findChildren<QCheckBox*>())
        EXPECT_FALSE(box->isChecked()) << ControlIdOf(box);
    for (int id : EditIds) {
        SCOPED_TRACE(id);
        EXPECT_EQ(Edit(id)->text(), QStringLiteral("0"));
        Edit(id)->clear();
        // The edits take decimal digits only: the letter and the minus sign are refused, and the
        // text stops at three digits, leaving "123".
        TypeText(Edit(id), u"1a-2345");
        EXPECT_EQ(Edit(id)->text(), QStringLiteral("123"));
    }
    // No control 1020 exists; the tenth edit of the ballistic table is id 5 instead, as EditIds
    // lists.
    EXPECT_EQ(FindControl(&Page, 1020), nullptr);
}

TEST_F(MousePage, TheDefaultsButtonSetsTheDefaultRecord)
{
    // Starting from all 0xFF means every field must change for Built to equal DefaultRecord.
    Show(Filled(0xFF));
    ClickButton(BindControl<QPushButton>(&Page, 1027));
    EXPECT_EQ(Built(), DefaultRecord);
    EXPECT_EQ(Page.FunctionList->currentText(), QStringLiteral("Off"));
    const QStringList texts = {"60", "185", "30", "10", "3", "5", "8", "10", "13", "15", "18", "20"};
    for (std::size_t i = 0; i < EditIds.size(); ++i)
        EXPECT_EQ(Edit(EditIds[i])->text(), texts[qsizetype(i)]) << EditIds[i];

    // Here the page starts from all zero and SetDefaults is called directly, so the method and the
    // button are shown to give the same record.
    Show(Filled(0x00));
    Page.SetDefaults();
    EXPECT_EQ(Built(), DefaultRecord);
}

TEST_F(MousePage, FunctionCodesAndTheItemsOfTheList)
{
    struct Case {
        std::uint8_t Code;
        QString Item;
        std::uint8_t Built;
    };
    // Codes 0 to 3 each show their own item and build back unchanged. 0xFF and any other code,
    // such as 4, 0x80 or 0xFE, show "Off" and build 0xFF.
    const Case cases[] = {
        {0, "Trackball", 0},
        {1, "Joystick", 1},
        {2, "4 quadrant sensor", 2},
        {3, "4 quadrant sensor (SLOW)", 3},
        {0xFF, "Off", 0xFF},
        {4, "Off", 0xFF},
        {0x80, "Off", 0xFF},
        {0xFE, "Off", 0xFF},
    };
    for (const Case& c : cases) {
        Record bytes = DefaultRecord;
        bytes[0] = c.Code;
        Show(bytes);
        EXPECT_EQ(Page.FunctionList->currentText(), c.Item) << int(c.Code);
        EXPECT_EQ(Built()[0], c.Built) << int(c.Code);
    }

    // As the user picks the items.
    const auto codeOfItem = std::to_array<std::uint8_t>({0, 1, 2, 0xFF, 3});
    for (int item = 0; item < int(codeOfItem.size()); ++item) {
        ActivateItem(Page.FunctionList, item);
        EXPECT_EQ(Built()[0], codeOfItem[std::size_t(item)]) << Page.FunctionList->currentText().toStdString();
    }
    Page.FunctionList->setCurrentIndex(-1);
    // With no item selected, byte 0 is built as 0, which is the Trackball code, and not 0xFF.
    EXPECT_EQ(Built()[0], 0) << "no selection";
}

TEST_F(MousePage, EachCheckBoxIsOneBit)
{
    struct Case {
        int Id;
        std::size_t Byte;
        std::uint8_t Mask;
    };
    const Case cases[] = {
        {1003, 1, MOUSE_OPT_ANALOG_WHEEL}, {1004, 1, MOUSE_OPT_OPTICAL_WHEEL},
        {1005, 1, MOUSE_OPT_AUTO_RANGE},   {1006, 1, MOUSE_OPT_AUTO_CENTER},
        {1007, 1, MOUSE_OPT_REDUCE_RANGE}, {1008, 1, MOUSE_OPT_INVERT_X},
        {1009, 1, MOUSE_OPT_INVERT_Y},     {1010, 1, MOUSE_OPT_INVERT_Z},
        {1023, 6, BALLISTIC_X},            {1024, 6, BALLISTIC_Y},
        {1025, 6, BALLISTIC_Z},            {1026, 6, BALLISTIC_Z_SLOW},
    };
    // Pins the two masks whose boxes 1005 and 1006 sit next to each other while their bits run the
    // other way, 0x08 then 0x04.
    EXPECT_EQ(MOUSE_OPT_AUTO_CENTER, 0x04);
    EXPECT_EQ(MOUSE_OPT_AUTO_RANGE, 0x08);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Id);
        Page.SetDefaults();
        ClickBox(Box(c.Id));
        Record expected = DefaultRecord;
        // DefaultRecord has 0x00 in bytes 1 and 6, so after one click the expected byte is the
        // box's mask alone.
        expected[c.Byte] = c.Mask;
        EXPECT_EQ(Built(), expected);

        // Shown, the bit ticks this box alone.
        Show(Filled(0xFF));
        Show(expected);
        for (QCheckBox* box : Page.findChildren<QCheckBox*>())
            EXPECT_EQ(box->isChecked(), ControlIdOf(box) == c.Id) << ControlIdOf(box);
    }
}

TEST_F(MousePage, EachEditIsOneByte)
{
    // Edit 5, the sixth of the ballistic table, is byte 12.
    for (std::size_t i = 0; i < EditIds.size(); ++i)
        Edit(EditIds[i])->setText(QString::number(100 + i));
    // Edit i holds 100 + i, so the tenth edit, id 5, gives 109 in byte 12. Bytes 0, 1, 6 and 15
    // have no edit.
    const Record built = Built();
    const auto byteOfEdit = std::to_array<std::size_t>({2, 3, 4, 5, 7, 8, 9, 10, 11, 12, 13, 14});
    for (std::size_t i = 0; i < EditIds.size(); ++i)
        EXPECT_EQ(built[byteOfEdit[i]], 100 + i) << EditIds[i];

    // The reverse direction: a byte shown from a record reaches its edit, here 77 from byte 12
    // into edit 5.
    Record shown = DefaultRecord;
    shown[12] = 77;
    Show(shown);
    EXPECT_EQ(Edit(5)->text(), QStringLiteral("77"));
}

TEST_F(MousePage, AnEditGivesTheLowEightBitsOfItsValue)
{
    struct Case {
        QString Text;
        std::uint8_t Byte;
    };
    // Only the low eight bits are kept: 999 gives 999 − 768 = 231, 300 gives 44, and 256 gives 0.
    // An empty text reads as 0. "12a", set past the input filter, reads as 12.
    const Case cases[] = {{"999", 231}, {"256", 0}, {"", 0}, {"300", 44}, {"255", 255}, {"007", 7}, {"12a", 12}};
    for (const Case& c : cases) {
        for (int id : EditIds)
            Edit(id)->setText(c.Text);
        const Record built = Built();
        for (std::size_t byte : {2u, 3u, 4u, 5u, 7u, 8u, 9u, 10u, 11u, 12u, 13u, 14u})
            EXPECT_EQ(built[byte], c.Byte) << c.Text.toStdString() << " in byte " << byte;
    }
}

TEST_F(MousePage, ARecordShownBuildsAgainWhateverThePageShowedBefore)
{
    struct Case {
        const char* Name;
        Record Shown;
        Record Built;
    };
    // Each case shows what Show followed by Built keeps. Byte 15 always comes back 0xFF, an
    // unknown function becomes 0xFF, and byte 6 keeps its low four bits: 0xF5 gives 0x05 and 0xFF
    // gives 0x0F.
    const Case cases[] = {
        {"every field its own value", SampleRecord, SampleRecord},
        {"byte 15 becomes 0xFF", {3, 0, 1, 2, 3, 4, 0, 5, 6, 7, 8, 9, 10, 11, 12, 0x00},
         {3, 0, 1, 2, 3, 4, 0, 5, 6, 7, 8, 9, 10, 11, 12, 0xFF}},
        {"an unknown function becomes 0xFF, ballistic bits 4 to 7 are dropped",
         {0x80, 0xFF, 9, 9, 9, 9, 0xF5, 9, 9, 9, 9, 9, 9, 9, 9, 0x12},
         {0xFF, 0xFF, 9, 9, 9, 9, 0x05, 9, 9, 9, 9, 9, 9, 9, 9, 0xFF}},
        {"all 0xFF", Filled(0xFF), {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x0F, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}},
        {"all 0x00", Filled(0x00), {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0xFF}},
    };
    // Three different starting states, so a field that Show failed to overwrite would show through
    // in at least one of them.
    const std::vector<std::function<void()>> before = {
        [this] { Page.SetDefaults(); },
        [this] { Show(Filled(0xFF)); },
        [this] { Show(Filled(0x00)); },
    };
    for (const Case& c : cases) {
        for (std::size_t b = 0; b < before.size(); ++b) {
            SCOPED_TRACE(testing::Message() << c.Name << ", before " << b);
            before[b]();
            Show(c.Shown);
            EXPECT_EQ(Built(), c.Built);
        }
    }
}

TEST_F(MousePage, ReadFromDeviceShowsTheKeyboardsSettings)
{
    // Byte 15 is 0x00 on the keyboard, but the record is built with 0xFF there.
    Keyboard.MouseSettings = {0x02, 0x5A, 10, 250, 5, 6, 0x09, 1, 2, 3, 4, 5, 6, 7, 8, 0x00};
    ASSERT_EQ(Device.OpenDevice(), 1);
    Device.LockCode = {0x11, 0x22, 0x33, 0x44, 0x55, 0x66, 0x77, 0x88};
    Page.SetDefaults();

    Page.ReadFromDevice();

    // The one expected request is all zero except 0x09 at position 1 and the eight lock-code bytes
    // at positions 5 to 12.
    ConfigReport request{};
    request[1] = 0x09;
    std::copy(Device.LockCode.begin(), Device.LockCode.end(), request.begin() + 5);
    ASSERT_EQ(Keyboard.Requests.size(), 1u);
    EXPECT_EQ(Keyboard.Requests[0], request);
    EXPECT_EQ(Built(), (Record{0x02, 0x5A, 10, 250, 5, 6, 0x09, 1, 2, 3, 4, 5, 6, 7, 8, 0xFF}));
    EXPECT_EQ(Edit(1012)->text(), QStringLiteral("250"));
    // Byte 0 of 2 selects "4 quadrant sensor".
    EXPECT_EQ(Page.FunctionList->currentText(), QStringLiteral("4 quadrant sensor"));
}

TEST_F(MousePage, BytesAShortReplyDoesNotDeliverRead0xFF)
{
    Keyboard.MouseSettings = {0x02, 0x5A, 10, 250, 5, 6, 0x09, 1, 2, 3, 4, 5, 6, 7, 8, 0x00};
    Keyboard.ShortReply = 10;  // positions 0 to 9: record bytes 0 to 4
    ASSERT_EQ(Device.OpenDevice(), 1);
    Page.SetDefaults();

    Page.ReadFromDevice();

    // Bytes 0 to 4 arrive from the keyboard, and every byte after them reads as 0xFF. Byte 5
    // therefore shows 255 instead of 6, byte 6 builds as 0x0F after its four-bit mask, and byte 15
    // is 0xFF.
    EXPECT_EQ(Built(), (Record{0x02, 0x5A, 10, 250, 5, 0xFF, 0x0F, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}));
}

// A failed request would otherwise show a record of 0xFF bytes that looks like the keyboard's.
TEST_F(MousePage, AFailedRequestLeavesThePageAsItWas)
{
    struct Case {
        const char* Name;
        std::function<void(KeyboardModel&)> Fault;
        bool Open;
        std::size_t Requests;
    };
    // Faults before or during the write leave no recorded request. A missing or late reply comes
    // after one request was sent.
    const Case cases[] = {
        {"keyboard not opened", [](KeyboardModel&) {}, false, 0},
        {"no write handle", [](KeyboardModel& k) { k.Interfaces[IF_CONFIG].RefusesOpen = true; }, true, 0},
        {"the write fails", [](KeyboardModel& k) { k.UnplugAfter = 0; }, true, 0},
        {"no reply", [](KeyboardModel& k) { k.NoReplyFrom = 0; }, true, 1},
        {"the reply comes too late", [](KeyboardModel& k) { k.LateReplyAt = 0; }, true, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        // Each case gets a new keyboard with its fault applied and the page re-pointed at it;
        // SampleRecord is shown first so any overwrite would be visible.
        StandInKeyboard stand(c.Fault, c.Open);
        Page.Device = &stand.Device;
        Show(SampleRecord);

        Page.ReadFromDevice();

        EXPECT_EQ(stand.Keyboard.Requests.size(), c.Requests);
        EXPECT_EQ(Built(), SampleRecord);
    }
}

TEST_F(MousePage, ApplyLanguageRelabelsTheListedControlsOnly)
{
    // These ids take their texts from the language table. The ballistic boxes keep fixed letters,
    // and the function list stays in English in both languages.
    const std::array relabelled = {1056, 1057, 1003, 1004, 1006, 1005, 1007, 1008, 1009,
                                   1010, 1058, 1059, 1060, 1061, 1062, 1064, 1027};
    const QStringList items = {"Trackball", "Joystick", "4 quadrant sensor", "Off", "4 quadrant sensor (SLOW)"};
    for (const QString& language : {LANGUAGE_ENGLISH, LANGUAGE_GERMAN}) {
        SCOPED_TRACE(language.toStdString());
        PageInFrame<CFormViewMouse> framed(language);
        CFormViewMouse* page = framed.Shown;
        for (int id : relabelled)
            EXPECT_EQ(FindControl(page, id)->property("text").toString(), LoadLanguageString(unsigned(id), language)) << id;
        for (auto [id, text] : {std::pair{1023, "X"}, {1024, "Y"}, {1025, "Z"}, {1026, "Z Slow mode"}})
            EXPECT_EQ(BindControl<QCheckBox>(page, id)->text(), QString::fromLatin1(text));
        QStringList shown;
        for (int i = 0; i < page->FunctionList->count(); ++i)
            shown << page->FunctionList->itemText(i);
        EXPECT_EQ(shown, items);
    }

    // Spelled out, where the template's texts differ from both tables.
    PageInFrame<CFormViewMouse> english(LANGUAGE_ENGLISH);
    CFormViewMouse* page = english.Shown;
    EXPECT_EQ(BindControl<QCheckBox>(page, 1006)->text(), QStringLiteral("Automatic centering"));
    EXPECT_EQ(BindControl<QPushButton>(page, 1027)->text(), QStringLiteral("Defaults"));
    Page.ApplyLanguage();  // no main frame: German
    EXPECT_EQ(Box(1006)->text(), QStringLiteral("Automatische Zentrierung"));
    EXPECT_EQ(FindControl(&Page, 1060)->property("text").toString(), QStringLiteral("Totzone X/Y"));
}

}  // namespace
