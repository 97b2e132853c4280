#pragma once
// The keyboard model served through the kernel: a FUSE file system with one file per HID
// interface, each behaving as a hidraw node (open, write, poll, read), beside a sysfs tree that
// describes them. LinuxHidPlatform pointed at SysfsRoot() and DevRoot() runs its real code path.
// Mounting needs /dev/fuse; when it cannot mount, the constructor throws.

#include <chrono>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "tests/support/keyboard_model.h"
#include "tests/support/sysfs_tree.h"

// An interface of some other HID device, listed beside the keyboard's.
struct ForeignHidInterface {
    std::uint16_t VendorId = 0x046D;
    std::uint16_t ProductId = 0xC52B;
    std::string InterfaceString;  // empty: no `interface` file
    bool Usb = true;              // false: a virtual HID device with no USB parent
};

class FuseKeyboard {
public:
    // A late reply (LateReplyAt) becomes readable this long after its request; an overdue one
    // (OverdueReplies) when its delay is up, and the replies behind it after it.
    static constexpr std::chrono::milliseconds LATE_REPLY_DELAY{1100};

    // Serves the model's interfaces (in the model's order) and the foreign ones (listed first).
    explicit FuseKeyboard(KeyboardModel& model, std::vector<ForeignHidInterface> foreign = {});
    ~FuseKeyboard();  // unmounts and removes both trees
    FuseKeyboard(const FuseKeyboard&) = delete;
    FuseKeyboard& operator=(const FuseKeyboard&) = delete;

    std::string SysfsRoot() const;
    std::string DevRoot() const;  // the mount point, holding hidraw0, hidraw1, ...
    // The node of each model interface, in the model's order.
    const std::vector<std::string>& KeyboardNodes() const;

    // The model is read and changed by the server thread; hold this while touching it.
    std::unique_lock<std::mutex> LockModel();
    // The keyboard is gone from now on: waiting readers wake up, reads and writes fail.
    void Unplug();
    // Each report takes this long on its way, as on a bus that carries one report per frame: a
    // write returns after it, and the reply becomes readable after it once more. 0, the
    // default: at once.
    void SetReportTime(std::chrono::microseconds time);

    // Files open on the stand-in now, and blocking reads waiting for a report.
    std::size_t OpenFiles();
    std::size_t WaitingReads();
    // The kernel tells of a close asynchronously: waits until `count` files are open, at most `limit`.
    bool WaitForOpenFiles(std::size_t count, std::chrono::milliseconds limit = std::chrono::milliseconds(2000));

    struct Impl;

private:
    std::unique_ptr<Impl> Server;
};
