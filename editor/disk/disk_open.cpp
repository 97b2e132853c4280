#include "disk/disk_open.h"

#include "disk/disk_file.h"

#include <QFile>

#include <cerrno>

#include <fcntl.h>
#include <linux/magic.h>
#include <sys/statfs.h>
#include <unistd.h>

namespace {

// The kernel's own file systems that <linux/magic.h> does not name.
constexpr __fsword_t ConfigfsMagic = 0x62656570;
constexpr __fsword_t MqueueMagic = 0x19800202;
constexpr __fsword_t FuseControlMagic = 0x65735543;  // fusectl, not the FUSE disks themselves
constexpr __fsword_t RpcPipefsMagic = 0x67596969;
constexpr __fsword_t NfsdMagic = 0x6e667364;  // the NFS server's controls, not NFS disks

// Whether a file system is the kernel's own view of itself, whose files are interfaces rather than
// stored bytes: reading one can take what it gives away (the kernel log of /proc/kmsg, the next
// request of an RPC pipe) or wait for the kernel. Only those: tmpfs, ramfs and hugetlbfs hold
// files that users keep, and devpts and autofs show no regular file of their own.
bool IsKernelInterface(const struct statfs& fileSystem)
{
    switch (fileSystem.f_type) {
    case PROC_SUPER_MAGIC:
    case NSFS_MAGIC:  // the namespaces of /proc/<pid>/ns
    case SYSFS_MAGIC:
    case DEBUGFS_MAGIC:
    case TRACEFS_MAGIC:
    case SECURITYFS_MAGIC:
    case AAFS_MAGIC:  // AppArmor's, under the security file system
    case SELINUX_MAGIC:
    case SMACK_MAGIC:
    case CGROUP_SUPER_MAGIC:
    case CGROUP2_SUPER_MAGIC:
    case RDTGROUP_SUPER_MAGIC:  // resctrl
    case ConfigfsMagic:
    case BPF_FS_MAGIC:
    case PSTOREFS_MAGIC:
    case EFIVARFS_MAGIC:
    case BINFMTFS_MAGIC:
    case MqueueMagic:
    case FuseControlMagic:
    case RpcPipefsMagic:
    case NfsdMagic:
    case BINDERFS_SUPER_MAGIC:
    case XENFS_SUPER_MAGIC:
        return true;
    default:
        return false;
    }
}

// Why a file of this kind is not read: 0 for a regular file that holds stored bytes.
int RefusalOf(const struct stat& status, const struct statfs& fileSystem)
{
    if (S_ISDIR(status.st_mode))
        return EISDIR;
    return S_ISREG(status.st_mode) && !IsKernelInterface(fileSystem) ? 0 : NOT_A_REGULAR_FILE;
}

// The file at path opened for reading when it is the one found in status, else -1 with refusal
// set: the reason for what is there now, or ENOENT when it is a regular file other than the one
// looked at (that one is no longer found at the name).
int OpenTheFileLookedAt(const QString& path, const struct stat& status, int& refusal)
{
    const QByteArray name = QFile::encodeName(path);
    const int fd = ::open(name.constData(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
    if (fd < 0) {
        refusal = errno;
        return -1;
    }
    struct stat now {};
    struct statfs fileSystem {};
    refusal = ::fstat(fd, &now) != 0 || ::fstatfs(fd, &fileSystem) != 0 ? errno : RefusalOf(now, fileSystem);
    if (refusal == 0 && !SameFile(now, status))
        refusal = ENOENT;
    if (refusal == 0)
        return fd;
    ::close(fd);
    return -1;
}

}  // namespace

int OpenForReading(const QString& path, struct stat& status)
{
    // Looked at through a descriptor that only names the file (O_PATH): neither a pipe's writer nor a
    // device's driver sees it. The file is then opened through that descriptor, so the file looked
    // at is the file read, whatever the name has been given to since.
    const QByteArray name = QFile::encodeName(path);
    const int looked = ::open(name.constData(), O_PATH | O_CLOEXEC);
    if (looked < 0)
        return -1;
    struct statfs fileSystem {};
    int refusal = ::fstat(looked, &status) != 0 || ::fstatfs(looked, &fileSystem) != 0 ? errno
                                                                                        : RefusalOf(status, fileSystem);
    int fd = -1;
    if (refusal == 0) {
        LookedAt(path);
        const QByteArray self = "/proc/self/fd/" + QByteArray::number(looked);
        fd = ::open(self.constData(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
        if (fd < 0)
            refusal = errno;
        // Without /proc (a chroot, a bare sandbox) the name is opened, and taken only when it
        // still gives the file that was looked at.
        if (fd < 0 && refusal == ENOENT && ::access("/proc/self/fd", F_OK) != 0)
            fd = OpenTheFileLookedAt(path, status, refusal);
    }
    ::close(looked);
    errno = refusal;
    return fd;
}

std::optional<QByteArray> ReadRegularFile(const QString& path, qsizetype maxBytes, int* openError)
{
    struct stat status {};
    const int fd = OpenForReading(path, status);
    if (openError)
        *openError = fd < 0 ? errno : 0;
    if (fd < 0)
        return std::nullopt;
    QFile file;
    if (!file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        return std::nullopt;
    }
    // One byte past the limit is enough to know a file is too large.
    QByteArray bytes;
    while (bytes.size() <= maxBytes) {
        const QByteArray chunk = file.read(maxBytes + 1 - bytes.size());
        if (chunk.isEmpty())
            break;
        bytes += chunk;
    }
    if (file.error() != QFileDevice::NoError)
        return std::nullopt;
    return bytes;
}
