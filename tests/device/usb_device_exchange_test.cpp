// The requests, the report reader and the exchanges on the configuration interface.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <map>
#include <set>
#include <thread>

#include "device/usb_device.h"
#include "tests/support/fake_hid_platform.h"
#include "tests/support/stand_in_keyboard.h"

namespace {

using Buffer = std::array<std::uint8_t, REPORT_BYTES>;

// Fixture: each test gets a fresh keyboard model, a fake HID platform that exposes it, and a
// device object bound to that platform. Tests that talk to the keyboard call Open first, and
// TearDown closes the device again.
class ExchangeTest : public ::testing::Test {
protected:
    KeyboardModel Keyboard;
    FakeHidPlatform Platform;
    CUsbDevice Device{Platform};

    void SetUp() override
    {
        // The keyboard's flash holds i % 251, and 251 does not divide the 32-byte block size, so
        // each block starts on a different value: block 1 starts at 32, and block 8 starts at 256
        // % 251 = 5. A block copied to the wrong offset therefore shows up as a mismatch.
        for (std::size_t i = 0; i < IMAGE_BYTES; ++i)
            Keyboard.Flash[i] = static_cast<std::uint8_t>(i % 251);
        // Registering the keyboard fills Platform.Interfaces, which is what OpenDevice looks in.
        // The test without a keyboard clears that list to make opening fail.
        Platform.AddKeyboard(Keyboard, "/k4m/");
    }

    // ASSERT_EQ inside a void helper returns only from this helper on failure. The calling test
    // then goes on with an unopened device.
    void Open() { ASSERT_EQ(Device.OpenDevice(), 1); }
    // Several tests call CloseDevice on a device that is not open: a failed open, or the first
    // pass of a case loop. TearDown relies on CloseDevice accepting that.
    void TearDown() override { Device.CloseDevice(); }

    // Copies n bytes starting at from, and the iterators are not range-checked, so from + n must
    // not exceed v.size(). For example, Bytes(Image, 32 * 3, 32) is block 3.
    static std::vector<std::uint8_t> Bytes(const std::vector<std::uint8_t>& v, std::size_t from, std::size_t n)
    {
        return {v.begin() + static_cast<std::ptrdiff_t>(from), v.begin() + static_cast<std::ptrdiff_t>(from + n)};
    }
};

// Each expected report is all zero except three things. Byte 1 holds the command. Byte 2 holds the
// block, but only for a read; the other commands send 0 even when asked for block 9. Every command
// except the info request carries the blank lock code from byte 5 on.
TEST_F(ExchangeTest, RequestsCarryCommandBlockAndLockCodeAndNothingElse)
{
    struct Case {
        std::uint8_t command, block, expectedBlock;
        bool lockCode;
    } cases[] = {
        {CMD_GET_INFO, 9, 0, false},
        {CMD_READ_BLOCK, 247, 247, true},
        {CMD_ERASE, 9, 0, true},
        {CMD_GET_LOCK_KEYS, 9, 0, true},
        {CMD_GET_MOUSE, 9, 0, true},
    };
    for (const auto& c : cases) {
        ConfigReport expected{};
        expected[1] = c.command;
        expected[2] = c.expectedBlock;
        if (c.lockCode)
            std::copy(BLANK_LOCK_CODE.begin(), BLANK_LOCK_CODE.end(), expected.begin() + 5);
        // Printing int(c.command) names the failing case by its number rather than as a raw
        // character.
        EXPECT_EQ(Device.MakeRequest(c.command, c.block), expected) << int(c.command);
    }
}

// A write request carries its block's 32 image bytes in bytes 13 to 44 and zeros after them. For
// block 3, those are image bytes 96 to 127.
TEST_F(ExchangeTest, AWriteBlockRequestCarriesItsBlockOfTheImage)
{
    // The i * 3 pattern differs from the keyboard's i % 251 flash pattern, so the request's data
    // can only have come from Device.Image.
    for (std::size_t i = 0; i < IMAGE_BYTES; ++i)
        Device.Image[i] = static_cast<std::uint8_t>(i * 3);
    // Covers the first block, one in the middle and the last, which also checks that the cast to
    // uint8_t keeps the last block's number.
    for (std::size_t block : {std::size_t{0}, std::size_t{3}, BLOCK_COUNT - 1}) {
        const ConfigReport request = Device.MakeRequest(CMD_WRITE_BLOCK, static_cast<std::uint8_t>(block));
        const std::vector<std::uint8_t> data(request.begin() + 13, request.begin() + 45);
        EXPECT_EQ(data, Bytes(Device.Image, 32 * block, 32)) << "block " << block;
        EXPECT_EQ(request[2], block);
        EXPECT_TRUE(std::all_of(request.begin() + 45, request.end(), [](std::uint8_t b) { return b == 0; }));
    }
}

// ReadImage sends one read request per block, from 0 upward, with exactly the bytes MakeRequest
// builds, and waits up to 1000 ms for each reply.
TEST_F(ExchangeTest, ReadImageReadsAllBlocksInOrder)
{
    Open();
    EXPECT_EQ(Device.ReadImage(), XFER_OK);
    EXPECT_EQ(Device.Image, Keyboard.Flash);
    ASSERT_EQ(Keyboard.Requests.size(), BLOCK_COUNT);
    for (std::size_t b = 0; b < BLOCK_COUNT; ++b)
        EXPECT_EQ(Keyboard.Requests[b], Device.MakeRequest(CMD_READ_BLOCK, static_cast<std::uint8_t>(b)));
    EXPECT_EQ(Platform.LastTimeout, std::chrono::milliseconds(1000));
    // The default layer still holds the new-object value 0xFFFF, because ReadImage fills only
    // Image and LoadLayersFromImage is a separate call.
    EXPECT_EQ(Device.Layers[LAYER_DEFAULT][0], 0xFFFF) << "the layers are loaded by the caller";
}

TEST_F(ExchangeTest, ReadImageWithoutKeyboardSendsNothing)
{
    // With no interface to find, OpenDevice returns 0. ReadImage then reports a send failure
    // without any request reaching the keyboard, and Image keeps its initial 0xFF bytes.
    Platform.Interfaces.clear();
    EXPECT_EQ(Device.OpenDevice(), 0);
    EXPECT_EQ(Device.ReadImage(), XFER_SEND_FAILED);
    EXPECT_TRUE(Keyboard.Requests.empty());
    EXPECT_EQ(Device.Image, std::vector<std::uint8_t>(IMAGE_BYTES, 0xFF));
}

TEST_F(ExchangeTest, ReadImageStopsAtTheFirstFailedBlock)
{
    struct Case {
        const char* what;
        // A value of -1 turns that failure off in the keyboard model. With noReplyFrom 100, blocks
        // 0 to 99 are answered and request 100 is sent but never answered, which gives 101
        // requests. With unplugAfter 50, 50 requests get through and the 51st cannot be sent.
        int noReplyFrom, unplugAfter;
        int result;
        std::size_t requests;
    } cases[] = {
        {"no reply from block 100 on", 100, -1, XFER_NO_REPLY, 101},
        {"unplugged after block 49", -1, 50, XFER_SEND_FAILED, 50},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case starts from a fresh connection and an empty request log. ClearImage resets
        // Image to 0xFF, so the test can see exactly which blocks were written.
        Device.CloseDevice();
        Keyboard.Requests.clear();
        Keyboard.NoReplyFrom = c.noReplyFrom;
        Keyboard.UnplugAfter = c.unplugAfter;
        Open();
        Device.ClearImage();
        EXPECT_EQ(Device.ReadImage(), c.result);
        EXPECT_EQ(Keyboard.Requests.size(), c.requests) << "nothing is repeated";
        // failed is the first block that was not copied: 100 or 50. Everything before 32 * failed
        // matches the flash and everything from there on stays 0xFF, so ReadImage neither retries
        // the failed block nor reads past it.
        const std::size_t failed = c.noReplyFrom >= 0 ? c.noReplyFrom : c.unplugAfter;
        EXPECT_EQ(Bytes(Device.Image, 0, 32 * failed), Bytes(Keyboard.Flash, 0, 32 * failed));
        EXPECT_EQ(Bytes(Device.Image, 32 * failed, IMAGE_BYTES - 32 * failed),
                  std::vector<std::uint8_t>(IMAGE_BYTES - 32 * failed, 0xFF));
    }
}

TEST_F(ExchangeTest, AShortReplyFillsTheRestOfTheBlockWithZero)
{
    // With 20-byte replies, only the first 15 data bytes of each block arrive. ReadImage
    // zero-fills the other 17 bytes rather than leaving 0xFF in them.
    Keyboard.ShortReply = 20;
    Open();
    EXPECT_EQ(Device.ReadImage(), XFER_OK);
    for (std::size_t b : {std::size_t{0}, std::size_t{200}}) {
        std::vector<std::uint8_t> expected = Bytes(Keyboard.Flash, 32 * b, 15);
        expected.resize(32, 0);
        EXPECT_EQ(Bytes(Device.Image, 32 * b, 32), expected) << "block " << b;
    }
}

TEST_F(ExchangeTest, ReadDeviceInfoTouchesOnlyTheDeliveredBytes)
{
    Open();
    Buffer buffer;
    buffer.fill(0xFF);
    // NoReplyFrom = 0 silences the keyboard from its very first request.
    Keyboard.NoReplyFrom = 0;
    EXPECT_EQ(Device.ReadDeviceInfo(buffer.data()), XFER_NO_REPLY);
    for (std::uint8_t byte : buffer)
        ASSERT_EQ(byte, 0xFF) << "a failed exchange leaves the caller's buffer";

    Keyboard.NoReplyFrom = -1;
    // Only 30 bytes are delivered, so buffer bytes 0 to 29 are written and bytes 30 onward keep
    // the 0xFF fill.
    Keyboard.ShortReply = 30;
    EXPECT_EQ(Device.ReadDeviceInfo(buffer.data()), XFER_OK);
    EXPECT_EQ(Keyboard.Requests.back(), ConfigReport{}) << "the info request is all zero";
    EXPECT_EQ(buffer[0], 0);
    EXPECT_EQ(buffer[INFO_CUSTOM_BYTES], Keyboard.CustomBytes[0]);
    EXPECT_EQ(buffer[INFO_ERASE_COUNT], 0);
    EXPECT_EQ(buffer[28], 0x12) << "the serial number's top byte";
    EXPECT_EQ(buffer[29], 0x00) << "the last byte delivered";
    for (std::size_t i = 30; i < REPORT_BYTES; ++i)
        EXPECT_EQ(buffer[i], 0xFF) << i;
}

// EraseDevice returns XFER_OK whenever the exchange itself worked, and the keyboard's verdict is
// in the reply: status 0 and reason 0 for success, status 1 plus a reason otherwise. Only a
// successful erase raises EraseCount, from 0 to 1.
TEST_F(ExchangeTest, EraseGivesTheKeyboardsAnswer)
{
    struct Case {
        const char* what;
        std::uint8_t refuse;
        bool locked;
        std::uint8_t status, reason;
    } cases[] = {
        {"done", 0, false, 0, 0},
        {"erase count could not be written", ERASE_ERROR_ERASE_COUNT, false, 1, ERASE_ERROR_ERASE_COUNT},
        {"locked", 0, true, 1, ERASE_ERROR_LOCKED},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case gets its own keyboard, platform and device from StandInKeyboard, separate from
        // the fixture's. The lambda sets up that keyboard.
        StandInKeyboard stand(
            [&](KeyboardModel& keyboard) {
                keyboard.Flash.assign(IMAGE_BYTES, 0x00);
                keyboard.RefuseErase = c.refuse;
                keyboard.Locked = c.locked;
            },
            false);
        KeyboardModel& keyboard = stand.Keyboard;
        CUsbDevice& device = stand.Device;
        ASSERT_EQ(device.OpenDevice(), 1);

        Buffer buffer;
        buffer.fill(0xFF);
        EXPECT_EQ(device.EraseDevice(buffer.data()), XFER_OK);
        EXPECT_EQ(buffer[ERASE_STATUS], c.status);
        EXPECT_EQ(buffer[ERASE_ERROR_CODE], c.reason);
        EXPECT_EQ(keyboard.Requests.back(), device.MakeRequest(CMD_ERASE));
        EXPECT_EQ(keyboard.EraseCount, c.status == 0 ? 1 : 0);
        device.CloseDevice();
    }
}

TEST_F(ExchangeTest, ALateReplyIsNotTakenForTheNextOne)
{
    Open();
    // The reply to exchange 0, the info request, comes too late. The first block read must drop it
    // rather than take it as block 0's data, so every block still matches the flash.
    Keyboard.LateReplyAt = 0;
    Buffer info;
    EXPECT_EQ(Device.ReadDeviceInfo(info.data()), XFER_NO_REPLY);
    EXPECT_EQ(Device.ReadImage(), XFER_OK);
    EXPECT_EQ(Device.Image, Keyboard.Flash);
}

// A keyboard that works off its requests in order: a reply that comes after its reader's limit
// holds back the replies behind it. Exchange i reads block i, so a reply shows whose it is.
struct OverdueCase {
    const char* Name;
    // Maps an exchange index to how long after its reader's limit the keyboard's reply arrives.
    std::map<int, std::chrono::milliseconds> Overdue;
    // -1 means the keyboard answers every request.
    int NoReplyFrom;
    bool ReopenAfterFirst;             // the keyboard closed and opened again after exchange 0
    std::vector<int> Results;          // of exchange 0, 1, ...
    std::chrono::milliseconds Waited;  // the reads waited, at most
    // The test itself held up this long after exchange 0, as on a busy machine: the keyboard's
    // time is the platform's, and this pause changes nothing.
    std::chrono::milliseconds BusyAfterFirst{0};
    std::set<int> NoReplyAt{};  // exchanges the keyboard never answers
};

TEST_F(ExchangeTest, AReplyThatComesAfterItsLimitIsTakenForNoExchange)
{
    using std::chrono::milliseconds;
    // Waited bounds the simulated clock. Take the two-in-a-row case, with a 1000 ms limit.
    // Exchange 0 fails at 1000 ms. Exchange 1 waits 50 ms for the owed reply, drops it, then waits
    // out its own limit and fails at 2050 ms. Exchange 2 waits 50 ms more for reply 1 and then
    // gets its own at once, for 2100 ms in total.
    const OverdueCase cases[] = {
        // The next exchange waits the 20 ms for it, drops it, and gets its own reply.
        {"20 ms after its limit", {{0, milliseconds(20)}}, -1, false, {XFER_NO_REPLY, XFER_OK, XFER_OK}, milliseconds(1020)},
        {"700 ms after its limit", {{0, milliseconds(700)}}, -1, false, {XFER_NO_REPLY, XFER_OK}, milliseconds(1700)},
        {"950 ms after its limit, the machine busy for 200 ms before the next request", {{0, milliseconds(950)}}, -1,
         false, {XFER_NO_REPLY, XFER_OK}, milliseconds(1950), milliseconds(200)},
        // The second request is answered only after the first reply: 50 ms after its own limit.
        {"two in a row, each 50 ms after its limit", {{0, milliseconds(50)}, {1, milliseconds(50)}}, -1, false,
         {XFER_NO_REPLY, XFER_NO_REPLY, XFER_OK}, milliseconds(2100)},
        // The next command's handles get it: it is dropped there.
        {"20 ms after its limit, the keyboard opened again in between", {{0, milliseconds(20)}}, -1, true,
         {XFER_NO_REPLY, XFER_OK}, milliseconds(1020)},
        // Every exchange after the first waits one more limit for the reply before it.
        {"a keyboard that stays silent", {}, 0, false, {XFER_NO_REPLY, XFER_NO_REPLY, XFER_NO_REPLY, XFER_NO_REPLY},
         milliseconds(7 * REPLY_TIMEOUT_MS)},
        // Exchange 1 waits out the reply that never comes, then misses its own: exchange 2 waits
        // for that one and drops it.
        {"no reply to exchange 0, the next reply 20 ms after its limit", {{1, milliseconds(20)}}, -1, false,
         {XFER_NO_REPLY, XFER_NO_REPLY, XFER_OK, XFER_OK}, milliseconds(3020), milliseconds(0), {0}},
        {"no reply to exchange 0, the next reply 500 ms after its limit", {{1, milliseconds(500)}}, -1, false,
         {XFER_NO_REPLY, XFER_NO_REPLY, XFER_OK}, milliseconds(3500), milliseconds(0), {0}},
        {"no reply to exchanges 0 and 1, the next reply 20 ms after its limit", {{2, milliseconds(20)}}, -1, false,
         {XFER_NO_REPLY, XFER_NO_REPLY, XFER_NO_REPLY, XFER_OK}, milliseconds(5020), milliseconds(0), {0, 1}},
    };
    for (const OverdueCase& c : cases) {
        SCOPED_TRACE(c.Name);
        StandInKeyboard stand([&](KeyboardModel& keyboard) {
            for (std::size_t i = 0; i < IMAGE_BYTES; ++i)
                keyboard.Flash[i] = static_cast<std::uint8_t>(i % 251);
            keyboard.OverdueReplies = c.Overdue;
            keyboard.NoReplyFrom = c.NoReplyFrom;
            keyboard.NoReplyAt = c.NoReplyAt;
        });
        CUsbDevice& device = stand.Device;
        for (std::size_t i = 0; i < c.Results.size(); ++i) {
            if (i == 1)
                std::this_thread::sleep_for(c.BusyAfterFirst);
            // Reopening gives the device new handles, and the overdue reply must still not be
            // taken as block 1's.
            if (i == 1 && c.ReopenAfterFirst) {
                device.CloseDevice();
                ASSERT_EQ(device.OpenDevice(), 1);
            }
            ConfigReport reply;
            std::uint8_t count = 0;
            EXPECT_EQ(device.Exchange(device.MakeRequest(CMD_READ_BLOCK, static_cast<std::uint8_t>(i)), reply, count),
                      c.Results[i])
                << "exchange " << i;
            // Only successful exchanges are checked for content. The block's BLOCK_BYTES are taken
            // from REPLY_DATA on and compared with block i.
            if (c.Results[i] == XFER_OK) {
                const std::vector<std::uint8_t> delivered(reply.begin(), reply.end());
                EXPECT_EQ(Bytes(delivered, REPLY_DATA, BLOCK_BYTES), stand.Keyboard.Block(i))
                    << "exchange " << i << " took another exchange's reply";
            }
        }
        // Exactly one request per exchange: waiting out or dropping a late reply must never resend
        // anything.
        EXPECT_EQ(stand.Keyboard.Requests.size(), c.Results.size()) << "a request was repeated";
        // Clock is the fake platform's simulated time, which only waits and Pass advance.
        EXPECT_LE(stand.Platform.Clock, c.Waited);
    }
}

// The owed reply came while the program did other work: it waits on the handle when the next
// exchange starts, which takes and drops it at once and waits for nothing more.
TEST_F(ExchangeTest, AnOwedReplyThatHasComeAlreadyIsDroppedWithoutAWait)
{
    using std::chrono::milliseconds;
    struct Case {
        const char* what;
        milliseconds overdue;  // the reply of exchange 0, after its limit
        milliseconds busy;     // between the two exchanges
    } cases[] = {
        {"come 20 ms after its limit, the next request 500 ms after the limit", milliseconds(20), milliseconds(500)},
        {"come 20 ms after its limit, the next request 980 ms after the limit", milliseconds(20), milliseconds(980)},
        {"come 900 ms after its limit, the next request 950 ms after the limit", milliseconds(900), milliseconds(950)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        StandInKeyboard stand([&](KeyboardModel& keyboard) {
            for (std::size_t i = 0; i < IMAGE_BYTES; ++i)
                keyboard.Flash[i] = static_cast<std::uint8_t>(i % 251);
            keyboard.OverdueReplies = {{0, c.overdue}};
        });
        CUsbDevice& device = stand.Device;
        ConfigReport reply;
        std::uint8_t count = 0;
        ASSERT_EQ(device.Exchange(device.MakeRequest(CMD_READ_BLOCK, 0), reply, count), XFER_NO_REPLY);
        // Pass moves the simulated clock past the owed reply's arrival. Exchange 0 ends at the
        // 1000 ms limit, so its reply is due at 1020 ms. After a 500 ms pass the clock is at 1500
        // ms, and likewise 20 ≤ 980 and 900 ≤ 950.
        stand.Platform.Pass(c.busy);
        const milliseconds start = stand.Platform.Clock;
        ASSERT_EQ(device.Exchange(device.MakeRequest(CMD_READ_BLOCK, 1), reply, count), XFER_OK);
        // No simulated time passes: the owed reply is dropped at once, and block 1's reply needs
        // no wait.
        EXPECT_EQ(stand.Platform.Clock - start, milliseconds(0)) << "the second exchange waited";
        const std::vector<std::uint8_t> delivered(reply.begin(), reply.end());
        EXPECT_EQ(Bytes(delivered, REPLY_DATA, BLOCK_BYTES), stand.Keyboard.Block(1)) << "block 0's reply was taken";
    }
}

// ReadReport rejects a bad handle, a null buffer or a null count before any platform read, leaving
// count as it was. A null buffer reports the same code as a bad handle.
TEST_F(ExchangeTest, ReadReportChecksItsArgumentsBeforeReading)
{
    Open();
    // The configuration interface's read handle, set by OpenDevice.
    const HidHandle read = Device.UsbInfo.Interfaces[IF_CONFIG].ReadHandle;
    Buffer buffer;
    std::uint8_t count = 77;
    struct Case {
        const char* what;
        HidHandle handle;
        std::uint8_t* buffer;
        std::uint8_t* count;
        std::uint32_t result;
    } cases[] = {
        {"invalid handle", HID_HANDLE_INVALID, buffer.data(), &count, HIDREAD_BAD_HANDLE},
        {"no buffer", read, nullptr, &count, HIDREAD_BAD_HANDLE},
        {"no count", read, buffer.data(), nullptr, HIDREAD_NO_LENGTH},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Device.ReadReport(c.handle, c.buffer, c.count), c.result) << c.what;
        EXPECT_EQ(count, 77) << c.what;
    }
    // Platform.Reads counts reads that reached the platform; zero proves the checks come first.
    EXPECT_EQ(Platform.Reads, 0);

    // With nothing requested, a valid read times out and sets count to 0. After the keyboard is
    // unplugged, a read gives HIDREAD_EOF and also zeroes count.
    EXPECT_EQ(Device.ReadReport(read, buffer.data(), &count), HIDREAD_TIMEOUT) << "nothing was asked";
    EXPECT_EQ(count, 0);
    Keyboard.UnplugAfter = 0;
    count = 77;
    EXPECT_EQ(Device.ReadReport(read, buffer.data(), &count), HIDREAD_EOF);
    EXPECT_EQ(count, 0);
}

}  // namespace
