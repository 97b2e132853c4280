#include "device/linux_hid_platform.h"

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <system_error>
#include <vector>

namespace fs = std::filesystem;

namespace {

// sysfs attributes are small; a report descriptor is at most 4096 bytes.
constexpr std::size_t MAX_ATTRIBUTE_BYTES = 64 * 1024;

// Bounds the draining of input: hidraw keeps at most 64 reports per open file, so anything
// beyond a few hundred means a device that never stops sending.
constexpr int MAX_DISCARDED_REPORTS = 256;

// poll takes its time limit in milliseconds as an int: a longer wait is cut into waits of at most
// this long (about twelve days), each followed by another look at the deadline.
constexpr std::int64_t MAX_POLL_WAIT_MS = 1 << 30;

std::optional<std::string> ReadAttribute(const fs::path& path)
{
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return std::nullopt;
    std::string data;
    char chunk[4096];
    for (;;) {
        const ssize_t n = ::read(fd, chunk, sizeof chunk);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0) {
            ::close(fd);
            return std::nullopt;
        }
        if (n == 0 || data.size() + static_cast<std::size_t>(n) > MAX_ATTRIBUTE_BYTES)
            break;
        data.append(chunk, static_cast<std::size_t>(n));
    }
    ::close(fd);
    return data;
}

std::string StripNewline(std::string text)
{
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r'))
        text.pop_back();
    return text;
}

// A DEVNAME names a node below the device root ("hidraw3"); one that would lead out of it is
// not taken.
bool IsPlainNodeName(const std::string& name)
{
    if (name.empty() || name.front() == '/')
        return false;
    std::size_t start = 0;
    for (;;) {
        const std::size_t end = name.find('/', start);
        const std::string_view part(name.data() + start, (end == std::string::npos ? name.size() : end) - start);
        if (part.empty() || part == "." || part == "..")
            return false;
        if (end == std::string::npos)
            return true;
        start = end + 1;
    }
}

// The value of KEY=value in a uevent file.
std::optional<std::string> UeventValue(const std::string& uevent, std::string_view key)
{
    std::size_t pos = 0;
    while (pos < uevent.size()) {
        std::size_t end = uevent.find('\n', pos);
        if (end == std::string::npos)
            end = uevent.size();
        const std::string_view line(uevent.data() + pos, end - pos);
        if (line.size() > key.size() && line.substr(0, key.size()) == key && line[key.size()] == '=')
            return std::string(line.substr(key.size() + 1));
        pos = end + 1;
    }
    return std::nullopt;
}

std::optional<std::uint32_t> ParseHex(std::string_view text)
{
    if (text.empty() || text.size() > 8)
        return std::nullopt;
    std::uint32_t value = 0;
    for (char c : text) {
        int digit;
        if (c >= '0' && c <= '9')
            digit = c - '0';
        else if (c >= 'a' && c <= 'f')
            digit = c - 'a' + 10;
        else if (c >= 'A' && c <= 'F')
            digit = c - 'A' + 10;
        else
            return std::nullopt;
        value = value * 16 + static_cast<std::uint32_t>(digit);
    }
    return value;
}

// "0003:000007C0:00000181": bus, vendor, product.
bool ParseHidId(const std::string& id, std::uint16_t& vendor, std::uint16_t& product)
{
    const std::size_t first = id.find(':');
    const std::size_t second = first == std::string::npos ? first : id.find(':', first + 1);
    if (second == std::string::npos)
        return false;
    const auto bus = ParseHex(std::string_view(id).substr(0, first));
    const auto v = ParseHex(std::string_view(id).substr(first + 1, second - first - 1));
    const auto p = ParseHex(std::string_view(id).substr(second + 1));
    if (!bus || !v || !p || *v > 0xFFFF || *p > 0xFFFF)
        return false;
    vendor = static_cast<std::uint16_t>(*v);
    product = static_cast<std::uint16_t>(*p);
    return true;
}

// sysfs gives USB strings as UTF-8; a malformed sequence becomes U+FFFD.
std::u16string Utf8ToUtf16(std::string_view s)
{
    std::u16string out;
    std::size_t i = 0;
    while (i < s.size()) {
        const auto b = static_cast<unsigned char>(s[i]);
        std::size_t extra = 0;
        char32_t cp = 0;
        char32_t min = 0;
        if (b < 0x80) {
            cp = b;
        } else if ((b & 0xE0) == 0xC0) {
            extra = 1, cp = b & 0x1F, min = 0x80;
        } else if ((b & 0xF0) == 0xE0) {
            extra = 2, cp = b & 0x0F, min = 0x800;
        } else if ((b & 0xF8) == 0xF0) {
            extra = 3, cp = b & 0x07, min = 0x10000;
        } else {
            out.push_back(u'\uFFFD');
            ++i;
            continue;
        }
        std::size_t k = 1;
        for (; k <= extra && i + k < s.size(); ++k) {
            const auto c = static_cast<unsigned char>(s[i + k]);
            if ((c & 0xC0) != 0x80)
                break;
            cp = (cp << 6) | (c & 0x3F);
        }
        if (k <= extra || cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
            out.push_back(u'\uFFFD');
            i += k;
            continue;
        }
        i += k;
        if (cp >= 0x10000) {
            cp -= 0x10000;
            out.push_back(static_cast<char16_t>(0xD800 + (cp >> 10)));
            out.push_back(static_cast<char16_t>(0xDC00 + (cp & 0x3FF)));
        } else {
            out.push_back(static_cast<char16_t>(cp));
        }
    }
    return out;
}

// The HID device directory of a class entry, with its links resolved.
std::optional<fs::path> HidDeviceDir(const std::string& entry)
{
    std::error_code ec;
    const fs::path dir = fs::canonical(fs::path(entry) / "device", ec);
    if (ec)
        return std::nullopt;
    return dir;
}

// The nearest directory above `start` that holds `attribute`, not leaving `root`.
std::optional<fs::path> AncestorWith(const fs::path& start, const fs::path& root, const char* attribute)
{
    std::error_code ec;
    for (fs::path dir = start.parent_path(); dir != dir.root_path() && dir != root; dir = dir.parent_path()) {
        const auto [rootEnd, dirIt] = std::mismatch(root.begin(), root.end(), dir.begin(), dir.end());
        if (rootEnd != root.end())
            break;  // walked out of the tree
        if (fs::is_regular_file(dir / attribute, ec))
            return dir;
    }
    return std::nullopt;
}

// hidraw2 before hidraw10.
bool NaturalLess(const std::string& a, const std::string& b)
{
    return a.size() != b.size() ? a.size() < b.size() : a < b;
}

}  // namespace

LinuxHidPlatform::LinuxHidPlatform(std::string sysfsRoot, std::string devRoot)
    : SysfsRoot(std::move(sysfsRoot)), DevRoot(std::move(devRoot))
{
}

LinuxHidPlatform::~LinuxHidPlatform()
{
    for (const auto& [handle, info] : Handles)
        ::close(static_cast<int>(handle));
}

std::string LinuxHidPlatform::ClassDir() const
{
    return SysfsRoot + "/class/hidraw";
}

std::optional<std::string> LinuxHidPlatform::NodeOfEntry(const std::string& entry) const
{
    const auto uevent = ReadAttribute(fs::path(entry) / "uevent");
    if (!uevent)
        return std::nullopt;
    const auto name = UeventValue(*uevent, "DEVNAME");
    if (!name || !IsPlainNodeName(*name))
        return std::nullopt;
    return DevRoot + "/" + *name;
}

std::optional<std::vector<std::string>> LinuxHidPlatform::ListInterfaces()
{
    std::error_code ec;
    fs::directory_iterator it(ClassDir(), ec);
    if (ec)
        return std::nullopt;
    std::vector<std::string> names;
    for (; it != fs::directory_iterator(); it.increment(ec)) {
        if (ec)
            return std::nullopt;
        names.push_back(it->path().filename().string());
    }
    std::sort(names.begin(), names.end(), NaturalLess);

    std::map<std::string, std::string> entries;
    std::vector<std::string> paths;
    for (const std::string& name : names) {
        const std::string entry = ClassDir() + "/" + name;
        if (const auto node = NodeOfEntry(entry)) {
            paths.push_back(*node);
            entries[*node] = entry;
        }
    }
    const std::lock_guard guard(Lock);
    EntryOfNode = std::move(entries);
    return paths;
}

// The class entry of a node, from the last listing or, for a path never listed, by its DEVNAME.
std::string LinuxHidPlatform::FindEntry(const std::string& path)
{
    {
        const std::lock_guard guard(Lock);
        if (const auto it = EntryOfNode.find(path); it != EntryOfNode.end())
            return it->second;
    }
    std::error_code ec;
    for (fs::directory_iterator it(ClassDir(), ec); !ec && it != fs::directory_iterator(); it.increment(ec)) {
        const std::string entry = it->path().string();
        if (NodeOfEntry(entry) == path)
            return entry;
    }
    return {};
}

HidHandle LinuxHidPlatform::Open(const std::string& path, HidAccess access)
{
    // A refused read-write open is reported, not turned into a query-only handle here: the
    // caller asks again for queries only and knows which access it got. Reads never block;
    // Read waits with poll.
    const int fd0 = access == HidAccess::ReadWrite ? ::open(path.c_str(), O_RDWR | O_NONBLOCK | O_CLOEXEC)
                                                   : ::open(path.c_str(), O_PATH | O_CLOEXEC);
    if (fd0 < 0)
        return HID_HANDLE_INVALID;
    int fd = fd0;
    if (fd == 0) {
        // 0 is the null handle; the descriptor moves up.
        const int moved = ::fcntl(fd, F_DUPFD_CLOEXEC, 1);
        ::close(fd);
        if (moved < 0)
            return HID_HANDLE_INVALID;
        fd = moved;
    }

    OpenHandle info;
    info.Entry = FindEntry(path);
    if (!info.Entry.empty()) {
        if (const auto dir = HidDeviceDir(info.Entry)) {
            if (const auto bytes = ReadAttribute(*dir / "report_descriptor")) {
                info.Descriptor = ParseReportDescriptor(std::span(
                    reinterpret_cast<const std::uint8_t*>(bytes->data()), bytes->size()));
            }
        }
    }
    const std::lock_guard guard(Lock);
    Handles[fd] = std::move(info);
    return fd;
}

void LinuxHidPlatform::Close(HidHandle handle)
{
    {
        const std::lock_guard guard(Lock);
        if (Handles.erase(handle) == 0)
            return;  // not ours: a descriptor of someone else is left alone
    }
    ::close(static_cast<int>(handle));
}

std::optional<LinuxHidPlatform::OpenHandle> LinuxHidPlatform::HandleInfo(HidHandle handle)
{
    const std::lock_guard guard(Lock);
    const auto it = Handles.find(handle);
    if (it == Handles.end())
        return std::nullopt;
    return it->second;
}

std::optional<std::string> LinuxHidPlatform::EntryOf(HidHandle handle)
{
    const std::lock_guard guard(Lock);
    const auto it = Handles.find(handle);
    if (it == Handles.end() || it->second.Entry.empty())
        return std::nullopt;
    return it->second.Entry;
}

bool LinuxHidPlatform::GetAttributes(HidHandle handle, HidAttributes& attributes)
{
    const auto entry = EntryOf(handle);
    const auto dir = entry ? HidDeviceDir(*entry) : std::nullopt;
    if (!dir)
        return false;
    const auto uevent = ReadAttribute(*dir / "uevent");
    const auto id = uevent ? UeventValue(*uevent, "HID_ID") : std::nullopt;
    HidAttributes result;
    if (!id || !ParseHidId(*id, result.VendorId, result.ProductId))
        return false;
    // Only a USB device has a bcdDevice; a HID device on another bus keeps version 0.
    std::error_code ec;
    const fs::path root = fs::canonical(SysfsRoot, ec);
    if (!ec) {
        if (const auto usb = AncestorWith(*dir, root, "bcdDevice")) {
            const auto bcd = ReadAttribute(*usb / "bcdDevice");
            if (const auto value = bcd ? ParseHex(StripNewline(*bcd)) : std::nullopt; value && *value <= 0xFFFF)
                result.VersionNumber = static_cast<std::uint16_t>(*value);
        }
    }
    attributes = result;
    return true;
}

bool LinuxHidPlatform::GetProductString(HidHandle handle, std::u16string& text)
{
    const auto entry = EntryOf(handle);
    const auto dir = entry ? HidDeviceDir(*entry) : std::nullopt;
    if (!dir)
        return false;
    // The USB interface the HID device sits in; its `interface` file exists only when the
    // interface has a string.
    const fs::path usbInterface = dir->parent_path();
    std::error_code ec;
    if (!fs::is_regular_file(usbInterface / "bInterfaceNumber", ec))
        return false;
    const auto name = ReadAttribute(usbInterface / "interface");
    if (!name)
        return false;
    text = Utf8ToUtf16(StripNewline(*name));
    return true;
}

bool LinuxHidPlatform::GetCaps(HidHandle handle, HidCaps& caps)
{
    const auto info = HandleInfo(handle);
    if (!info || !info->Descriptor)
        return false;
    caps = info->Descriptor->Caps;
    return true;
}

bool LinuxHidPlatform::Write(HidHandle handle, const std::uint8_t* report, std::size_t length)
{
    if (!HandleInfo(handle) || report == nullptr || length == 0)
        return false;
    // hidraw takes the report-id byte as the first byte of the write, 0 for unnumbered reports.
    for (;;) {
        const ssize_t n = ::write(static_cast<int>(handle), report, length);
        if (n < 0 && errno == EINTR)
            continue;
        return n >= 0 && static_cast<std::size_t>(n) == length;
    }
}

HidReadResult LinuxHidPlatform::Read(HidHandle handle, std::uint8_t* buffer, std::size_t length,
                                     std::size_t& count, std::chrono::milliseconds timeout)
{
    using Clock = std::chrono::steady_clock;
    count = 0;
    const auto info = HandleInfo(handle);
    if (!info || buffer == nullptr)
        return HidReadResult::Failed;
    // Unnumbered reports come without their report-id byte: they go in after position 0.
    const std::size_t offset = info->Descriptor && info->Descriptor->NumberedReports ? 0 : 1;
    if (length <= offset)
        return HidReadResult::Failed;

    const int fd = static_cast<int>(handle);
    const auto deadline = Clock::now() + timeout;
    // The node is non-blocking: a report that is there already is taken without a wait; only
    // when none is there does the read wait for one, up to the deadline.
    bool readable = true;
    for (;;) {
        if (readable) {
            const ssize_t n = ::read(fd, buffer + offset, length - offset);
            if (n > 0) {
                if (offset == 1)
                    buffer[0] = 0;
                count = static_cast<std::size_t>(n) + offset;
                return HidReadResult::Ok;
            }
            if (n == 0)
                return HidReadResult::EndOfFile;
            if (errno == ENODEV || errno == EIO)
                return HidReadResult::EndOfFile;
            if (errno != EAGAIN && errno != EINTR)
                return HidReadResult::Failed;
            readable = false;  // nothing there (or another reader took it): wait on
        }
        const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - Clock::now());
        if (left.count() <= 0)
            return HidReadResult::Timeout;
        const int wait = static_cast<int>(std::min<std::int64_t>(left.count(), MAX_POLL_WAIT_MS));
        pollfd p{fd, POLLIN, 0};
        const int ready = ::poll(&p, 1, wait);
        if (ready < 0) {
            if (errno == EINTR)
                continue;
            return HidReadResult::Failed;
        }
        if (ready == 0)
            continue;
        if (p.revents & POLLNVAL)
            return HidReadResult::Failed;
        if (p.revents & POLLIN)
            readable = true;
        else if (p.revents & (POLLHUP | POLLERR))
            return HidReadResult::EndOfFile;
    }
}

void LinuxHidPlatform::DiscardInput(HidHandle handle)
{
    if (!HandleInfo(handle))
        return;
    // The node is non-blocking, so a read that finds nothing returns at once.
    const int fd = static_cast<int>(handle);
    std::uint8_t scratch[4096];
    for (int i = 0; i < MAX_DISCARDED_REPORTS; ++i) {
        const ssize_t n = ::read(fd, scratch, sizeof scratch);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return;
    }
}

HidPlatform& SystemHidPlatform()
{
    static LinuxHidPlatform platform("/sys", "/dev");
    return platform;
}
