#pragma once
// Tests that need what only root may do. An ordinary user's test programs start as root of a user
// namespace of their own (tests/support/user_namespace.sh), where mounts, mount namespaces and
// FUSE (where /dev/fuse opens) work; what no user namespace gives (device nodes, other users'
// ids, the kernel's tracing, debug and security file systems, trusted.* attributes, global
// settings) is refused there. A test states each such need where it meets it:
//
//     K4M_NEEDS(privilege::FuseMounts(), privilege::Fuse);
//     K4M_NEEDS(mknod(path, S_IFCHR | 0666, device) == 0, privilege::DeviceNodes);
//     K4M_NEEDS(Tmpfs.Mount(64), privilege::Mounts);   // an AssertionResult gives its message
//
// Where the first argument is false, the test stops there: skipped, with one line that names the
// need, what the kernel said (errno) and how to run it, or failed with the same line where the run
// must have every privilege: under real root and on CI (CI=true), so that a broken machine cannot
// pass as skips. The Makefile's summary lists each skip by that line ("needs ...").

#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <optional>
#include <string>

namespace privilege {

// What a test needs, as its skip names it.
inline constexpr const char* Fuse = "FUSE: /dev/fuse open to this user (mode 0666, as desktops have it) or root";
inline constexpr const char* Mounts = "root, or a user namespace: mounts";
inline constexpr const char* OtherUsers = "root: other users' ids (65533, 65534), which a user namespace does not map";
inline constexpr const char* DeviceNodes = "root: device nodes (mknod)";
inline constexpr const char* Settings = "root: the machine's own settings (/proc/sys)";
inline constexpr const char* KernelFileSystems = "root: mounts of the kernel's own file systems (tracing, debug, security, cgroup, bpf ...)";
inline constexpr const char* RootsAttributes = "root: attributes that only root may set (security.*, trusted.*)";

// Root of the machine, not of a user namespace: every id is mapped to itself.
inline bool RealRoot()
{
    std::ifstream map("/proc/self/uid_map");
    unsigned long inside = 1, outside = 1, count = 0;
    map >> inside >> outside >> count;
    return geteuid() == 0 && inside == 0 && outside == 0 && count == 4294967295UL;
}

// Runs where a missing privilege is a fault: as real root, or on CI.
inline bool EveryPrivilegeExpected()
{
    const char* ci = std::getenv("CI");
    return RealRoot() || (ci && *ci && std::strcmp(ci, "false") != 0 && std::strcmp(ci, "0") != 0);
}

// FUSE mounts work here: root (of a user namespace too), and /dev/fuse opens.
inline bool FuseMounts()
{
    if (geteuid() != 0) {
        errno = EPERM;
        return false;
    }
    const int fd = ::open("/dev/fuse", O_RDWR | O_CLOEXEC);
    if (fd < 0)
        return false;
    ::close(fd);
    return true;
}

// The ids of other users that the tests give files and processes are ids here: root's map holds
// them all, a user namespace's only the user's own id.
inline bool OtherUsersMapped()
{
    std::ifstream map("/proc/self/uid_map");
    for (unsigned long inside = 0, outside = 0, count = 0; map >> inside >> outside >> count;) {
        if (inside == 0 && count > 65534)
            return true;
    }
    errno = EINVAL;
    return false;
}

// The line for an unmet need, with why as the failed call gave it (errno, or an assertion's
// message); nullopt where it was met.
inline std::optional<std::string> Unmet(bool met, const std::string& need, std::string why)
{
    if (met)
        return std::nullopt;
    std::string line = "needs " + need + " [" + why + "]";
    if (EveryPrivilegeExpected())
        return line + "; this run must have it (root or CI=true)";
    return line + "; `sudo make test` runs it";
}

inline std::optional<std::string> Unmet(bool met, const std::string& need)
{
    return Unmet(met, need, std::strerror(errno));
}

inline std::optional<std::string> Unmet(const testing::AssertionResult& met, const std::string& need)
{
    return Unmet(bool(met), need, met.message());
}

}  // namespace privilege

#define K4M_NEEDS(met, need)                                                          \
    if (const std::optional<std::string> k4m_unmet = ::privilege::Unmet((met), (need)); \
        !k4m_unmet) {                                                                 \
    } else if (::privilege::EveryPrivilegeExpected())                                 \
        GTEST_FAIL() << *k4m_unmet;                                                   \
    else                                                                              \
        GTEST_SKIP() << *k4m_unmet
