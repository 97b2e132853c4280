#include "disk/disk_save.h"

#include "disk/disk_carry_over.h"
#include "disk/disk_file.h"

#include <QFile>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <vector>

#include <fcntl.h>
#include <unistd.h>

namespace {

// The folder that holds the file at name, an absolute name.
QByteArray FolderOf(const QByteArray& name)
{
    const qsizetype slash = name.lastIndexOf('/');
    return slash > 0 ? name.left(slash) : QByteArray("/");
}

// Qt names the new file of a replace after the old one and ".XXXXXX".
constexpr long NewFileSuffixBytes = 7;

// Whether a new file that the user makes in folder can be given group: the user's own group, or
// the folder's where it gives new files its group (set-group-ID), or one the user is in; root gives
// any.
bool MayGiveGroup(const QByteArray& folder, gid_t group)
{
    struct stat status {};
    const bool folderGives = ::stat(folder.constData(), &status) == 0 && (status.st_mode & S_ISGID) != 0;
    if (::geteuid() == 0 || group == (folderGives ? status.st_gid : ::getegid()))
        return true;
    const int count = ::getgroups(0, nullptr);
    std::vector<gid_t> groups(std::size_t(std::max(count, 0)));
    return count > 0 && ::getgroups(count, groups.data()) == count
           && std::find(groups.begin(), groups.end(), group) != groups.end();
}

// The name that a new file takes when it is renamed over the file found at name (in old), as the
// kernel resolves name, where it is then the same file to everybody; empty where it would not be
// or cannot be made there. That is a regular file with one link that the user owns: anything else
// would leave another link with the old content, give another user's file to the user, or be
// refused by a sticky folder.
QByteArray NameToReplace(const QByteArray& name, const struct stat& old)
{
    if (!S_ISREG(old.st_mode) || old.st_nlink != 1 || old.st_uid != ::geteuid())
        return {};
    // As bytes: Qt would resolve a link's ".." by its text.
    char* real = ::realpath(name.constData(), nullptr);
    const QByteArray resolved = real ? QByteArray(real) : QByteArray();
    std::free(real);
    // A name that a QString cannot hold (not UTF-8) cannot be handed to the new file.
    if (resolved.isEmpty() || QFile::encodeName(QFile::decodeName(resolved)) != resolved)
        return {};
    // A file mounted at its name (a bind-mounted file) cannot be renamed over.
    struct statx mountRoot {};
    if (::statx(AT_FDCWD, resolved.constData(), AT_STATX_SYNC_AS_STAT, STATX_BASIC_STATS, &mountRoot) != 0
        || (mountRoot.stx_attributes & mountRoot.stx_attributes_mask & STATX_ATTR_MOUNT_ROOT) != 0)
        return {};
    // Nor can a new file be made where the user may not write the folder, nor where its name, the
    // old one's and Qt's suffix, is longer than the folder takes.
    const QByteArray folder = FolderOf(resolved);
    if (::faccessat(AT_FDCWD, folder.constData(), W_OK | X_OK, AT_EACCESS) != 0)
        return {};
    const long longest = ::pathconf(folder.constData(), _PC_NAME_MAX);
    if (longest > 0 && resolved.size() - resolved.lastIndexOf('/') - 1 + NewFileSuffixBytes > longest)
        return {};
    // A group that the new file cannot be given is looked at here, not when the new file is made:
    // a disk out of inodes would fail that file, where the write in place needs none.
    if (!MayGiveGroup(folder, old.st_gid))
        return {};
    return resolved;
}

// Why the disk refuses a new file in folder, 0 when it takes one; asked with a file of its own,
// removed at once, since Qt does not say why it could not make one.
int NewFileRefusal(const QByteArray& folder)
{
    QByteArray name = folder + "/.k4m-save-XXXXXX";
    const int fd = ::mkostemp(name.data(), O_CLOEXEC);
    if (fd < 0)
        return errno;
    ::close(fd);
    ::unlink(name.constData());
    return 0;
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

}  // namespace

COutputFile::~COutputFile()
{
    // A file left open was not finished: a new file is dropped and the old one stays.
    if (IsOpen && How == Way::Replace)
        File.cancelWriting();
    if (Fd >= 0)
        ::close(Fd);
    if (IsOpen && (How == Way::Create || How == Way::CreateThroughLink))
        DropNew();
    IsOpen = 0;
}

int COutputFile::OpenForWrite()
{
    IsOpen = 0;
    Failed = false;
    const std::optional<Way> way = Path.isEmpty() ? std::nullopt : Look();
    if (!way)
        return IsOpen;
    How = *way;
    LookedAt(Path);
    bool opened = false;
    switch (How) {
    case Way::Create:
    case Way::CreateThroughLink:
        opened = OpenNew();
        break;
    case Way::InPlace:
        opened = OpenInPlace();
        break;
    case Way::Replace: {
        const Replacement replacement = OpenReplacement();
        if (replacement == Replacement::WriteInPlace) {
            How = Way::InPlace;
            opened = OpenInPlace();
        } else {
            opened = replacement == Replacement::Opened;
        }
        break;
    }
    }
    IsOpen = opened ? 1 : 0;
    return IsOpen;
}

// Looks at what Path names and chooses the way to write it; nothing where the name cannot be
// looked at. Sets Old for a file there, and Replaced for a replace.
std::optional<COutputFile::Way> COutputFile::Look()
{
    const QByteArray name = QFile::encodeName(Path);
    if (::stat(name.constData(), &Old) == 0) {
        // A regular file that the user may not write is refused, the user's own too, as Qt's
        // QSaveFile refuses it and desktop editors do.
        if (S_ISREG(Old.st_mode) && ::faccessat(AT_FDCWD, name.constData(), W_OK, AT_EACCESS) != 0)
            return std::nullopt;
        Replaced = NameToReplace(name, Old);
        return Replaced.isEmpty() ? Way::InPlace : Way::Replace;
    }
    if (errno != ENOENT)
        return std::nullopt;
    // No file there; or a symbolic link to a name without a file, which the kernel follows, with
    // its own rules for links in sticky folders.
    struct stat link {};
    if (::lstat(name.constData(), &link) != 0)
        return errno == ENOENT ? std::optional<Way>(Way::Create) : std::nullopt;
    return S_ISLNK(link.st_mode) ? std::optional<Way>(Way::CreateThroughLink) : std::nullopt;
}

bool COutputFile::OpenNew()
{
    // Exclusively, unless through a dangling link: a link or a file put at the name since the
    // look is never followed or written.
    const bool throughLink = How == Way::CreateThroughLink;
    const int exclusive = throughLink ? 0 : O_EXCL | O_NOFOLLOW;
    const QByteArray name = QFile::encodeName(Path);
    Fd = ::open(name.constData(), O_WRONLY | O_CREAT | O_CLOEXEC | O_NOCTTY | O_NONBLOCK | exclusive, 0666);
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
    // named pipe that nobody reads is an error, not a window that hangs. Without O_TRUNC: the new
    // bytes go over the old ones, and the file is cut to their length only once they are all
    // written (Close), so that a failed write leaves the old bytes after the new ones, and a disk
    // that refuses writes into a file once it is cut (FAT through fusefat) gets the whole file.
    // Written only once it shows to be the file that the save looked at, not what took its name
    // since; the cut goes through this descriptor, to that same file.
    const QByteArray name = QFile::encodeName(Path);
    Fd = ::open(name.constData(), O_WRONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
    if (Fd < 0)
        return false;
    struct stat now {};
    if (::fstat(Fd, &now) != 0 || !SameFile(now, Old)) {
        ::close(Fd);
        Fd = -1;
        return false;
    }
    return true;
}

COutputFile::Replacement COutputFile::OpenReplacement()
{
    File.setFileName(QFile::decodeName(Replaced));
    if (!File.open(QIODevice::WriteOnly)) {
        // A network disk may refuse the new file although the folder's mode allows it (sshfs
        // checks on the server): the file is written in place, as where the folder refuses it.
        const int refusal = NewFileRefusal(FolderOf(Replaced));
        return refusal == EACCES || refusal == EPERM ? Replacement::WriteInPlace : Replacement::Failed;
    }
    const CarriedOver carried = CarryOver(File.handle(), Old, Replaced);
    if (carried == CarriedOver::All)
        return Replacement::Opened;
    // Where the new file cannot be the old one to everybody, the old file gets the content itself;
    // a disk that fails (full, say) fails the save, and the old file stays as it was.
    DropReplacement();
    return carried == CarriedOver::Refused ? Replacement::WriteInPlace : Replacement::Failed;
}

// Whether the name that the new file is to be renamed over still gives the file that the save
// looked at, and not a link or a file put there since.
bool COutputFile::StillTheOld() const
{
    struct stat now {};
    return ::lstat(Replaced.constData(), &now) == 0 && SameFile(now, Old);
}

// Cuts the file written in place to the bytes written, when it is a regular file: a pipe or a
// device has no length to cut.
bool COutputFile::CutToWritten()
{
    if (!S_ISREG(Old.st_mode))
        return true;
    const off_t written = ::lseek(Fd, 0, SEEK_CUR);
    return written >= 0 && ::ftruncate(Fd, written) == 0;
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
    if (How == Way::InPlace) {
        // A failed write leaves the old bytes after the new ones written so far, uncut.
        const bool cut = !Failed && CutToWritten();
        return CloseDescriptor() && cut;
    }
    if (How == Way::Create || How == Way::CreateThroughLink) {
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
