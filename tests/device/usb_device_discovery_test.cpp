// Finding the keyboard's six interfaces among the HID interfaces present, and closing them.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <random>

#include "device/usb_device.h"
#include "tests/support/fake_hid_platform.h"

namespace {

using ::testing::IsEmpty;
using ::testing::UnorderedElementsAreArray;

// Platform is declared before Device, so it exists when Device takes it in its constructor. Tests
// that need several platforms build local ones.
class DiscoveryTest : public ::testing::Test {
protected:
    KeyboardModel Keyboard;
    FakeHidPlatform Platform;
    CUsbDevice Device{Platform};

    // Gathers the open read and write handles of all records and skips invalid ones. A whole
    // keyboard gives 12, two per interface.
    std::vector<HidHandle> RecordHandles() const
    {
        std::vector<HidHandle> handles;
        for (std::size_t i = 0; i < KEYBOARD_INTERFACE_COUNT; ++i)
            for (HidHandle h : {Device.UsbInfo.Interfaces[i].ReadHandle, Device.UsbInfo.Interfaces[i].WriteHandle})
                if (IsOpenHandle(h))
                    handles.push_back(h);
        return handles;
    }

    // Record i must hold the interface named InterfaceProductStrings[i], so records are filed by
    // name, whatever order the interfaces were listed in.
    void ExpectRecordsByName()
    {
        for (std::size_t i = 0; i < KEYBOARD_INTERFACE_COUNT; ++i) {
            const HidInterface& record = Device.UsbInfo.Interfaces[i];
            EXPECT_EQ(record.ProductString, InterfaceProductStrings[i]) << "record " << i;
            EXPECT_TRUE(IsOpenHandle(record.ReadHandle)) << "record " << i;
            EXPECT_TRUE(IsOpenHandle(record.WriteHandle)) << "record " << i;
            EXPECT_EQ(record.Caps.OutputReportByteLength, REPORT_BYTES) << "record " << i;
        }
    }

    // Every handle still open is one the records hold, and CloseDevice leaves none open.
    void ExpectNoLeakAndCloseAll()
    {
        // Order-insensitive, so each handle the platform still has open must be one a record
        // holds, and the reverse.
        EXPECT_THAT(Platform.OpenHandles(), UnorderedElementsAreArray(RecordHandles()));
        EXPECT_EQ(Device.CloseDevice(), 0);
        EXPECT_THAT(Platform.OpenHandles(), IsEmpty());
    }
};

TEST_F(DiscoveryTest, OneKeyboardIsFoundWhateverTheListingOrder)
{
    // Decoys: a device from another vendor and one from the same vendor with another product,
    // which reuses the configuration interface's name.
    Platform.AddOther("/other/mouse", 0x046D, 0xC077, u"USB Optical Mouse");
    Platform.AddKeyboard(Keyboard, "/k4m/");
    Platform.AddOther("/other/pad", 0x07C0, 0x0999, u"ConfigInterface");  // same vendor, other product

    // A fixed seed keeps the orders repeatable. Order 0 is as added, 1 reversed, and 2 to 5 each
    // reshuffle the list left by the round before.
    std::mt19937 shuffle(4);
    for (int order = 0; order < 6; ++order) {
        SCOPED_TRACE(order);
        if (order == 1)
            std::reverse(Platform.Interfaces.begin(), Platform.Interfaces.end());
        else if (order > 1)
            std::shuffle(Platform.Interfaces.begin(), Platform.Interfaces.end(), shuffle);

        // OpenDevice returns the number of keyboards found.
        EXPECT_EQ(Device.OpenDevice(), 1);
        ExpectRecordsByName();
        EXPECT_EQ(Device.UsbInfo.VendorId, K4M_VENDOR_ID);
        EXPECT_EQ(Device.UsbInfo.ProductId, K4M_PRODUCT_ID);
        // 0 here because every interface opened for reading and writing.
        EXPECT_EQ(Device.UsbInfo.OpenedWithoutAccess, 0);
        EXPECT_EQ(std::u16string(Device.UsbInfo.InterfaceName.data()), u"ConfigInterface");
        // Closing at the end of each round means the next round's leak check sees only its own
        // handles.
        ExpectNoLeakAndCloseAll();
    }
}

TEST_F(DiscoveryTest, NoKeyboardLeavesTheRecordsWithoutHandles)
{
    Platform.AddKeyboard(Keyboard, "/k4m/");
    // A first discovery fills the records, so the second shows what a failed one resets and what
    // it keeps.
    ASSERT_EQ(Device.OpenDevice(), 1);
    Device.CloseDevice();

    Platform.Interfaces.clear();
    Platform.AddOther("/other/mouse", 0x046D, 0xC077, u"USB Optical Mouse");
    // Baseline, so only closes made by the failed discovery are counted.
    const std::size_t closedBefore = Platform.Closed.size();
    EXPECT_EQ(Device.OpenDevice(), 0);
    for (std::size_t i = 0; i < KEYBOARD_INTERFACE_COUNT; ++i) {
        EXPECT_EQ(Device.UsbInfo.Interfaces[i].ReadHandle, HID_HANDLE_INVALID);
        EXPECT_EQ(Device.UsbInfo.Interfaces[i].WriteHandle, HID_HANDLE_INVALID);
        EXPECT_EQ(Device.UsbInfo.Interfaces[i].ProductString, InterfaceProductStrings[i])
            << "a record keeps what an earlier discovery stored";
    }
    EXPECT_EQ(Device.UsbInfo.VendorId, 0);
    // The mouse was opened to probe it and closed. No record handle was closed, because
    // CloseDevice above had already closed them.
    EXPECT_EQ(Platform.Closed.size(), closedBefore + 1) << "only the other device's probe was closed";
    Device.CloseDevice();
    // After a failed discovery the records hold only invalid handles, so CloseDevice has nothing
    // to close.
    EXPECT_EQ(Platform.Closed.size(), closedBefore + 1) << "CloseDevice closes nothing";
}

TEST_F(DiscoveryTest, NoInterfaceListFindsNothing)
{
    Platform.AddKeyboard(Keyboard, "/k4m/");
    // When listing fails, OpenDevice opens no interface at all.
    Platform.ListFails = true;
    EXPECT_EQ(Device.OpenDevice(), 0);
    EXPECT_EQ(Device.UsbInfo.Interfaces[IF_CONFIG].WriteHandle, HID_HANDLE_INVALID);
    EXPECT_EQ(Platform.Opens, 0);
}

TEST_F(DiscoveryTest, FiveOfSixIsNoKeyboardAndCloseDeviceClosesTheTenHandles)
{
    // With GPIO refusing to open, five interfaces give ten handles. OpenDevice reports no
    // keyboard, yet the records keep those handles until CloseDevice.
    Keyboard.Interfaces[IF_GPIO].RefusesOpen = true;
    Platform.AddKeyboard(Keyboard, "/k4m/");
    EXPECT_EQ(Device.OpenDevice(), 0);
    EXPECT_EQ(RecordHandles().size(), 10u);
    EXPECT_EQ(Device.UsbInfo.Interfaces[IF_GPIO].ReadHandle, HID_HANDLE_INVALID);
    ExpectNoLeakAndCloseAll();
}

TEST_F(DiscoveryTest, TwoKeyboardsGiveTwoAndTheLastListedWins)
{
    // A separate model lets the test tell which keyboard received the request.
    KeyboardModel second;
    Platform.AddKeyboard(Keyboard, "/first/");
    Platform.AddKeyboard(second, "/second/");
    EXPECT_EQ(Device.OpenDevice(), 2);
    ExpectRecordsByName();

    // The exchanges go to the keyboard whose configuration interface came last.
    std::array<std::uint8_t, REPORT_BYTES> info;
    EXPECT_EQ(Device.ReadDeviceInfo(info.data()), XFER_OK);
    EXPECT_TRUE(Keyboard.Requests.empty());
    EXPECT_EQ(second.Requests.size(), 1u);

    // The first keyboard's handles were closed when the second's took their records.
    ExpectNoLeakAndCloseAll();
}

TEST_F(DiscoveryTest, InterfacesThatRefuseReadAndWriteAreOpenedForQueriesOnly)
{
    // Each case lists the interfaces that refuse read/write access and the expected
    // OpenedWithoutAccess. A refusing Keyboard interface listed first leaves it 0, while the
    // interface listed last sets it to 1.
    struct Case {
        const char* what;
        std::vector<std::size_t> refusing;
        std::uint8_t openedWithoutAccess;
    } cases[] = {
        {"the Keyboard interface, listed first", {IF_KEYBOARD}, 0},
        {"the interface listed last", {IF_FAST_IIC}, 1},
        {"all but the configuration interface, as the udev rule leaves them",
         {IF_KEYBOARD, IF_MEDIA_CONTROLS, IF_MOUSE, IF_GPIO, IF_FAST_IIC}, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        KeyboardModel keyboard;
        for (std::size_t i : c.refusing)
            keyboard.Interfaces[i].RefusesReadWrite = true;
        // A local platform and device per case, so nothing carries over between cases.
        FakeHidPlatform platform;
        platform.AddKeyboard(keyboard, "/k4m/");
        CUsbDevice device(platform);

        EXPECT_EQ(device.OpenDevice(), 1);
        EXPECT_EQ(device.UsbInfo.OpenedWithoutAccess, c.openedWithoutAccess);
        for (std::size_t i = 0; i < KEYBOARD_INTERFACE_COUNT; ++i) {
            EXPECT_EQ(device.UsbInfo.Interfaces[i].ProductString, InterfaceProductStrings[i]);
            // A refusing interface still gets a handle, opened for queries only.
            EXPECT_TRUE(IsOpenHandle(device.UsbInfo.Interfaces[i].WriteHandle));
        }
        std::array<std::uint8_t, REPORT_BYTES> info;
        // Exchanges still work while the configuration interface itself has read/write access.
        EXPECT_EQ(device.ReadDeviceInfo(info.data()), XFER_OK);
        device.CloseDevice();
        EXPECT_THAT(platform.OpenHandles(), IsEmpty());
    }
}

TEST_F(DiscoveryTest, AQueryOnlyConfigurationInterfaceCarriesNoReports)
{
    // Discovery still counts the keyboard, but the query-only configuration interface makes
    // sending fail, and no request reaches the model.
    Keyboard.Interfaces[IF_CONFIG].RefusesReadWrite = true;
    Platform.AddKeyboard(Keyboard, "/k4m/");
    EXPECT_EQ(Device.OpenDevice(), 1);
    std::array<std::uint8_t, REPORT_BYTES> info;
    EXPECT_EQ(Device.ReadDeviceInfo(info.data()), XFER_SEND_FAILED);
    EXPECT_TRUE(Keyboard.Requests.empty());
    Device.CloseDevice();
}

// An interface whose name is none of the six is not filed: it would otherwise take the place
// of the record filed before it, the configuration interface included.
TEST_F(DiscoveryTest, AnInterfaceWithAnUnknownNameIsPassedOver)
{
    Platform.AddKeyboard(Keyboard, "/k4m/");
    // A copy of the configuration interface's entry with a new path, an unknown name and no model.
    // It is inserted right after the configuration interface, where filing it would overwrite that
    // record.
    FakeInterface strange = Platform.Interfaces[IF_CONFIG];
    strange.Path = "/k4m/strange";
    strange.ProductString = u"Debug";
    strange.Model = nullptr;
    Platform.Interfaces.insert(Platform.Interfaces.begin() + IF_CONFIG + 1, strange);

    EXPECT_EQ(Device.OpenDevice(), 1);
    ExpectRecordsByName();
    std::array<std::uint8_t, REPORT_BYTES> info;
    EXPECT_EQ(Device.ReadDeviceInfo(info.data()), XFER_OK);
    ExpectNoLeakAndCloseAll();
}

TEST_F(DiscoveryTest, GetProductStringAsksNothingWithoutAnOpenHandle)
{
    // Neither the null nor the invalid handle may reach the platform; ProductStringCalls stays 0.
    for (HidHandle handle : {HID_HANDLE_NULL, HID_HANDLE_INVALID})
        EXPECT_EQ(Device.GetProductString(handle), u"");
    EXPECT_EQ(Platform.ProductStringCalls, 0);

    Platform.AddKeyboard(Keyboard, "/k4m/");
    // Opens the entry listed at index 3 for queries only, then makes its product-string query
    // fail, which GetProductString turns into an empty string.
    const HidHandle handle = Platform.Open("/k4m/3", HidAccess::QueryOnly);
    EXPECT_EQ(Device.GetProductString(handle), u"VivErudadi Mouse");
    Platform.Interfaces[3].ProductStringFails = true;
    EXPECT_EQ(Device.GetProductString(handle), u"");
    Platform.Close(handle);
}

TEST_F(DiscoveryTest, ASecondDiscoveryWithoutCloseLeaksNothing)
{
    Platform.AddKeyboard(Keyboard, "/k4m/");
    ASSERT_EQ(Device.OpenDevice(), 1);
    // A second discovery without CloseDevice must release the first one's handles; the leak check
    // sees only the current records' handles open.
    ASSERT_EQ(Device.OpenDevice(), 1);
    ExpectNoLeakAndCloseAll();
}

TEST_F(DiscoveryTest, CloseDeviceTwiceClosesEachHandleOnce)
{
    Platform.AddKeyboard(Keyboard, "/k4m/");
    ASSERT_EQ(Device.OpenDevice(), 1);
    const auto opened = RecordHandles();
    const std::size_t closedBefore = Platform.Closed.size();
    Device.CloseDevice();
    Device.CloseDevice();
    // Only closes made after the baseline are compared, so a handle closed twice would show as an
    // extra entry.
    const std::vector<HidHandle> closed(Platform.Closed.begin() + static_cast<std::ptrdiff_t>(closedBefore),
                                        Platform.Closed.end());
    EXPECT_THAT(closed, UnorderedElementsAreArray(opened));
}

TEST_F(DiscoveryTest, AnOpenedDeviceClosesWhatItsDiscoveryOpenedWhenItGoes)
{
    Platform.AddKeyboard(Keyboard, "/k4m/");
    // The second round erases the entry at IF_GPIO, so discovery finds ten handles and no
    // keyboard. The guard must still close them.
    for (bool whole : {true, false}) {
        SCOPED_TRACE(whole ? "a whole keyboard" : "five interfaces of six");
        if (!whole)
            Platform.Interfaces.erase(Platform.Interfaces.begin() + IF_GPIO);
        {
            // Discovery runs in the constructor and the close runs when this scope ends.
            const OpenedDevice keyboard(Device);
            EXPECT_EQ(keyboard.Found(), whole);
            EXPECT_THAT(Platform.OpenHandles(), UnorderedElementsAreArray(RecordHandles()));
            EXPECT_EQ(Platform.OpenHandles().size(), whole ? 12u : 10u);
        }
        EXPECT_THAT(Platform.OpenHandles(), IsEmpty());
    }
}

TEST_F(DiscoveryTest, AnOpenedDeviceClosedEarlyLeavesTheNextOpeningAlone)
{
    // As the device-information command does: its check closes before its dialog opens the
    // keyboard anew, and the check's end must not close what the dialog opened.
    Platform.AddKeyboard(Keyboard, "/k4m/");
    {
        OpenedDevice check(Device);
        ASSERT_TRUE(check.Found());
        // Closing early makes the guard's destructor leave alone the opening made by the next
        // line.
        check.Close();
        EXPECT_THAT(Platform.OpenHandles(), IsEmpty());
        ASSERT_EQ(Device.OpenDevice(), 1);
    }
    // Twelve handles remain after the guard's destructor, so it closed nothing of the later
    // opening. The final check then closes them.
    EXPECT_EQ(Platform.OpenHandles().size(), 12u) << "closed an opening that was not its own";
    ExpectNoLeakAndCloseAll();
}

}  // namespace
