/*
 * Implements the test HID platform over an in-memory list of interfaces that tests fill with
 * keyboards and other devices, while the code under test lists, opens, writes and reads them
 * through the HidPlatform calls. Each open handle maps to an OpenFile with its own input queue. A
 * write to a keyboard's configuration interface hands the request to the model, and its reply is
 * delivered at once, held in Sent until the platform clock reaches its arrival, or kept in
 * LateReplies until some read times out. Reads move Clock on instead of sleeping, and Pass moves
 * it between reads.
 */
#include "tests/support/fake_hid_platform.h"

#include <algorithm>

namespace {

// Every interface of a keyboard gets these same capabilities, with both report lengths taken from
// REPORT_BYTES.
constexpr HidCaps KEYBOARD_CAPS = {1, 0xFF00, REPORT_BYTES, REPORT_BYTES, 0};

}  // namespace

// Adds one interface per model interface, with path prefix plus index, so prefix "kb" gives kb0,
// kb1 and so on. The model must outlive the platform because its address is stored.
void FakeHidPlatform::AddKeyboard(KeyboardModel& model, const std::string& prefix)
{
    for (std::size_t i = 0; i < model.Interfaces.size(); ++i) {
        FakeInterface f;
        f.Path = prefix + std::to_string(i);
        f.Attributes = {model.VendorId, model.ProductId, model.VersionNumber};
        f.ProductString = model.Interfaces[i].ProductString;
        f.Caps = KEYBOARD_CAPS;
        f.RefusesReadWrite = model.Interfaces[i].RefusesReadWrite;
        f.RefusesOpen = model.Interfaces[i].RefusesOpen;
        // Owner is set on every interface, so once the model is unplugged they all refuse opens,
        // attributes, writes and empty reads.
        f.Owner = &model;
        // Only the configuration interface gets Model, so only writes there reach HandleRequest;
        // writes to the other interfaces succeed without a reply.
        if (f.ProductString == InterfaceProductStrings[IF_CONFIG])
            f.Model = &model;
        // Interfaces is a vector, so a later add may move its elements: pointers from Find and the
        // reference from AddOther last only until the next add.
        Interfaces.push_back(f);
    }
}

// Other devices get no Owner and no Model, so they never go unplugged and their writes succeed
// with no reply.
FakeInterface& FakeHidPlatform::AddOther(const std::string& path, std::uint16_t vendorId,
                                         std::uint16_t productId, const std::u16string& productString)
{
    FakeInterface f;
    f.Path = path;
    f.Attributes = {vendorId, productId, 0x0100};
    f.ProductString = productString;
    f.Caps = {6, 1, 9, 2, 0};
    Interfaces.push_back(f);
    return Interfaces.back();
}

// Returns the first interface with this exact path, or null when none has it.
FakeInterface* FakeHidPlatform::Find(const std::string& path)
{
    for (auto& f : Interfaces)
        if (f.Path == path)
            return &f;
    return nullptr;
}

// Files is a std::map, so the handles come back in ascending order.
std::vector<HidHandle> FakeHidPlatform::OpenHandles() const
{
    std::vector<HidHandle> handles;
    for (const auto& [handle, file] : Files)
        handles.push_back(handle);
    return handles;
}

FakeHidPlatform::OpenFile* FakeHidPlatform::FileOf(HidHandle handle)
{
    const auto it = Files.find(handle);
    return it == Files.end() ? nullptr : &it->second;
}

// With ListFails set, enumeration fails as a whole; otherwise paths come in the order of
// Interfaces.
std::optional<std::vector<std::string>> FakeHidPlatform::ListInterfaces()
{
    if (ListFails)
        return std::nullopt;
    std::vector<std::string> paths;
    for (const auto& f : Interfaces)
        paths.push_back(f.Path);
    return paths;
}

HidHandle FakeHidPlatform::Open(const std::string& path, HidAccess access)
{
    for (std::size_t i = 0; i < Interfaces.size(); ++i) {
        const FakeInterface& f = Interfaces[i];
        if (f.Path != path)
            continue;
        // An unknown path, a refusing interface or an unplugged keyboard all give
        // HID_HANDLE_INVALID; Opens is not counted for them.
        if (f.RefusesOpen || (f.Owner && f.Owner->Unplugged()))
            return HID_HANDLE_INVALID;
        // A read-only open still succeeds on an interface that refuses read-write.
        if (access == HidAccess::ReadWrite && f.RefusesReadWrite)
            return HID_HANDLE_INVALID;
        // Handles start at 100 and only grow, so a closed handle never comes to name a newer file.
        const HidHandle handle = NextHandle++;
        // The file keeps the interface's index, not a pointer, so adding interfaces later does not
        // break open files.
        Files[handle] = OpenFile{i, access, {}};
        ++Opens;
        return handle;
    }
    return HID_HANDLE_INVALID;
}

// Every call is recorded, even for an unknown or already closed handle; erasing drops any input
// still queued.
void FakeHidPlatform::Close(HidHandle handle)
{
    Closed.push_back(handle);
    Files.erase(handle);
}

bool FakeHidPlatform::GetAttributes(HidHandle handle, HidAttributes& attributes)
{
    const OpenFile* file = FileOf(handle);
    if (!file || Interfaces[file->Interface].AttributesFail)
        return false;
    // A keyboard that is gone has no attributes left to read, whatever is still open on it.
    if (const KeyboardModel* owner = Interfaces[file->Interface].Owner; owner && owner->Unplugged())
        return false;
    attributes = Interfaces[file->Interface].Attributes;
    return true;
}

// ProductStringCalls counts every call, the failing ones too.
bool FakeHidPlatform::GetProductString(HidHandle handle, std::u16string& text)
{
    ++ProductStringCalls;
    const OpenFile* file = FileOf(handle);
    if (!file || Interfaces[file->Interface].ProductStringFails)
        return false;
    text = Interfaces[file->Interface].ProductString;
    return true;
}

// Unlike GetAttributes, this still answers for an unplugged keyboard while the handle is open.
bool FakeHidPlatform::GetCaps(HidHandle handle, HidCaps& caps)
{
    const OpenFile* file = FileOf(handle);
    if (!file)
        return false;
    caps = Interfaces[file->Interface].Caps;
    return true;
}

// Like hidraw, every open file of an interface gets its own copy of an input report.
void FakeHidPlatform::Deliver(std::size_t interface, const std::vector<std::uint8_t>& report)
{
    // Read-only files get nothing, and a report for an interface with no read-write file open is
    // lost.
    for (auto& [handle, file] : Files)
        if (file.Interface == interface && file.Access == HidAccess::ReadWrite)
            file.Input.push_back(report);
}

bool FakeHidPlatform::Write(HidHandle handle, const std::uint8_t* report, std::size_t length)
{
    OpenFile* file = FileOf(handle);
    // Read-only handles and empty reports fail before the model sees anything.
    if (!file || file->Access != HidAccess::ReadWrite || length == 0)
        return false;
    const FakeInterface& f = Interfaces[file->Interface];
    if (f.Owner && f.Owner->Unplugged())
        return false;
    if (!f.Model)
        return true;
    if (auto reply = f.Model->HandleRequest(report, length)) {
        if (reply->Late) {
            LateReplies.emplace_back(file->Interface, reply->Bytes);
        } else {
            // In order: a reply never overtakes one that is still on its way.
            std::chrono::milliseconds arrival = Clock + reply->Delay;
            // Example: at Clock 0 a reply with Delay 50 sent after one arriving at 80 gets arrival
            // 80, not 50. This keeps Sent sorted by arrival, which DeliverArrived relies on.
            if (!Sent.empty())
                arrival = std::max(arrival, Sent.back().Arrival);
            // A reply with no delay and nothing ahead of it goes straight into the input queues,
            // so the next read finds it without moving the clock.
            if (arrival <= Clock)
                Deliver(file->Interface, reply->Bytes);
            else
                Sent.push_back({arrival, file->Interface, reply->Bytes});
        }
    }
    return true;
}

void FakeHidPlatform::DeliverArrived()
{
    // Sent is sorted by arrival, so stopping at the first reply still on its way misses none that
    // is due.
    while (!Sent.empty() && Sent.front().Arrival <= Clock) {
        Deliver(Sent.front().Interface, Sent.front().Report);
        Sent.pop_front();
    }
}

void FakeHidPlatform::Pass(std::chrono::milliseconds time)
{
    Clock += time;
    DeliverArrived();
}

HidReadResult FakeHidPlatform::Read(HidHandle handle, std::uint8_t* buffer, std::size_t length,
                                    std::size_t& count, std::chrono::milliseconds timeout)
{
    // Reads and LastTimeout record every call, including ones that fail at once.
    ++Reads;
    LastTimeout = timeout;
    // count stays zero on every result but Ok.
    count = 0;
    OpenFile* file = FileOf(handle);
    if (!file || file->Access != HidAccess::ReadWrite || length == 0)
        return HidReadResult::Failed;
    const FakeInterface& f = Interfaces[file->Interface];
    // Queued input is still read after an unplug; EndOfFile comes only once it is drained.
    if (file->Input.empty() && f.Owner && f.Owner->Unplugged())
        return HidReadResult::EndOfFile;
    if (file->Input.empty()) {
        // The wait ends when a reply on its way here arrives within it.
        const auto coming = std::find_if(Sent.begin(), Sent.end(), [&](const OnItsWay& sent) {
            return sent.Interface == file->Interface;
        });
        // Example: Clock 100, timeout 50: a reply arriving at 130 moves Clock to 130 and is
        // returned, while one arriving at 200 leaves Clock at 150 and the read times out.
        if (coming != Sent.end() && coming->Arrival <= Clock + timeout) {
            // Everything in Sent arrives after Clock, so the clock only moves forward here, and
            // Deliver puts the reply in this file's queue because the file is read-write.
            Clock = coming->Arrival;
            DeliverArrived();
        } else {
            Clock += timeout;
            DeliverArrived();
            // Whatever comes late arrives after this reader has given up.
            for (const auto& [interface, report] : LateReplies)
                Deliver(interface, report);
            LateReplies.clear();
            return HidReadResult::Timeout;
        }
    }
    // One report per read; bytes beyond the caller's buffer are dropped, not kept for the next
    // read.
    const std::vector<std::uint8_t> report = file->Input.front();
    file->Input.pop_front();
    count = std::min(length, report.size());
    std::copy_n(report.begin(), count, buffer);
    return HidReadResult::Ok;
}

// Only reports already queued on this handle go; replies in Sent or LateReplies still arrive
// later.
void FakeHidPlatform::DiscardInput(HidHandle handle)
{
    if (OpenFile* file = FileOf(handle))
        file->Input.clear();
}
