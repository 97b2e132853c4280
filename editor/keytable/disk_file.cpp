#include "keytable/disk_file.h"

#include <QFile>
#include <QList>

#include <cerrno>
#include <cstdlib>

#include <fcntl.h>
#include <linux/magic.h>
#include <sys/statfs.h>
#include <sys/xattr.h>
#include <unistd.h>

namespace {

void LookedAt(const QString& path)
{
    if (AfterLookingAtPath)
        AfterLookingAtPath(path);
}

// Whether a new file renamed over the one found in status can be the same file to everybody: a
// regular file with one link that the user owns. Anywhere else the rename would leave another link
// with the old content, give another user's file to the user, or be refused by a sticky folder.
bool ReplacesByRename(const struct stat& status)
{
    return S_ISREG(status.st_mode) && status.st_nlink == 1 && status.st_uid == ::geteuid();
}

// Whether two statuses show one file. The kind counts too: a file system gives a freed number to the
// next file made, such as a link put in place of the old file.
bool SameFile(const struct stat& a, const struct stat& b)
{
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino && (a.st_mode & S_IFMT) == (b.st_mode & S_IFMT);
}

// Whether what was written to fd has reached the disk. A pipe or a device has nothing to flush to
// one (EINVAL); any other failure means data that a file system took but could not store.
bool Synced(int fd) { return ::fsync(fd) == 0 || errno == EINVAL; }

// Whether closing a copy of fd reports no failure: a network or FUSE disk reports data that it
// could not store when a descriptor of the file is closed, and Qt's own close ignores that.
bool ClosedCopy(int fd)
{
    const int copy = ::fcntl(fd, F_DUPFD_CLOEXEC, 0);
    return copy >= 0 && ::close(copy) == 0;
}

bool WriteWhole(int fd, const QByteArray& bytes)
{
    const char* data = bytes.constData();
    std::size_t left = std::size_t(bytes.size());
    while (left > 0) {
        const ssize_t written = ::write(fd, data, left);
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0)
            return false;
        data += written;
        left -= std::size_t(written);
    }
    return true;
}

// A list of extended attributes or one attribute's value, as query gives it: query(nullptr, 0) gives
// the size, query(buffer, size) fills it. Nothing when it cannot be read; a file system without
// extended attributes has none.
template <typename Query>
std::optional<QByteArray> AttributeBytes(Query query)
{
    for (;;) {
        const ssize_t size = query(nullptr, 0);
        if (size < 0)
            return errno == ENOTSUP ? std::optional<QByteArray>(QByteArray()) : std::nullopt;
        QByteArray bytes(size, '\0');
        const ssize_t got = query(bytes.data(), std::size_t(size));
        if (got >= 0) {
            bytes.truncate(got);
            return bytes;
        }
        // ERANGE: it has grown since its size was asked, so it is asked again.
        if (errno != ERANGE)
            return std::nullopt;
    }
}

// The names of the extended attributes of the file at path when fd is -1, else of fd's file.
std::optional<QList<QByteArray>> AttributeNames(const char* path, int fd)
{
    const std::optional<QByteArray> names = AttributeBytes([path, fd](char* buffer, std::size_t size) {
        return fd < 0 ? ::listxattr(path, buffer, size) : ::flistxattr(fd, buffer, size);
    });
    if (!names)
        return std::nullopt;
    QList<QByteArray> list = names->split('\0');
    list.removeAll(QByteArray());
    return list;
}

// Gives the file behind to the extended attributes of the file at from, and no others (an access
// list inherited from the folder, say).
bool CopyAttributes(const char* from, int to)
{
    const std::optional<QList<QByteArray>> names = AttributeNames(from, -1);
    const std::optional<QList<QByteArray>> present = AttributeNames(nullptr, to);
    if (!names || !present)
        return false;
    for (const QByteArray& name : *present) {
        if (!names->contains(name) && ::fremovexattr(to, name.constData()) != 0)
            return false;
    }
    for (const QByteArray& name : *names) {
        const std::optional<QByteArray> value = AttributeBytes([from, &name](char* buffer, std::size_t size) {
            return ::getxattr(from, name.constData(), buffer, size);
        });
        if (!value || ::fsetxattr(to, name.constData(), value->constData(), std::size_t(value->size()), 0) != 0)
            return false;
    }
    return true;
}

}  // namespace

COutputFile::~COutputFile()
{
    // A file left open was not finished: a new file is dropped and the old one stays.
    if (IsOpen && How == Way::Replace)
        File.cancelWriting();
    if (Fd >= 0)
        ::close(Fd);
    if (IsOpen && How == Way::Create)
        DropNew();
    IsOpen = 0;
}

int COutputFile::OpenForWrite()
{
    IsOpen = 0;
    Failed = false;
    if (Path.isEmpty())
        return IsOpen;
    const QByteArray name = QFile::encodeName(Path);
    struct stat link {};
    bool opened = false;
    if (::lstat(name.constData(), &link) != 0) {
        if (errno != ENOENT)
            return IsOpen;
        How = Way::Create;
        LookedAt(Path);
        opened = OpenNew(false);
    } else if (::stat(name.constData(), &Old) != 0) {
        // A symbolic link to a name without a file: the kernel follows it, with its own rules for
        // links in sticky folders.
        if (errno != ENOENT || !S_ISLNK(link.st_mode))
            return IsOpen;
        How = Way::Create;
        LookedAt(Path);
        opened = OpenNew(true);
    } else if (ReplacesByRename(Old) && FindReplaced()) {
        How = Way::Replace;
        LookedAt(Path);
        opened = OpenReplacement();
    } else {
        How = Way::InPlace;
        LookedAt(Path);
        opened = OpenInPlace();
    }
    IsOpen = opened ? 1 : 0;
    return IsOpen;
}

bool COutputFile::FindReplaced()
{
    // The name as the kernel resolves it, as bytes: Qt would resolve a link's ".." by its text.
    char* real = ::realpath(QFile::encodeName(Path).constData(), nullptr);
    Replaced = real ? QByteArray(real) : QByteArray();
    std::free(real);
    // A name that a QString cannot hold (not UTF-8) cannot be handed to the new file.
    if (Replaced.isEmpty() || QFile::encodeName(QFile::decodeName(Replaced)) != Replaced)
        return false;
    // A file mounted at its name (a bind-mounted file) cannot be renamed over.
    struct statx mountRoot {};
    if (::statx(AT_FDCWD, Replaced.constData(), AT_STATX_SYNC_AS_STAT, STATX_BASIC_STATS, &mountRoot) != 0
        || (mountRoot.stx_attributes & mountRoot.stx_attributes_mask & STATX_ATTR_MOUNT_ROOT) != 0)
        return false;
    // Nor can a new file be made where the user may not write the folder.
    const qsizetype slash = Replaced.lastIndexOf('/');
    const QByteArray folder = slash > 0 ? Replaced.left(slash) : QByteArray("/");
    return ::faccessat(AT_FDCWD, folder.constData(), W_OK | X_OK, AT_EACCESS) == 0;
}

bool COutputFile::OpenNew(bool throughLink)
{
    // Exclusively, unless through a dangling link: a link or a file put at the name since the
    // look is never followed or written.
    const int exclusive = throughLink ? 0 : O_EXCL | O_NOFOLLOW;
    Fd = ::open(QFile::encodeName(Path).constData(),
                O_WRONLY | O_CREAT | O_CLOEXEC | O_NOCTTY | O_NONBLOCK | exclusive, 0666);
    if (Fd < 0)
        return false;
    if (::fstat(Fd, &Made) != 0) {
        ::close(Fd);
        Fd = -1;
        return false;
    }
    // A file made exclusively is the save's own, whatever owner the disk shows. Through a link, a
    // file that came in between may be somebody else's: left as it is.
    if (throughLink
        && (!S_ISREG(Made.st_mode) || Made.st_size != 0 || Made.st_nlink != 1 || Made.st_uid != ::geteuid())) {
        ::close(Fd);
        Fd = -1;
        return false;
    }
    return true;
}

bool COutputFile::OpenInPlace()
{
    // Opened without O_CREAT: a sticky folder may refuse O_CREAT on another user's file
    // (fs.protected_regular) that the user may write all the same; and a file gone since the save
    // looked is not made again through what may have taken its name. Without waiting, so that a
    // named pipe that nobody reads is an error, not a window that hangs. Without O_TRUNC: emptied
    // only once it shows to be the file that the save looked at, not what took its name since.
    Fd = ::open(QFile::encodeName(Path).constData(), O_WRONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
    if (Fd < 0)
        return false;
    struct stat now {};
    if (::fstat(Fd, &now) != 0 || !SameFile(now, Old) || (S_ISREG(now.st_mode) && ::ftruncate(Fd, 0) != 0)) {
        ::close(Fd);
        Fd = -1;
        return false;
    }
    return true;
}

bool COutputFile::OpenReplacement()
{
    File.setFileName(QFile::decodeName(Replaced));
    if (!File.open(QIODevice::WriteOnly)) {
        // A network disk may refuse the new file although the folder's mode allows it (sshfs
        // checks on the server): the file is written in place, as where the folder refuses it.
        if (errno != EACCES && errno != EPERM)
            return false;
        How = Way::InPlace;
        return OpenInPlace();
    }
    if (CarryOver())
        return true;
    // Where the new file cannot be the old one to everybody, the old file gets the content itself.
    DropReplacement();
    How = Way::InPlace;
    return OpenInPlace();
}

// Gives File's new file the owner, group, mode and extended attributes of the old one, before its
// first byte: where the disk has no unnamed temporary files it stands in the folder while it is
// written. Only what the new file does not have already is changed: a disk that refuses every
// change of mode (FAT through FUSE) shows the old file's mode on the new one. False where that is
// refused (a group the user is not in, an owner the user may not give, as through sshfs, whose
// new files belong to the server's login user), and the new file would not be the old one to
// everybody.
bool COutputFile::CarryOver()
{
    const int fd = File.handle();
    struct stat now {};
    if (fd < 0 || ::fstat(fd, &now) != 0)
        return false;
    const uid_t owner = now.st_uid != Old.st_uid ? Old.st_uid : uid_t(-1);
    const gid_t group = now.st_gid != Old.st_gid ? Old.st_gid : gid_t(-1);
    // A change of owner or group may clear the set-id bits: the mode is looked at after it.
    if ((owner != uid_t(-1) || group != gid_t(-1)) && (::fchown(fd, owner, group) != 0 || ::fstat(fd, &now) != 0))
        return false;
    // The owner as the disk shows it, which need not be the one asked for.
    if (now.st_uid != Old.st_uid)
        return false;
    if ((now.st_mode & 07777) != (Old.st_mode & 07777) && ::fchmod(fd, Old.st_mode & 07777) != 0)
        return false;
    return CopyAttributes(Replaced.constData(), fd);
}

// Whether the name that the new file is to be renamed over still gives the file that the save
// looked at, and not a link or a file put there since.
bool COutputFile::StillTheOld() const
{
    struct stat now {};
    return ::lstat(Replaced.constData(), &now) == 0 && SameFile(now, Old);
}

bool COutputFile::CloseDescriptor()
{
    bool ok = !Failed && Synced(Fd);
    ok = ::close(Fd) == 0 && ok;
    Fd = -1;
    return ok;
}

// Removes File's new file now; the old one stays as it was.
void COutputFile::DropReplacement()
{
    File.cancelWriting();
    File.commit();  // after cancelWriting, the commit only removes the new file
}

// Removes the file that this save created, as long as the name still gives that file.
void COutputFile::DropNew()
{
    char* real = ::realpath(QFile::encodeName(Path).constData(), nullptr);
    struct stat now {};
    if (real && ::stat(real, &now) == 0 && SameFile(now, Made))
        ::unlink(real);
    std::free(real);
}

void COutputFile::Write(const QByteArray& bytes)
{
    if (!IsOpen)
        return;
    if (Fd >= 0) {
        Failed = Failed || !WriteWhole(Fd, bytes);
    } else {
        // Qt hands back a short count, without an error, when the disk fills part way.
        Failed = Failed || File.write(bytes) != bytes.size();
    }
}

bool COutputFile::Close()
{
    if (!IsOpen)
        return false;
    IsOpen = 0;
    if (How == Way::InPlace)
        return CloseDescriptor();
    if (How == Way::Create) {
        const bool ok = CloseDescriptor();
        if (!ok)
            DropNew();
        return ok;
    }
    // Whatever did not arrive whole drops the new file, and the old one stays as it was; so does a
    // name that has been given to another file since the save looked, and a failing disk: Qt's
    // own flush to the disk ignores a failure, and so does its close, which a network or FUSE disk
    // uses to report one (seen here on the close of a copy of the descriptor). A rename that fails
    // removes the new file too.
    if (Failed || !File.flush() || !Synced(File.handle()) || !ClosedCopy(File.handle()) || !StillTheOld()) {
        DropReplacement();
        return false;
    }
    return File.commit();
}

namespace {

// Whether a file system is the kernel's own view of itself, whose files are interfaces rather than
// stored bytes: reading one can take what it gives away (the kernel log of /proc/kmsg, say).
bool IsKernelInterface(const struct statfs& fileSystem)
{
    switch (fileSystem.f_type) {
    case PROC_SUPER_MAGIC:
    case SYSFS_MAGIC:
    case DEBUGFS_MAGIC:
    case TRACEFS_MAGIC:
    case SECURITYFS_MAGIC:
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
    return S_ISREG(status.st_mode) && !IsKernelInterface(fileSystem) ? 0 : EINVAL;
}

// The file at path opened for reading when it is the one found in status, else -1 with refusal
// set: the reason for what is there now, or ENOENT when it is a regular file other than the one
// looked at (that one is no longer found at the name).
int OpenTheFileLookedAt(const QString& path, const struct stat& status, int& refusal)
{
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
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
    const int looked = ::open(QFile::encodeName(path).constData(), O_PATH | O_CLOEXEC);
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
