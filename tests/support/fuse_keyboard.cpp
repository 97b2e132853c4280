// Serves a KeyboardModel, and any foreign HID devices, as hidraw-like device nodes through a
// low-level FUSE session mounted on a temporary folder, with a SysfsTree describing them. The
// constructor makes one Node per interface, foreign ones first, mounts, and starts two threads:
// RunLoop feeds kernel requests to the On handlers, and RunLateReplies delivers replies once they
// are due. A write to the configuration node goes to the model, and its reply, without the
// report-id byte, is delivered at once or queued by due time. Deliver answers a blocked read
// directly or queues the report and wakes a poller. Mutex guards the model and all per-file state
// shared by both threads and the test-side calls.
#define FUSE_USE_VERSION 34
#include "tests/support/fuse_keyboard.h"

#include "tests/support/utf8.h"

#include <fuse_lowlevel.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <condition_variable>
#include <cstring>
#include <deque>
#include <map>
#include <stdexcept>
#include <thread>

namespace fs = std::filesystem;

namespace {

// hidraw keeps this many reports per open file and drops newer ones when full.
constexpr std::size_t INPUT_QUEUE_REPORTS = 64;
// Inode 1 is the root folder, so node i gets inode 2 + i.
constexpr fuse_ino_t FIRST_NODE_INODE = 2;

}  // namespace

// Holds the mount, the node list and all open-file state behind FuseKeyboard; its static handlers
// reach it through the session's user data.
struct FuseKeyboard::Impl {
    struct Node {
        std::string Name;
        int ModelInterface = -1;  // index into the model's interfaces; -1 for a foreign one
        bool Config = false;      // carries the configuration protocol
    };
    // One per open of a node, keyed by the id given to the kernel as fh.
    struct OpenFile {
        std::size_t NodeIndex = 0;
        bool Readable = false;
        std::deque<std::vector<std::uint8_t>> Input;
        // The kernel's handle of a poller still waiting for input; it is destroyed once notified
        // or replaced.
        fuse_pollhandle* Poll = nullptr;
        // Blocked reads in arrival order with their buffer sizes; each one is answered exactly
        // once, by Deliver, OnInterrupt, WakeAll or the destructor.
        std::vector<std::pair<fuse_req_t, std::size_t>> WaitingReads;
    };
    // A reply waiting in LateReplies until Due, bound for every readable file of one node.
    struct LateReply {
        std::chrono::steady_clock::time_point Due;
        std::size_t NodeIndex;
        std::vector<std::uint8_t> Report;
    };

    KeyboardModel& Model;
    SysfsTree Sysfs;
    fs::path MountDir;
    std::vector<Node> Nodes;
    std::vector<std::string> KeyboardNodePaths;

    std::mutex Mutex;  // guards the model and everything below
    std::map<std::uint64_t, OpenFile> Files;
    // Open-file ids start at 1 and are never reused.
    std::uint64_t NextFile = 1;
    std::deque<LateReply> LateReplies;
    // How long each write stalls before it is answered; twice this is also added to a reply's due
    // time.
    std::chrono::microseconds ReportTime{0};
    // When the last reply that keeps the order is due: the ones behind it wait for it.
    std::chrono::steady_clock::time_point HeldUntil;
    // Makes CheckGone wake the waiters only once.
    bool GoneNotified = false;
    bool Stopping = false;
    // Wakes RunLateReplies when a reply is queued or the server stops.
    std::condition_variable LateChanged;
    // Notified only by OnRelease, for WaitForOpenFiles.
    std::condition_variable FilesChanged;

    fuse_session* Session = nullptr;
    // An eventfd whose write makes RunLoop leave its poll.
    int StopEvent = -1;
    std::thread Loop;
    std::thread LateThread;

    Impl(KeyboardModel& model, const std::vector<ForeignHidInterface>& foreign);
    ~Impl();

    // Foreign nodes never go away; every keyboard node goes with the model.
    bool Gone(const Node& node) const { return node.ModelInterface >= 0 && Model.Unplugged(); }
    const Node* NodeOf(fuse_ino_t ino) const
    {
        // Root and inodes past the last node give null; the first test keeps the unsigned
        // subtraction from wrapping.
        if (ino < FIRST_NODE_INODE || ino - FIRST_NODE_INODE >= Nodes.size())
            return nullptr;
        return &Nodes[ino - FIRST_NODE_INODE];
    }

    // Called with Mutex held.
    void Deliver(std::size_t nodeIndex, const std::vector<std::uint8_t>& report);
    void WakeAll(std::size_t nodeIndex);
    void CheckGone();
    void RunLoop();
    void RunLateReplies();

    // The user data is the Impl passed to fuse_session_new in the constructor.
    static Impl& Of(fuse_req_t req) { return *static_cast<Impl*>(fuse_req_userdata(req)); }
    static void FillAttr(fuse_ino_t ino, struct stat& st);

    static void OnLookup(fuse_req_t req, fuse_ino_t parent, const char* name);
    static void OnGetattr(fuse_req_t req, fuse_ino_t ino, fuse_file_info* fi);
    static void OnReaddir(fuse_req_t req, fuse_ino_t ino, size_t size, off_t off, fuse_file_info* fi);
    static void OnOpen(fuse_req_t req, fuse_ino_t ino, fuse_file_info* fi);
    static void OnRelease(fuse_req_t req, fuse_ino_t ino, fuse_file_info* fi);
    static void OnRead(fuse_req_t req, fuse_ino_t ino, size_t size, off_t off, fuse_file_info* fi);
    static void OnWrite(fuse_req_t req, fuse_ino_t ino, const char* buf, size_t size, off_t off,
                        fuse_file_info* fi);
    static void OnPoll(fuse_req_t req, fuse_ino_t ino, fuse_file_info* fi, fuse_pollhandle* ph);
    static void OnInterrupt(fuse_req_t req, void* data);
};

FuseKeyboard::Impl::Impl(KeyboardModel& model, const std::vector<ForeignHidInterface>& foreign)
    : Model(model), MountDir(MakeTempDir("k4m-dev-"))
{
    // Foreign devices are added first, so their nodes take the lowest indices and inodes.
    for (const ForeignHidInterface& f : foreign) {
        SysfsHidDevice device;
        device.VendorId = f.VendorId;
        device.ProductId = f.ProductId;
        device.HidName = "Other Receiver";
        device.Usb = f.Usb;
        device.Interfaces.push_back({f.InterfaceString, BootKeyboardReportDescriptor()});
        for (const std::string& name : Sysfs.Add(device))
            Nodes.push_back({name, -1, false});
    }

    SysfsHidDevice keyboard;
    keyboard.VendorId = model.VendorId;
    keyboard.ProductId = model.ProductId;
    keyboard.VersionNumber = model.VersionNumber;
    keyboard.HidName = "K4M Keyboard";
    keyboard.Manufacturer = "K4M";
    keyboard.Product = "K4M Keyboard";
    for (const ModelInterface& m : model.Interfaces) {
        // Only the interface with the keyboard product string gets a boot keyboard descriptor;
        // every other one gets the vendor descriptor.
        const bool keys = m.ProductString == InterfaceProductStrings[IF_KEYBOARD];
        keyboard.Interfaces.push_back(
            {Utf8(m.ProductString), keys ? BootKeyboardReportDescriptor() : VendorReportDescriptor()});
    }
    const auto names = Sysfs.Add(keyboard);
    // names[i] pairs with model.Interfaces[i], which gives the node its model index and marks the
    // configuration node.
    for (std::size_t i = 0; i < names.size(); ++i) {
        Nodes.push_back({names[i], static_cast<int>(i),
                         model.Interfaces[i].ProductString == InterfaceProductStrings[IF_CONFIG]});
        // Only the keyboard's nodes are listed here, as full paths under the mount.
        KeyboardNodePaths.push_back((MountDir / names[i]).string());
    }

    fuse_lowlevel_ops ops{};
    ops.lookup = OnLookup;
    ops.getattr = OnGetattr;
    ops.readdir = OnReaddir;
    ops.open = OnOpen;
    ops.release = OnRelease;
    ops.read = OnRead;
    ops.write = OnWrite;
    ops.poll = OnPoll;

    const char* argv[] = {"k4m-fuse-keyboard", "-o", "fsname=k4m-keyboard,subtype=k4m"};
    fuse_args args = FUSE_ARGS_INIT(3, const_cast<char**>(argv));
    // this becomes the user data that Of reads back in every handler.
    Session = fuse_session_new(&args, &ops, sizeof ops, this);
    fuse_opt_free_args(&args);
    // A throwing constructor runs no destructor, so the temporary folder is removed here before
    // throwing.
    if (!Session) {
        fs::remove(MountDir);
        throw std::runtime_error("fuse_session_new failed");
    }
    if (fuse_session_mount(Session, MountDir.c_str()) != 0) {
        fuse_session_destroy(Session);
        fs::remove(MountDir);
        throw std::runtime_error("cannot mount the FUSE keyboard at " + MountDir.string()
                                 + " (is /dev/fuse there and usable?)");
    }
    // The eventfd and then both threads come last, once everything they read is ready.
    StopEvent = ::eventfd(0, EFD_CLOEXEC);
    Loop = std::thread([this] { RunLoop(); });
    LateThread = std::thread([this] { RunLateReplies(); });
}

// Stops the late-reply thread first, so nothing delivers while the loop is shut down, then stops
// the loop and answers what is left before unmounting.
FuseKeyboard::Impl::~Impl()
{
    {
        const std::lock_guard guard(Mutex);
        Stopping = true;
    }
    LateChanged.notify_all();
    LateThread.join();
    const std::uint64_t one = 1;
    // Adding 1 makes the eventfd readable, which ends RunLoop's poll.
    [[maybe_unused]] const ssize_t n = ::write(StopEvent, &one, sizeof one);
    Loop.join();
    {
        // Whoever still waits gets an error rather than a request nobody answers.
        const std::lock_guard guard(Mutex);
        for (auto& [id, file] : Files) {
            for (const auto& [req, size] : file.WaitingReads)
                fuse_reply_err(req, EIO);
            file.WaitingReads.clear();
            if (file.Poll)
                fuse_pollhandle_destroy(file.Poll);
            file.Poll = nullptr;
        }
    }
    fuse_session_unmount(Session);
    fuse_session_destroy(Session);
    ::close(StopEvent);
    std::error_code ec;
    fs::remove(MountDir, ec);
}

// Waits on both the FUSE device and the stop event, reusing one receive buffer across requests and
// freeing it at the end.
void FuseKeyboard::Impl::RunLoop()
{
    fuse_buf buf{};
    const int fd = fuse_session_fd(Session);
    while (!fuse_session_exited(Session)) {
        pollfd p[2] = {{fd, POLLIN, 0}, {StopEvent, POLLIN, 0}};
        if (::poll(p, 2, -1) < 0) {
            if (errno == EINTR)
                continue;
            break;
        }
        // A stop wins even when a kernel request is also ready.
        if (p[1].revents)
            break;
        if (!(p[0].revents & POLLIN))
            break;
        const int res = fuse_session_receive_buf(Session, &buf);
        if (res == -EINTR || res == -EAGAIN)
            continue;
        // Zero or any other error, as when the mount goes away, ends the loop.
        if (res <= 0)
            break;
        fuse_session_process_buf(Session, &buf);
    }
    std::free(buf.mem);
}

// Sleeps until the earliest reply is due, as LateReplies is sorted by Due; a wake before then
// loops back and checks again.
void FuseKeyboard::Impl::RunLateReplies()
{
    std::unique_lock lock(Mutex);
    while (!Stopping) {
        if (LateReplies.empty()) {
            LateChanged.wait(lock);
            continue;
        }
        const auto due = LateReplies.front().Due;
        if (std::chrono::steady_clock::now() < due) {
            LateChanged.wait_until(lock, due);
            continue;
        }
        const LateReply late = LateReplies.front();
        LateReplies.pop_front();
        // Replies to a keyboard that has gone are dropped.
        if (!Gone(Nodes[late.NodeIndex]))
            Deliver(late.NodeIndex, late.Report);
    }
}

// Like hidraw, every open file of the interface that can read gets its own copy.
void FuseKeyboard::Impl::Deliver(std::size_t nodeIndex, const std::vector<std::uint8_t>& report)
{
    // Each readable file of the node gets its own copy; write-only files get nothing.
    for (auto& [id, file] : Files) {
        if (file.NodeIndex != nodeIndex || !file.Readable)
            continue;
        // A blocked read takes the report directly, and it is then not queued.
        if (!file.WaitingReads.empty()) {
            const auto [req, size] = file.WaitingReads.front();
            file.WaitingReads.erase(file.WaitingReads.begin());
            fuse_reply_buf(req, reinterpret_cast<const char*>(report.data()), std::min(size, report.size()));
            continue;
        }
        // A full queue drops the new report, yet the poller is still woken.
        if (file.Input.size() < INPUT_QUEUE_REPORTS)
            file.Input.push_back(report);
        if (file.Poll) {
            fuse_lowlevel_notify_poll(file.Poll);
            fuse_pollhandle_destroy(file.Poll);
            file.Poll = nullptr;
        }
    }
}

// Fails every blocked read on the node with EIO and wakes its poller, which on its next poll sees
// POLLERR and POLLHUP.
void FuseKeyboard::Impl::WakeAll(std::size_t nodeIndex)
{
    for (auto& [id, file] : Files) {
        if (file.NodeIndex != nodeIndex)
            continue;
        for (const auto& [req, size] : file.WaitingReads)
            fuse_reply_err(req, EIO);
        file.WaitingReads.clear();
        if (file.Poll) {
            fuse_lowlevel_notify_poll(file.Poll);
            fuse_pollhandle_destroy(file.Poll);
            file.Poll = nullptr;
        }
    }
}

// Once the model is gone, nobody keeps waiting on its interfaces.
void FuseKeyboard::Impl::CheckGone()
{
    // Runs with Mutex held, after each configuration request and from Unplug.
    if (GoneNotified || !Model.Unplugged())
        return;
    GoneNotified = true;
    for (std::size_t i = 0; i < Nodes.size(); ++i)
        if (Nodes[i].ModelInterface >= 0)
            WakeAll(i);
}

// Nodes are regular files with mode 0600 owned by the running user; the root is a 0755 folder.
void FuseKeyboard::Impl::FillAttr(fuse_ino_t ino, struct stat& st)
{
    st = {};
    st.st_ino = ino;
    st.st_uid = ::getuid();
    st.st_gid = ::getgid();
    if (ino == FUSE_ROOT_ID) {
        st.st_mode = S_IFDIR | 0755;
        st.st_nlink = 2;
    } else {
        st.st_mode = S_IFREG | 0600;
        st.st_nlink = 1;
    }
}

void FuseKeyboard::Impl::OnLookup(fuse_req_t req, fuse_ino_t parent, const char* name)
{
    Impl& self = Of(req);
    // Only the root folder has entries.
    if (parent != FUSE_ROOT_ID)
        return void(fuse_reply_err(req, ENOENT));
    const std::lock_guard guard(self.Mutex);
    for (std::size_t i = 0; i < self.Nodes.size(); ++i) {
        const Node& node = self.Nodes[i];
        if (node.Name != name)
            continue;
        // A node that cannot be opened at all, or whose keyboard is gone, is not there.
        if (self.Gone(node) || (node.ModelInterface >= 0 && self.Model.Interfaces[node.ModelInterface].RefusesOpen))
            break;
        fuse_entry_param e{};
        // The inode comes from the node's index, matching NodeOf.
        e.ino = FIRST_NODE_INODE + i;
        FillAttr(e.ino, e.attr);
        return void(fuse_reply_entry(req, &e));
    }
    fuse_reply_err(req, ENOENT);
}

void FuseKeyboard::Impl::OnGetattr(fuse_req_t req, fuse_ino_t ino, fuse_file_info*)
{
    Impl& self = Of(req);
    if (ino != FUSE_ROOT_ID && !self.NodeOf(ino))
        return void(fuse_reply_err(req, ENOENT));
    struct stat st;
    FillAttr(ino, st);
    // A zero attribute timeout keeps the kernel from caching; gone nodes still answer here, unlike
    // lookup.
    fuse_reply_attr(req, &st, 0);
}

// Reads only Nodes, which only the constructor fills, so no lock is taken; gone and refusing nodes
// are listed too.
void FuseKeyboard::Impl::OnReaddir(fuse_req_t req, fuse_ino_t ino, size_t size, off_t off, fuse_file_info*)
{
    Impl& self = Of(req);
    if (ino != FUSE_ROOT_ID)
        return void(fuse_reply_err(req, ENOTDIR));
    std::vector<std::pair<std::string, fuse_ino_t>> entries = {{".", FUSE_ROOT_ID}, {"..", FUSE_ROOT_ID}};
    for (std::size_t i = 0; i < self.Nodes.size(); ++i)
        entries.emplace_back(self.Nodes[i].Name, FIRST_NODE_INODE + i);
    std::vector<char> buf(size);
    std::size_t used = 0;
    // Each entry's offset is its index plus one, so a continuation at off resumes where the last
    // call stopped: five entries sent means the next call comes with off 5.
    for (std::size_t i = static_cast<std::size_t>(off); i < entries.size(); ++i) {
        struct stat st{};
        st.st_ino = entries[i].second;
        st.st_mode = entries[i].second == FUSE_ROOT_ID ? S_IFDIR : S_IFREG;
        const std::size_t need = fuse_add_direntry(req, buf.data() + used, size - used, entries[i].first.c_str(),
                                                   &st, static_cast<off_t>(i + 1));
        // fuse_add_direntry returns the size it needed even when that did not fit, so the entry is
        // left for the next call.
        if (need > size - used)
            break;
        used += need;
    }
    fuse_reply_buf(req, buf.data(), used);
}

void FuseKeyboard::Impl::OnOpen(fuse_req_t req, fuse_ino_t ino, fuse_file_info* fi)
{
    Impl& self = Of(req);
    const Node* node = self.NodeOf(ino);
    if (!node)
        return void(fuse_reply_err(req, ENOENT));
    std::unique_lock lock(self.Mutex);
    // Opening a gone keyboard's node fails with ENODEV.
    if (self.Gone(*node))
        return lock.unlock(), void(fuse_reply_err(req, ENODEV));
    if (node->ModelInterface >= 0) {
        const ModelInterface& m = self.Model.Interfaces[node->ModelInterface];
        // Without the access the udev rule grants, every real open is refused; O_PATH opens
        // never come here.
        if (m.RefusesOpen || m.RefusesReadWrite)
            return lock.unlock(), void(fuse_reply_err(req, EACCES));
    }
    const std::uint64_t id = self.NextFile++;
    OpenFile& file = self.Files[id];
    // The node's index from its place in Nodes.
    file.NodeIndex = static_cast<std::size_t>(node - self.Nodes.data());
    // Write-only opens never receive input.
    file.Readable = (fi->flags & O_ACCMODE) != O_WRONLY;
    lock.unlock();
    fi->fh = id;
    // Every read and write reaches these handlers, bypassing the page cache.
    fi->direct_io = 1;
    fi->nonseekable = 1;
    fuse_reply_open(req, fi);
}

void FuseKeyboard::Impl::OnRelease(fuse_req_t req, fuse_ino_t, fuse_file_info* fi)
{
    Impl& self = Of(req);
    {
        const std::lock_guard guard(self.Mutex);
        if (const auto it = self.Files.find(fi->fh); it != self.Files.end()) {
            // The kernel's poll handle is destroyed with the file.
            if (it->second.Poll)
                fuse_pollhandle_destroy(it->second.Poll);
            self.Files.erase(it);
        }
    }
    self.FilesChanged.notify_all();
    fuse_reply_err(req, 0);
}

void FuseKeyboard::Impl::OnInterrupt(fuse_req_t req, void* data)
{
    // Finds the interrupted request among the blocked reads; one already answered is no longer
    // there, so nothing is sent twice.
    Impl& self = *static_cast<Impl*>(data);
    const std::lock_guard guard(self.Mutex);
    for (auto& [id, file] : self.Files) {
        const auto it = std::find_if(file.WaitingReads.begin(), file.WaitingReads.end(),
                                     [req](const auto& waiting) { return waiting.first == req; });
        if (it != file.WaitingReads.end()) {
            file.WaitingReads.erase(it);
            fuse_reply_err(req, EINTR);
            return;
        }
    }
}

void FuseKeyboard::Impl::OnRead(fuse_req_t req, fuse_ino_t, size_t size, off_t, fuse_file_info* fi)
{
    Impl& self = Of(req);
    // Nonblocking reads never wait and so need no interrupt handler.
    const bool nonBlocking = fi->flags & O_NONBLOCK;
    if (!nonBlocking)
        fuse_req_interrupt_func(req, OnInterrupt, &self);  // before the lock: it may call back at once
    std::unique_lock lock(self.Mutex);
    const auto it = self.Files.find(fi->fh);
    // Write-only files cannot read.
    if (it == self.Files.end() || !it->second.Readable)
        return lock.unlock(), void(fuse_reply_err(req, EBADF));
    OpenFile& file = it->second;
    // Queued reports are still read after an unplug; EIO comes only once the queue is empty.
    if (!file.Input.empty()) {
        // As hidraw: one report per read, cut to the reader's buffer.
        const std::vector<std::uint8_t> report = std::move(file.Input.front());
        file.Input.pop_front();
        lock.unlock();
        return void(fuse_reply_buf(req, reinterpret_cast<const char*>(report.data()), std::min(size, report.size())));
    }
    if (self.Gone(self.Nodes[file.NodeIndex]))
        return lock.unlock(), void(fuse_reply_err(req, EIO));
    if (nonBlocking)
        return lock.unlock(), void(fuse_reply_err(req, EAGAIN));
    // An interrupt that came before the read was queued found nothing to cancel, so it is answered
    // here.
    if (fuse_req_interrupted(req))
        return lock.unlock(), void(fuse_reply_err(req, EINTR));
    // No reply now: the read waits for Deliver, OnInterrupt, WakeAll or the destructor.
    file.WaitingReads.emplace_back(req, size);
}

void FuseKeyboard::Impl::OnWrite(fuse_req_t req, fuse_ino_t, const char* buf, size_t size, off_t,
                                 fuse_file_info* fi)
{
    Impl& self = Of(req);
    std::unique_lock lock(self.Mutex);
    const auto it = self.Files.find(fi->fh);
    if (it == self.Files.end())
        return lock.unlock(), void(fuse_reply_err(req, EBADF));
    const std::size_t nodeIndex = it->second.NodeIndex;
    const Node& node = self.Nodes[nodeIndex];
    if (self.Gone(node))
        return lock.unlock(), void(fuse_reply_err(req, ENODEV));
    // Writes to other nodes, and empty ones, are accepted without reaching the model.
    if (node.Config && size > 0) {
        if (auto reply = self.Model.HandleRequest(reinterpret_cast<const std::uint8_t*>(buf), size)) {
            // The model answers as a Windows read delivers, report-id byte first; hidraw
            // delivers the report without it. A reply of the report-id byte alone carries nothing.
            if (reply->Bytes.size() > 1) {
                std::vector<std::uint8_t> report(reply->Bytes.begin() + 1, reply->Bytes.end());
                // The reply sets out once the request has arrived, and in order: never before
                // one that is still on its way (but for a late one, which holds back nothing).
                const auto now = std::chrono::steady_clock::now();
                // A late reply comes after LATE_REPLY_DELAY and leaves HeldUntil alone.
                auto due = now + LATE_REPLY_DELAY;
                if (!reply->Late) {
                    // Example: with ReportTime 1 ms and Delay 5 ms the reply is due at now + 7 ms,
                    // unless an earlier one holds until later, say now + 10 ms, which it then
                    // waits for.
                    due = std::max(now + reply->Delay + 2 * self.ReportTime, self.HeldUntil);
                    self.HeldUntil = due;
                }
                // One that is due but not yet delivered keeps its place too.
                if (due > now || !self.LateReplies.empty()) {
                    self.LateReplies.push_back({due, nodeIndex, std::move(report)});
                    // Kept in the order they are due.
                    std::stable_sort(self.LateReplies.begin(), self.LateReplies.end(),
                                     [](const LateReply& a, const LateReply& b) { return a.Due < b.Due; });
                    self.LateChanged.notify_all();
                } else {
                    self.Deliver(nodeIndex, report);
                }
            }
        }
        // The request may have left the model unplugged, so waiting readers are released.
        self.CheckGone();
    }
    // The stall happens outside the lock so other handlers and the late thread keep going; the
    // whole write is reported as written.
    const std::chrono::microseconds travel = self.ReportTime;
    lock.unlock();
    if (travel.count() > 0)
        std::this_thread::sleep_for(travel);
    fuse_reply_write(req, size);
}

void FuseKeyboard::Impl::OnPoll(fuse_req_t req, fuse_ino_t, fuse_file_info* fi, fuse_pollhandle* ph)
{
    Impl& self = Of(req);
    std::unique_lock lock(self.Mutex);
    const auto it = self.Files.find(fi->fh);
    if (it == self.Files.end()) {
        lock.unlock();
        if (ph)
            fuse_pollhandle_destroy(ph);
        return void(fuse_reply_err(req, EBADF));
    }
    OpenFile& file = it->second;
    // Always writable; readable with input queued; POLLERR and POLLHUP once the keyboard is gone.
    unsigned revents = POLLOUT | POLLWRNORM;
    if (!file.Input.empty())
        revents |= POLLIN | POLLRDNORM;
    if (self.Gone(self.Nodes[file.NodeIndex]))
        revents |= POLLERR | POLLHUP;
    if (ph) {
        // Only a poller that will sleep needs waking later.
        if (revents & (POLLIN | POLLERR)) {
            fuse_pollhandle_destroy(ph);
        } else {
            // Only the newest poller's handle is kept for Deliver and WakeAll to notify.
            if (file.Poll)
                fuse_pollhandle_destroy(file.Poll);
            file.Poll = ph;
        }
    }
    lock.unlock();
    fuse_reply_poll(req, revents);
}

FuseKeyboard::FuseKeyboard(KeyboardModel& model, std::vector<ForeignHidInterface> foreign)
    : Server(std::make_unique<Impl>(model, foreign))
{
}

FuseKeyboard::~FuseKeyboard() = default;

std::string FuseKeyboard::SysfsRoot() const
{
    return Server->Sysfs.Root().string();
}

std::string FuseKeyboard::DevRoot() const
{
    return Server->MountDir.string();
}

const std::vector<std::string>& FuseKeyboard::KeyboardNodes() const
{
    return Server->KeyboardNodePaths;
}

// Holds the same mutex as every handler, so a test can change the model while requests wait.
std::unique_lock<std::mutex> FuseKeyboard::LockModel()
{
    return std::unique_lock(Server->Mutex);
}

void FuseKeyboard::SetReportTime(std::chrono::microseconds time)
{
    const std::lock_guard guard(Server->Mutex);
    Server->ReportTime = time;
}

void FuseKeyboard::Unplug()
{
    const std::lock_guard guard(Server->Mutex);
    // Sets UnplugAfter to the number of requests so far, then CheckGone wakes the waiters only if
    // the model now reports Unplugged.
    Server->Model.UnplugAfter = static_cast<int>(Server->Model.Requests.size());
    Server->CheckGone();
}

std::size_t FuseKeyboard::OpenFiles()
{
    const std::lock_guard guard(Server->Mutex);
    return Server->Files.size();
}

bool FuseKeyboard::WaitForOpenFiles(std::size_t count, std::chrono::milliseconds limit)
{
    std::unique_lock lock(Server->Mutex);
    // Checks the count at once, then each time a file is released; false when the limit passes
    // first.
    return Server->FilesChanged.wait_for(lock, limit, [&] { return Server->Files.size() == count; });
}

// Counts blocked reads over every open file.
std::size_t FuseKeyboard::WaitingReads()
{
    const std::lock_guard guard(Server->Mutex);
    std::size_t n = 0;
    for (const auto& [id, file] : Server->Files)
        n += file.WaitingReads.size();
    return n;
}
