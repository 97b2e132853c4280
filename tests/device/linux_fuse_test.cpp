// The device object on LinuxHidPlatform against the keyboard stand-in served through FUSE: the
// real open, write, poll and read system calls on nodes that behave as hidraw nodes.

#include <dirent.h>
#include <fcntl.h>
#include <unistd.h>
#include <poll.h>

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <thread>

#include "device/linux_hid_platform.h"
#include "device/usb_device.h"
#include "tests/support/fuse_keyboard.h"
#include "tests/support/keyboard_model.h"
#include "tests/support/privilege.h"

namespace {

using Clock = std::chrono::steady_clock;
using std::chrono::milliseconds;

std::size_t OpenDescriptors()
{
    std::size_t n = 0;
    if (DIR* dir = ::opendir("/proc/self/fd")) {
        while (::readdir(dir))
            ++n;
        ::closedir(dir);
    }
    return n;
}

milliseconds Since(Clock::time_point start)
{
    return std::chrono::duration_cast<milliseconds>(Clock::now() - start);
}

// A keyboard whose flash differs in every block, so that a reply shows which block it carries.
void FillFlash(KeyboardModel& model)
{
    for (std::size_t i = 0; i < model.Flash.size(); ++i)
        model.Flash[i] = static_cast<std::uint8_t>(i / BLOCK_BYTES + 7 * (i % BLOCK_BYTES));
}

class LinuxOverFuse : public ::testing::Test {
protected:
    KeyboardModel Model;
    std::unique_ptr<FuseKeyboard> Keyboard;
    std::unique_ptr<LinuxHidPlatform> Platform;
    std::unique_ptr<CUsbDevice> Device;

    void SetUp() override { K4M_NEEDS(privilege::FuseMounts(), privilege::Fuse); }

    // Mounts the stand-in; the model's switches set before this are what the interfaces show.
    void Mount(std::vector<ForeignHidInterface> foreign = {})
    {
        FillFlash(Model);
        Keyboard = std::make_unique<FuseKeyboard>(Model, std::move(foreign));  // throws: the test fails
        Platform = std::make_unique<LinuxHidPlatform>(Keyboard->SysfsRoot(), Keyboard->DevRoot());
        Device = std::make_unique<CUsbDevice>(*Platform);
    }

    void TearDown() override
    {
        if (Device)
            Device->CloseDevice();
        Device.reset();
        Platform.reset();
        Keyboard.reset();
    }

    HidInterface& Config() { return Device->UsbInfo.Interfaces[IF_CONFIG]; }

    bool Readable(HidHandle handle, int timeoutMs)
    {
        pollfd p{static_cast<int>(handle), POLLIN, 0};
        return ::poll(&p, 1, timeoutMs) == 1 && (p.revents & POLLIN);
    }
};

// --- Discovery --------------------------------------------------------------------------------

TEST_F(LinuxOverFuse, FindsTheSixInterfacesByTheirInterfaceStringsAmongOthers)
{
    // Listed in another order than the records, behind the interfaces of two other devices.
    std::swap(Model.Interfaces[0], Model.Interfaces[5]);
    std::swap(Model.Interfaces[1], Model.Interfaces[2]);
    Mount({{0x046D, 0xC52B, "Receiver", true}, {0x1234, 0x0181, "", false}});
    const std::size_t descriptorsBefore = OpenDescriptors();

    ASSERT_EQ(Device->OpenDevice(), 1);
    EXPECT_EQ(Device->UsbInfo.VendorId, K4M_VENDOR_ID);
    EXPECT_EQ(Device->UsbInfo.ProductId, K4M_PRODUCT_ID);
    EXPECT_EQ(Device->UsbInfo.OpenedWithoutAccess, 0);
    for (std::size_t i = 0; i < KEYBOARD_INTERFACE_COUNT; ++i) {
        const HidInterface& record = Device->UsbInfo.Interfaces[i];
        EXPECT_EQ(record.ProductString, InterfaceProductStrings[i]) << "record " << i;
        EXPECT_TRUE(IsOpenHandle(record.ReadHandle)) << "record " << i;
        EXPECT_TRUE(IsOpenHandle(record.WriteHandle)) << "record " << i;
    }
    // The configuration interface's lengths, read from its report descriptor.
    EXPECT_EQ(Config().Caps, (HidCaps{1, 0xFF00, 65, 65, 0}));
    EXPECT_EQ(Device->UsbInfo.Interfaces[IF_KEYBOARD].Caps.InputReportByteLength, 9);

    HidAttributes attributes;
    ASSERT_TRUE(Platform->GetAttributes(Config().WriteHandle, attributes));
    EXPECT_EQ(attributes.VersionNumber, Model.VersionNumber);

    EXPECT_EQ(Device->ReadImage(), XFER_OK);
    EXPECT_EQ(Device->Image, Model.Flash);

    Device->CloseDevice();
    EXPECT_EQ(OpenDescriptors(), descriptorsBefore);
    EXPECT_TRUE(Keyboard->WaitForOpenFiles(0));
}

// The state the udev rule leaves: only the configuration interface may be read and written.
TEST_F(LinuxOverFuse, InterfacesWithoutAccessAreFoundForQueriesAndTheConfigInterfaceWorks)
{
    for (ModelInterface& m : Model.Interfaces)
        m.RefusesReadWrite = m.ProductString != InterfaceProductStrings[IF_CONFIG];
    // "VivErudadi FastIIC", query-only, is listed and filed last.
    Mount();

    ASSERT_EQ(Device->OpenDevice(), 1);
    EXPECT_EQ(Device->UsbInfo.OpenedWithoutAccess, 1);
    for (std::size_t i = 0; i < KEYBOARD_INTERFACE_COUNT; ++i) {
        const HidInterface& record = Device->UsbInfo.Interfaces[i];
        EXPECT_EQ(record.ProductString, InterfaceProductStrings[i]) << "record " << i;
        EXPECT_TRUE(IsOpenHandle(record.WriteHandle)) << "record " << i;
        if (i == IF_CONFIG || !IsOpenHandle(record.WriteHandle))
            continue;
        // Query-only: lengths and attributes are there, reports are not.
        EXPECT_NE(record.Caps.InputReportByteLength, 0) << "record " << i;
        const ConfigReport request{};
        EXPECT_FALSE(Platform->Write(record.WriteHandle, request.data(), request.size())) << "record " << i;
        std::uint8_t buffer[65];
        std::size_t count = 1;
        EXPECT_EQ(Platform->Read(record.ReadHandle, buffer, sizeof buffer, count, milliseconds(100)),
                  HidReadResult::Failed) << "record " << i;
    }
    // Only the configuration interface got real opens: its probe, write and read handles.
    EXPECT_TRUE(Keyboard->WaitForOpenFiles(2)) << Keyboard->OpenFiles();

    std::uint8_t info[65];
    std::fill(std::begin(info), std::end(info), 0xFF);
    ASSERT_EQ(Device->ReadDeviceInfo(info), XFER_OK);
    EXPECT_TRUE(std::equal(Model.CustomBytes.begin(), Model.CustomBytes.end(), info + INFO_CUSTOM_BYTES));
    EXPECT_EQ(Device->ReadImage(), XFER_OK);
    EXPECT_EQ(Device->Image, Model.Flash);
}

TEST_F(LinuxOverFuse, AnInterfaceThatCannotBeOpenedAtAllMeansNoKeyboard)
{
    Model.Interfaces[IF_MOUSE].RefusesOpen = true;
    Mount();
    EXPECT_EQ(Device->OpenDevice(), 0);
    Device->CloseDevice();
    EXPECT_TRUE(Keyboard->WaitForOpenFiles(0));
}

// --- Reports on the configuration interface ---------------------------------------------------

struct ReplyCase {
    const char* Name;
    std::size_t ShortReply;  // 0: full replies
    std::size_t Count;       // positions filled, the report-id byte included
};

void PrintTo(const ReplyCase& c, std::ostream* os)
{
    *os << c.Name;
}

class LinuxReplies : public LinuxOverFuse, public ::testing::WithParamInterface<ReplyCase> {};

// hidraw delivers the report without its id byte; the platform puts it at positions 1 to 64.
TEST_P(LinuxReplies, ReplyLandsAfterTheReportIdByteAndCountsIt)
{
    Model.ShortReply = GetParam().ShortReply;
    Mount();
    ASSERT_EQ(Device->OpenDevice(), 1);
    const ConfigReport request = Device->MakeRequest(CMD_READ_BLOCK, 3);
    ASSERT_TRUE(Platform->Write(Config().WriteHandle, request.data(), request.size()));
    {
        const auto lock = Keyboard->LockModel();
        ASSERT_EQ(Model.Requests.size(), 1u);
        EXPECT_EQ(Model.Requests[0], request);  // all 65 bytes went out, report id first
    }
    std::uint8_t buffer[65];
    std::fill(std::begin(buffer), std::end(buffer), 0xEE);
    std::size_t count = 0;
    ASSERT_EQ(Platform->Read(Config().ReadHandle, buffer, sizeof buffer, count, milliseconds(1000)),
              HidReadResult::Ok);
    EXPECT_EQ(count, GetParam().Count);
    EXPECT_EQ(buffer[0], 0);
    EXPECT_EQ(buffer[REPORT_COMMAND], CMD_READ_BLOCK);
    const auto block = Model.Block(3);
    for (std::size_t i = REPLY_DATA; i < std::min(count, REPLY_DATA + BLOCK_BYTES); ++i)
        EXPECT_EQ(buffer[i], block[i - REPLY_DATA]) << "position " << i;
    for (std::size_t i = count; i < sizeof buffer; ++i)
        EXPECT_EQ(buffer[i], 0xEE) << "position " << i << " was not delivered";
}

INSTANTIATE_TEST_SUITE_P(Lengths, LinuxReplies,
                         ::testing::Values(ReplyCase{"Full", 0, 65}, ReplyCase{"Short20", 20, 20}),
                         [](const auto& info) { return std::string(info.param.Name); });

TEST_F(LinuxOverFuse, ReadsNeedRoomBeyondTheReportIdByte)
{
    Mount();
    ASSERT_EQ(Device->OpenDevice(), 1);
    std::uint8_t buffer[65];
    for (std::size_t length : {0u, 1u}) {
        std::size_t count = 9;
        EXPECT_EQ(Platform->Read(Config().ReadHandle, buffer, length, count, milliseconds(10)),
                  HidReadResult::Failed);
        EXPECT_EQ(count, 0u);
    }
}

TEST_F(LinuxOverFuse, NoReplyEndsAfterTheTimeLimitWithNothingLeftPending)
{
    Model.NoReplyFrom = 0;
    Mount();
    ASSERT_EQ(Device->OpenDevice(), 1);
    ConfigReport reply;
    std::uint8_t count = 5;
    const auto start = Clock::now();
    EXPECT_EQ(Device->Exchange(Device->MakeRequest(CMD_GET_INFO), reply, count), XFER_NO_REPLY);
    const milliseconds waited = Since(start);
    EXPECT_GE(waited.count(), 900);
    EXPECT_LE(waited.count(), 2000);
    EXPECT_EQ(count, 0);
    EXPECT_EQ(Keyboard->WaitingReads(), 0u);
    EXPECT_FALSE(Readable(Config().ReadHandle, 0));

    // A time limit of 0 asks once and does not wait.
    std::uint8_t buffer[65];
    std::size_t got = 3;
    const auto again = Clock::now();
    EXPECT_EQ(Platform->Read(Config().ReadHandle, buffer, sizeof buffer, got, milliseconds(0)),
              HidReadResult::Timeout);
    EXPECT_LT(Since(again).count(), 200);
    EXPECT_EQ(got, 0u);
}

TEST_F(LinuxOverFuse, ALateReplyIsNotTakenForTheReplyOfTheNextExchange)
{
    Model.LateReplyAt = 0;
    Mount();
    ASSERT_EQ(Device->OpenDevice(), 1);
    ConfigReport reply;
    std::uint8_t count = 0;
    EXPECT_EQ(Device->Exchange(Device->MakeRequest(CMD_READ_BLOCK, 10), reply, count), XFER_NO_REPLY);
    // The reply of block 10 arrives after its reader has given up and waits on the read handle.
    ASSERT_TRUE(Readable(Config().ReadHandle, 1000));

    ASSERT_EQ(Device->Exchange(Device->MakeRequest(CMD_READ_BLOCK, 11), reply, count), XFER_OK);
    EXPECT_EQ(count, 65);
    const auto block = Model.Block(11);
    EXPECT_TRUE(std::equal(block.begin(), block.end(), reply.begin() + REPLY_DATA));
    EXPECT_FALSE(Readable(Config().ReadHandle, 0));
}

// The stand-in itself: a blocking read waits for the report, here one that comes late.
TEST_F(LinuxOverFuse, StandInBlockingReadWaitsForALateReport)
{
    Model.LateReplyAt = 0;
    Mount();
    const std::string node = Keyboard->KeyboardNodes()[IF_CONFIG];
    const int fd = ::open(node.c_str(), O_RDWR | O_CLOEXEC);
    ASSERT_GE(fd, 0);
    ConfigReport request{};
    request[REPORT_COMMAND] = CMD_GET_LOCK_KEYS;
    const auto start = Clock::now();
    ASSERT_EQ(::write(fd, request.data(), request.size()), 65);
    std::uint8_t report[64] = {};
    EXPECT_EQ(::read(fd, report, sizeof report), 64);
    const milliseconds waited = Since(start);
    EXPECT_GE(waited.count(), 1000);
    EXPECT_LE(waited.count(), 2500);
    EXPECT_EQ(report[REPORT_COMMAND - 1], CMD_GET_LOCK_KEYS);
    EXPECT_EQ(report[REPLY_DATA - 1], Model.LockKeys);
    ::close(fd);
}

// A keyboard that works off its requests in order: the reply of block 10 comes after its limit,
// and the reply of block 11 only after it. The request of block 11 waits for that reply and
// drops it first. 300 ms: late on a busy machine too, and well within the one more limit.
TEST_F(LinuxOverFuse, AReplyJustAfterItsLimitIsDroppedBeforeTheNextRequest)
{
    Model.OverdueReplies = {{0, milliseconds(300)}};
    Mount();
    ASSERT_EQ(Device->OpenDevice(), 1);
    ConfigReport reply;
    std::uint8_t count = 0;
    EXPECT_EQ(Device->Exchange(Device->MakeRequest(CMD_READ_BLOCK, 10), reply, count), XFER_NO_REPLY);
    ASSERT_EQ(Device->Exchange(Device->MakeRequest(CMD_READ_BLOCK, 11), reply, count), XFER_OK);
    EXPECT_EQ(count, 65);
    const auto block = Model.Block(11);
    EXPECT_TRUE(std::equal(block.begin(), block.end(), reply.begin() + REPLY_DATA)) << "block 10's reply was taken";
    EXPECT_FALSE(Readable(Config().ReadHandle, 200)) << "a reply is left over";
    EXPECT_EQ(Keyboard->WaitingReads(), 0u);
}

// The stand-in itself: a reply after its limit holds back the reply to the request behind it.
TEST_F(LinuxOverFuse, StandInAnswersItsRequestsInOrder)
{
    Model.OverdueReplies = {{0, milliseconds(300)}};
    Mount();
    const std::string node = Keyboard->KeyboardNodes()[IF_CONFIG];
    const int fd = ::open(node.c_str(), O_RDWR | O_CLOEXEC);
    ASSERT_GE(fd, 0);
    ConfigReport request{};
    const auto start = Clock::now();
    for (std::uint8_t command : {CMD_GET_LOCK_KEYS, CMD_GET_INFO}) {
        request[REPORT_COMMAND] = command;
        ASSERT_EQ(::write(fd, request.data(), request.size()), 65);
    }
    for (std::uint8_t command : {CMD_GET_LOCK_KEYS, CMD_GET_INFO}) {
        std::uint8_t report[64] = {};
        EXPECT_EQ(::read(fd, report, sizeof report), 64);
        EXPECT_EQ(report[REPORT_COMMAND - 1], command);
        EXPECT_GE(Since(start).count(), 1000) << int(command) << " came before the reply ahead of it";
    }
    EXPECT_LE(Since(start).count(), 2500);
    ::close(fd);
}

// A keyboard that stops answering costs the limit of each exchange, and each exchange after the
// first one more limit, waited for the reply missed before it.
TEST_F(LinuxOverFuse, AKeyboardThatStaysSilentCostsOneMoreLimitForEachExchangeAfterTheFirst)
{
    Model.NoReplyFrom = 0;
    Mount();
    ASSERT_EQ(Device->OpenDevice(), 1);
    const auto start = Clock::now();
    for (std::uint8_t block = 0; block < 4; ++block) {
        ConfigReport reply;
        std::uint8_t count = 0;
        EXPECT_EQ(Device->Exchange(Device->MakeRequest(CMD_READ_BLOCK, block), reply, count), XFER_NO_REPLY);
    }
    // 7 s; a wait of one more limit only once would make it 5 s.
    const milliseconds waited = Since(start);
    EXPECT_GE(waited.count(), 6900);
    EXPECT_LE(waited.count(), 7800);
    const auto lock = Keyboard->LockModel();
    EXPECT_EQ(Model.Requests.size(), 4u) << "a request was repeated";
}

// --- A download's settings exchanges, one of them never answered -----------------------------

struct SilentThenLateCase {
    const char* Name;
    int Silent;                   // the exchange that gets no reply: 248 pointing device, 249 device information
    milliseconds Overdue;         // the reply of the exchange after it comes this long after its limit
    bool MouseRead, InfoRead, LockKeysRead;
};

void PrintTo(const SilentThenLateCase& c, std::ostream* os)
{
    *os << c.Name;
}

class LinuxSilentThenLate : public LinuxOverFuse, public ::testing::WithParamInterface<SilentThenLateCase> {
protected:
    // The reply the keyboard gives to command when it answers in time.
    ConfigReport OwnReply(std::uint8_t command)
    {
        KeyboardModel answering;
        {
            const auto lock = Keyboard->LockModel();
            answering = Model;
        }
        answering.NoReplyAt.clear();
        answering.OverdueReplies.clear();
        const ConfigReport request = Device->MakeRequest(command);
        ConfigReport reply{};
        const auto bytes = answering.HandleRequest(request.data(), request.size())->Bytes;
        std::copy(bytes.begin(), bytes.end(), reply.begin());
        return reply;
    }

    // The buffer after one settings exchange: the keyboard's own reply, or as it was.
    void ExpectSettingsReply(std::uint8_t command, bool read, const char* what)
    {
        ConfigReport buffer;
        buffer.fill(0xEE);
        const ConfigReport before = buffer;
        EXPECT_EQ(Device->ExchangeInto(command, buffer.data()), read ? XFER_OK : XFER_NO_REPLY) << what;
        EXPECT_EQ(buffer, read ? OwnReply(command) : before) << what;
    }
};

// The exchanges of a download, then of the device information with the keyboard opened again.
// No exchange takes another one's reply: the exchange after the silent one waits out the reply
// that never comes and misses its own, and whoever comes next waits for that one and drops it.
// 300 ms and more: late on a busy machine too (the in-process tests take 20 ms).
TEST_P(LinuxSilentThenLate, NoExchangeTakesTheLateReplyAfterOneThatNeverCame)
{
    const SilentThenLateCase& c = GetParam();
    Model.NoReplyAt = {c.Silent};
    Model.OverdueReplies = {{c.Silent + 1, c.Overdue}};
    Model.EraseCount = 261;
    Mount();
    ASSERT_EQ(Device->OpenDevice(), 1);
    ASSERT_EQ(Device->ReadImage(), XFER_OK);
    EXPECT_EQ(Device->Image, Model.Flash);
    ExpectSettingsReply(CMD_GET_MOUSE, c.MouseRead, "pointing device");
    ExpectSettingsReply(CMD_GET_INFO, c.InfoRead, "device information");
    ExpectSettingsReply(CMD_GET_LOCK_KEYS, c.LockKeysRead, "lock keys");
    Device->CloseDevice();

    ASSERT_EQ(Device->OpenDevice(), 1);
    ExpectSettingsReply(CMD_GET_INFO, true, "device information after the download");
    EXPECT_FALSE(Readable(Config().ReadHandle, 0)) << "a reply is left over";
    const auto lock = Keyboard->LockModel();
    EXPECT_EQ(Model.Requests.size(), BLOCK_COUNT + 4) << "a request was repeated";
}

INSTANTIATE_TEST_SUITE_P(
    Download, LinuxSilentThenLate,
    ::testing::Values(SilentThenLateCase{"NoMouseReplyInfo300MsLate", 248, milliseconds(300), false, false, true},
                      SilentThenLateCase{"NoMouseReplyInfo500MsLate", 248, milliseconds(500), false, false, true},
                      SilentThenLateCase{"NoInfoReplyLockKeys300MsLate", 249, milliseconds(300), true, false, false},
                      SilentThenLateCase{"NoInfoReplyLockKeys500MsLate", 249, milliseconds(500), true, false, false}),
    [](const auto& info) { return std::string(info.param.Name); });

// --- The keyboard unplugged in the middle of a download ----------------------------------------

struct UnplugCase {
    const char* Name;
    int NoReplyFrom;
    int UnplugAfter;       // -1: unplugged from another thread while the reader waits
    int Result;
    std::size_t NewBlocks;  // blocks read before the failure
};

void PrintTo(const UnplugCase& c, std::ostream* os)
{
    *os << c.Name;
}

class LinuxUnplug : public LinuxOverFuse, public ::testing::WithParamInterface<UnplugCase> {};

TEST_P(LinuxUnplug, ReadImageFailsCleanlyAndKeepsTheRestOfTheImage)
{
    const UnplugCase& c = GetParam();
    Model.NoReplyFrom = c.NoReplyFrom;
    Model.UnplugAfter = c.UnplugAfter;
    Mount();
    ASSERT_EQ(Device->OpenDevice(), 1);
    std::fill(Device->Image.begin(), Device->Image.end(), 0xA5);

    std::thread unplugger;
    if (c.UnplugAfter < 0) {
        unplugger = std::thread([this] {
            std::this_thread::sleep_for(milliseconds(200));
            Keyboard->Unplug();
        });
    }
    const auto start = Clock::now();
    const int result = Device->ReadImage();
    const milliseconds took = Since(start);
    if (unplugger.joinable())
        unplugger.join();

    EXPECT_EQ(result, c.Result);
    // Gone is gone: nobody waits out the time limit for a keyboard that is not there.
    EXPECT_LT(took.count(), 900);
    for (std::size_t b = 0; b < BLOCK_COUNT; ++b) {
        const auto begin = Device->Image.begin() + static_cast<std::ptrdiff_t>(b * BLOCK_BYTES);
        const std::vector<std::uint8_t> got(begin, begin + BLOCK_BYTES);
        if (b < c.NewBlocks)
            EXPECT_EQ(got, Model.Block(b)) << "block " << b;
        else
            EXPECT_EQ(got, std::vector<std::uint8_t>(BLOCK_BYTES, 0xA5)) << "block " << b;
    }
    EXPECT_EQ(Keyboard->WaitingReads(), 0u);
}

INSTANTIATE_TEST_SUITE_P(
    Unplugged, LinuxUnplug,
    ::testing::Values(UnplugCase{"AfterReplyOfBlock99", -1, 100, XFER_SEND_FAILED, 100},
                      UnplugCase{"BeforeReplyOfBlock100", 100, 101, XFER_NO_REPLY, 100},
                      UnplugCase{"WhileWaitingForBlock0", 0, -1, XFER_NO_REPLY, 0}),
    [](const auto& info) { return std::string(info.param.Name); });

TEST_F(LinuxOverFuse, UnpluggedInterfacesFailWritesAndReadsAndCannotBeOpened)
{
    Mount();
    ASSERT_EQ(Device->OpenDevice(), 1);
    Keyboard->Unplug();
    const ConfigReport request = Device->MakeRequest(CMD_GET_INFO);
    EXPECT_FALSE(Platform->Write(Config().WriteHandle, request.data(), request.size()));
    std::uint8_t buffer[65];
    std::size_t count = 4;
    EXPECT_EQ(Platform->Read(Config().ReadHandle, buffer, sizeof buffer, count, milliseconds(1000)),
              HidReadResult::EndOfFile);
    EXPECT_EQ(count, 0u);
    Device->CloseDevice();
    EXPECT_EQ(Device->OpenDevice(), 0);
}

}  // namespace
