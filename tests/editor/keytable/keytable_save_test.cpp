// Keytable files on disk. A save never leaves a broken file in place of the old one (read-only
// mount, a disk full before the first byte or part way, through a symbolic link), replaces a
// longer file whole, carries the old file's group, mode and extended attributes over to the new
// one and gives it no others, and writes the file in place where a new file renamed over it would
// not be the same file to everybody (another user's file, a second link, a group the user is not
// in, a mounted file); a new file is made exclusively, so a name taken in between is left alone.
// The open's tests are disk/disk_open_test.cpp. The tests run as root, so file permissions alone prove nothing: the failures come from
// small tmpfs mounts made here, and a user's saves from a child process that has become that user.

#include "helpers/debug_capture.h"
#include "helpers/failing_sync.h"
#include "helpers/faulty_disk.h"
#include "helpers/file_bytes.h"
#include "helpers/on_disk.h"
#include "helpers/special_files.h"
#include "helpers/tmpfs_mount.h"
#include "keytable/keytable_cases.h"
#include "keytable/keytable_file.h"
#include "tests/support/privilege.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QList>
#include <QScopeGuard>

#include <gtest/gtest.h>

#include <fcntl.h>
#include <grp.h>
#include <linux/posix_acl.h>
#include <linux/posix_acl_xattr.h>
#include <sys/mount.h>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/wait.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <functional>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

namespace {

constexpr uid_t NobodyId = 65534;
constexpr uid_t OtherUserId = 65533;  // a user that needs no name
constexpr gid_t ProjectGroup = 65533;  // a group that needs no name

// A record unlike the sample in every field, so a file of either is told apart.
KeytableRecord OtherRecord()
{
    KeytableRecord record = SampleRecord();
    record.CustomByteTexts.fill(QStringLiteral("5A"));
    record.Fn1LockKey = 3;
    record.Fn2LockKey = 4;
    record.Mouse.Function = 0xFF;
    record.Image.assign(IMAGE_BYTES, 0x42);
    return record;
}

// Makes a character device with the numbers device at path, as a stand-in for the machine's own (so
// that a save gone wrong cannot harm that one).
bool MadeDevice(const QString& path, dev_t device)
{
    return mknod(NativePath(path).constData(), S_IFCHR | 0666, device) == 0;
}

// Whether a save of OtherRecord() to the character device that MadeDevice made at path succeeded.
// The device must stay that device.
bool SavedToDevice(const QString& path, dev_t device)
{
    const bool saved = SaveKeytableFile(path, OtherRecord());
    const struct stat after = StatusOf(path, false);
    EXPECT_TRUE(S_ISCHR(after.st_mode) && after.st_rdev == device) << "the device was replaced";
    return saved;
}

// What the symbolic link at path holds, as it holds it: bytes.
QByteArray LinkText(const QString& path)
{
    char text[4096];
    const ssize_t size = readlink(NativePath(path).constData(), text, sizeof text);
    return size < 0 ? QByteArray("<no link>") : QByteArray(text, size);
}

// The whole file of a name given as the bytes the kernel takes, which need not be UTF-8.
QByteArray ReadNamed(const QByteArray& name)
{
    const int fd = ::open(name.constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return QByteArray("<cannot be read>");
    QByteArray bytes;
    char buffer[4096];
    ssize_t got = 0;
    while ((got = ::read(fd, buffer, sizeof buffer)) > 0)
        bytes.append(buffer, got);
    ::close(fd);
    return bytes;
}

bool WriteNamed(const QByteArray& name, const QByteArray& bytes)
{
    const int fd = ::open(name.constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0)
        return false;
    const bool whole = ::write(fd, bytes.constData(), std::size_t(bytes.size())) == bytes.size();
    return ::close(fd) == 0 && whole;
}

// What a save by the unprivileged user 65534 in a child process gave.
enum class UserSave { Saved, Failed, NotStarted, NotTaken };

void PrintTo(UserSave save, std::ostream* out)
{
    *out << (save == UserSave::Saved    ? "saved"
             : save == UserSave::Failed ? "failed"
             : save == UserSave::NotTaken ? "the name was not taken"
                                          : "not started");
}

// Saves record to path as the user 65534, a member of groups besides its own group 65534. Where
// take is given, root gives the name to something else right after the save looked, as whoever
// owns the folder could.
UserSave SaveAsNobody(const QString& path, const KeytableRecord& record, const std::vector<gid_t>& groups = {},
                      const std::function<bool(const QString&)>& take = {})
{
    const pid_t child = fork();
    if (child < 0)
        return UserSave::NotStarted;
    if (child == 0) {
        // With take, root stays the saved user, to be taken up again for that one step.
        if (setgroups(groups.size(), groups.data()) != 0 || setresgid(NobodyId, NobodyId, NobodyId) != 0
            || setresuid(NobodyId, NobodyId, take ? 0 : NobodyId) != 0)
            _exit(2);
        bool taken = !take;
        const AfterLooking step([&](const QString& looked) {
            if (take && !taken && seteuid(0) == 0) {
                taken = take(looked);
                if (seteuid(NobodyId) != 0)
                    _exit(2);
            }
        });
        const bool saved = SaveKeytableFile(path, record);
        _exit(!taken ? 3 : saved ? 0 : 1);
    }
    int status = 0;
    if (waitpid(child, &status, 0) != child || !WIFEXITED(status) || WEXITSTATUS(status) == 2)
        return UserSave::NotStarted;
    const int code = WEXITSTATUS(status);
    return code == 0 ? UserSave::Saved : code == 1 ? UserSave::Failed : UserSave::NotTaken;
}

// The value of the extended attribute name of the file at path, or "<none>".
QByteArray AttributeOf(const QString& path, const char* name)
{
    char value[64] = {};
    const ssize_t size = getxattr(NativePath(path).constData(), name, value, sizeof value);
    return size < 0 ? QByteArray("<none>") : QByteArray(value, size);
}

// The names of the extended attributes of the file at path, in name order.
QList<QByteArray> AttributeNamesOf(const QString& path)
{
    char names[1024] = {};
    const ssize_t size = listxattr(NativePath(path).constData(), names, sizeof names);
    if (size < 0)
        return {QByteArray("<cannot be listed>")};
    QList<QByteArray> list = QByteArray(names, size).split('\0');
    list.removeAll(QByteArray());
    std::sort(list.begin(), list.end());
    return list;
}

// Gives the file or folder at path an access list (an extended attribute) of the kind that name
// gives, in the kernel's binary form, as setfacl would set it: user may read and write. A folder's
// default list ("system.posix_acl_default") is inherited by each file made in it as the file's own
// access list ("system.posix_acl_access").
bool GiveAccessList(const QString& path, const char* name, uid_t user)
{
    const posix_acl_xattr_entry entries[] = {
        {ACL_USER_OBJ, ACL_READ | ACL_WRITE | ACL_EXECUTE, std::uint32_t(ACL_UNDEFINED_ID)},
        {ACL_USER, ACL_READ | ACL_WRITE, user},
        {ACL_GROUP_OBJ, ACL_READ | ACL_EXECUTE, std::uint32_t(ACL_UNDEFINED_ID)},
        {ACL_MASK, ACL_READ | ACL_WRITE | ACL_EXECUTE, std::uint32_t(ACL_UNDEFINED_ID)},
        {ACL_OTHER, ACL_READ | ACL_EXECUTE, std::uint32_t(ACL_UNDEFINED_ID)},
    };
    const posix_acl_xattr_header header = {POSIX_ACL_XATTR_VERSION};
    QByteArray value(reinterpret_cast<const char*>(&header), sizeof header);
    value.append(reinterpret_cast<const char*>(entries), sizeof entries);
    return setxattr(NativePath(path).constData(), name, value.constData(), std::size_t(value.size()), 0) == 0;
}

// Turns fs.protected_regular on while it lives, as most desktops have it: a sticky folder then
// refuses O_CREAT on another user's file, which the user may still write without it. On is false
// where the setting cannot be changed.
class ProtectedRegular {
public:
    ProtectedRegular()
    {
        std::ifstream(Setting) >> Previous;
        On = !Previous.empty() && Write("2");
    }
    ~ProtectedRegular()
    {
        if (On)
            Write(Previous);
    }
    ProtectedRegular(const ProtectedRegular&) = delete;
    ProtectedRegular& operator=(const ProtectedRegular&) = delete;

    bool On = false;

private:
    static bool Write(const std::string& value)
    {
        std::ofstream setting(Setting);
        setting << value << '\n';
        setting.flush();
        return bool(setting);
    }
    static constexpr const char* Setting = "/proc/sys/fs/protected_regular";
    std::string Previous;
};

class KeytableOnDisk : public OnDisk {
protected:
    TmpfsMount Tmpfs{Folder.filePath(QStringLiteral("mnt"))};
    const QString& Mount = Tmpfs.Folder;
};

TEST_F(KeytableOnDisk, SavesANewFile)
{
    const QString path = Path(QStringLiteral("new.qel"));
    ASSERT_TRUE(SaveKeytableFile(path, SampleRecord()));
    EXPECT_EQ(ReadAll(path), Utf16LeFile(SampleLines()));
    EXPECT_EQ(Entries(Folder.path()), QStringList{QStringLiteral("new.qel")});
}

TEST_F(KeytableOnDisk, ReplacesALongerFileWhole)
{
    const QString path = Path(QStringLiteral("old.qel"));
    QStringList longer = SampleLines();
    for (int i = 0; i < 300; ++i)
        longer.insert(0, QStringLiteral("# a comment line that the new file must not keep"));
    ASSERT_TRUE(WriteAll(path, Utf16LeFile(longer)));
    ASSERT_TRUE(SaveKeytableFile(path, OtherRecord()));
    const QByteArray saved = ReadAll(path);
    EXPECT_EQ(saved.size(), KEYTABLE_FILE_BYTES);
    EXPECT_EQ(saved, WriteKeytable(OtherRecord()));
}

// An empty name is no name: the save fails before it looks at anything, and writes nothing, not
// in the current folder either (where a relative name goes).
TEST_F(KeytableOnDisk, AnEmptyPathIsNotWritten)
{
    const QString current = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(Folder.path()));
    const auto back = qScopeGuard([&] { QDir::setCurrent(current); });
    bool looked = false;
    const AfterLooking look([&](const QString&) { looked = true; });
    EXPECT_FALSE(SaveKeytableFile(QString(), SampleRecord()));
    EXPECT_FALSE(looked) << "the empty name was looked at as a file's";
    EXPECT_EQ(Entries(Folder.path()), QStringList());
}

TEST_F(KeytableOnDisk, ReadOnlyMountKeepsTheOldFile)
{
    K4M_NEEDS(Tmpfs.Mount(256), privilege::Mounts);
    const QString path = Mount + QStringLiteral("/old.qel");
    const QByteArray old = WriteKeytable(SampleRecord());
    ASSERT_TRUE(WriteAll(path, old));
    ASSERT_TRUE(Tmpfs.RemountReadOnly());

    // The custom-byte texts reach the debugger output whether or not the file can be written.
    DebugCapture debug;
    EXPECT_FALSE(SaveKeytableFile(path, OtherRecord()));
    EXPECT_EQ(debug.Texts().size(), 16);
    EXPECT_EQ(ReadAll(path), old);
    EXPECT_EQ(Entries(Mount), QStringList{QStringLiteral("old.qel")});
}

// A disk that is full before the first byte, or fills part way, fails the save: the old file stays
// byte for byte, through a symbolic link too, a new file is not left behind, and nothing else is.
// So does a disk that has no room for the copy of the old file's extended attribute on the new one:
// that is no refusal that a write in place could answer, and a write in place would empty the old
// file on a full disk.
TEST_F(KeytableOnDisk, FullFileSystemKeepsTheOldFile)
{
    enum class Target { File, Link, NewFile, NewFileThroughLink };
    struct Case {
        const char* Name;
        int LeaveKiB;
        Target Through;
        int AttributeBytes = 0;  // the size of an attribute of the old file, on a disk of 6 inodes
        qsizetype OldBytes = KEYTABLE_FILE_BYTES;  // the old file: as many bytes of a saved file
    };
    const Case cases[] = {
        {"full before the first byte", 0, Target::File},
        {"fills part way", 8, Target::File},
        {"fills part way, saved through a symbolic link", 8, Target::Link},
        {"a new file, full before the first byte", 0, Target::NewFile},
        {"a new file, fills part way", 8, Target::NewFile},
        {"a new file through a link to a name without a file, fills part way", 8, Target::NewFileThroughLink},
        // The root folder, the old file, the filler and the new file take 4 KiB of the 6 that the
        // inodes give; the attribute fits once, not twice.
        {"a shorter file, full before the first byte, with no room for a copy of its attribute", 0, Target::File,
         1500, 4096},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        TmpfsMount tmpfs(Path(QStringLiteral("mnt")));
        K4M_NEEDS(tmpfs.Mount(64, c.AttributeBytes > 0 ? 6 : 0), privilege::Mounts);
        const QString old = tmpfs.Folder + QStringLiteral("/old.qel");
        const QByteArray oldBytes = WriteKeytable(SampleRecord()).left(c.OldBytes);
        ASSERT_TRUE(WriteAll(old, oldBytes));
        if (c.AttributeBytes > 0) {
            const QByteArray value(c.AttributeBytes, 'a');
            const QByteArray name = NativePath(old);
            ASSERT_EQ(setxattr(name.constData(), "user.k4m", value.constData(), std::size_t(value.size()), 0), 0)
                << std::strerror(errno);
        }
        const QString link = Path(QStringLiteral("link.qel"));
        QFile::remove(link);
        ASSERT_TRUE(QFile::link(old, link));
        const QString newFile = tmpfs.Folder + QStringLiteral("/new.qel");
        const QString dangling = Path(QStringLiteral("dangling.qel"));
        QFile::remove(dangling);
        ASSERT_TRUE(QFile::link(newFile, dangling));
        ASSERT_TRUE(tmpfs.FillUp(c.LeaveKiB));
        const QStringList entries = Entries(tmpfs.Folder);

        const QString path = c.Through == Target::File      ? old
                             : c.Through == Target::Link    ? link
                             : c.Through == Target::NewFile ? newFile
                                                            : dangling;
        EXPECT_FALSE(SaveKeytableFile(path, OtherRecord()));
        EXPECT_EQ(ReadAll(old), oldBytes);
        EXPECT_EQ(Entries(tmpfs.Folder), entries);
        EXPECT_EQ(QFileInfo(link).symLinkTarget(), old);
        EXPECT_EQ(QFileInfo(dangling).symLinkTarget(), newFile);
    }
}

// Disks beyond a local one, served through FUSE: one that shows every file with one fixed owner
// (FAT, exFAT or NTFS mounted with uid=) takes a new file and writes an existing one in place,
// unless the owner shown is the user: that file is the user's own and is replaced. Where the disk
// refuses the user a new file that the folder's mode allows (sshfs), with EACCES or EPERM, the
// user's own file is written in place; one without extended attributes has none to carry over, so
// the user's own file is still replaced whole, and so is one that refuses every change of mode
// and every write into a file that was there before (FAT through FUSE): the new file has the old
// one's mode already. One that refuses every write into a file once it has been truncated (FAT
// through fusefat) still gets a file written in place whole: it is cut only after it is written.
// Where new files belong to another user (sshfs), the replace gives the new file the old one's
// owner where the user may, else the file is written in place: it never passes to another owner.
// One whose rename or close fails, or the copy of the old file's extended attribute (a failing
// disk or network), fails the save, the old file stays byte for byte, and nothing is left beside
// it.
TEST_F(KeytableOnDisk, SavesOnDisksThatAreNotLocal)
{
    struct Case {
        const char* Name;
        QStringList Switches;
        bool FileThere;  // else a new file
        bool Saved;
        bool Replaced = false;  // the file there replaced by a new one, else written in place
        bool ByNobody = false;  // saved by the user 65534, whose file it is, else by root
    };
    const QStringList fixedOwner = {QStringLiteral("--owner"), QStringLiteral("%1:%1").arg(OtherUserId)};
    const QStringList usersOwner = {QStringLiteral("--owner"), QStringLiteral("%1:%1").arg(NobodyId)};
    const QStringList noAttributes = {QStringLiteral("--xattrs"), QStringLiteral("none")};
    const QStringList fat = {QStringLiteral("--mode"), QStringLiteral("644"),    QStringLiteral("--fail"),
                             QStringLiteral("chmod"),  QStringLiteral("--fail"), QStringLiteral("rewrite"),
                             QStringLiteral("--xattrs"), QStringLiteral("none")};
    const QStringList newOwner = {QStringLiteral("--new-owner"), QStringLiteral("%1:%1").arg(OtherUserId)};
    const Case cases[] = {
        {"a new file where every file shows another owner", fixedOwner, false, true},
        {"a file there where every file shows another owner", fixedOwner, true, true},
        {"the user's own file where every file shows the user as its owner", usersOwner, true, true, true, true},
        {"a file there where every file shows another owner, on a disk that refuses writes after a truncate",
         fixedOwner + QStringList{QStringLiteral("--fail"), QStringLiteral("write-after-truncate")}, true, true},
        {"the user's own file, on a disk without extended attributes", noAttributes, true, true, true},
        {"the user's own file, where the disk refuses a new file that the folder's mode allows",
         {QStringLiteral("--fail"), QStringLiteral("create")}, true, true, false},
        {"the user's own file, where the disk refuses a new file that the folder's mode allows with EPERM",
         {QStringLiteral("--fail"), QStringLiteral("create:EPERM")}, true, true, false},
        {"the user's own file, where the disk refuses every change of mode and every rewrite", fat, true, true, true},
        {"root's own file, where new files belong to another user", newOwner, true, true, true},
        {"the user's own file, where new files belong to another user", newOwner, true, true, false, true},
        {"the user's own file, whose rename fails", {QStringLiteral("--fail"), QStringLiteral("rename")}, true, false},
        {"the user's own file, whose close fails", {QStringLiteral("--fail"), QStringLiteral("flush")}, true, false},
        {"the user's own file, whose attribute cannot be copied to the new file",
         {QStringLiteral("--fail"), QStringLiteral("setxattr")}, true, false},
        {"a new file, whose close fails", {QStringLiteral("--fail"), QStringLiteral("flush")}, false, false},
    };
    // The disks show files of other users' ids.
    K4M_NEEDS(privilege::OtherUsersMapped(), privilege::OtherUsers);
    K4M_NEEDS(privilege::FuseMounts(), privilege::Fuse);
    // The user 65534 reaches the disks through the test's folder.
    ASSERT_EQ(chmod(NativePath(Folder.path()).constData(), 0755), 0);
    int number = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        const QString name = QStringLiteral("disk%1").arg(++number);
        FaultyDisk disk(Path(name + QStringLiteral("-source")), Path(name));
        const QByteArray old = WriteKeytable(SampleRecord());
        const QString file = disk.Source + QStringLiteral("/file.qel");
        if (c.FileThere) {
            ASSERT_TRUE(QDir().mkpath(disk.Source));
            ASSERT_TRUE(WriteAll(file, old));
            // An attribute for a replace to carry over, where the disk shows it.
            ASSERT_EQ(setxattr(NativePath(file).constData(), "user.k4m", "kept", 4, 0), 0) << std::strerror(errno);
            if (c.ByNobody) {
                ASSERT_EQ(chown(NativePath(file).constData(), NobodyId, NobodyId), 0) << std::strerror(errno);
            }
        }
        ASSERT_TRUE(disk.Mount(c.Switches));
        const QStringList entries = Entries(disk.Source);
        struct stat before {};
        if (c.FileThere)
            before = StatusOf(file);

        const QString saved = disk.Folder + QStringLiteral("/file.qel");
        if (c.ByNobody) {
            EXPECT_EQ(SaveAsNobody(saved, OtherRecord()), c.Saved ? UserSave::Saved : UserSave::Failed);
        } else {
            EXPECT_EQ(SaveKeytableFile(saved, OtherRecord()), c.Saved);
        }
        disk.Unmount();
        if (c.Saved) {
            EXPECT_EQ(ReadAll(file), WriteKeytable(OtherRecord()));
            EXPECT_EQ(Entries(disk.Source), QStringList{QStringLiteral("file.qel")});
            if (c.FileThere) {
                const struct stat after = StatusOf(file);
                EXPECT_EQ(after.st_ino != before.st_ino, c.Replaced);
                EXPECT_EQ(after.st_uid, before.st_uid) << "the saved file passed to another owner";
            }
        } else {
            EXPECT_EQ(ReadAll(file), c.FileThere ? old : QByteArray("<cannot be read>"));
            EXPECT_EQ(Entries(disk.Source), entries);
        }
    }
}

// An overlay file system (containers, live systems) shows the files of its lower layer as its own
// until one is opened for writing, when the kernel copies it up. Another user's file there is
// written in place whole and keeps its owner, group and mode; the user's own file is replaced; a
// file with a second link is copied up with one link by the open, is then no longer the file that
// the save looked at, and the save fails with the content kept.
TEST_F(KeytableOnDisk, SavesOnAnOverlayFileSystem)
{
    const QString lower = Path(QStringLiteral("lower"));
    const QString merged = Path(QStringLiteral("merged"));
    K4M_NEEDS(privilege::OtherUsersMapped(), privilege::OtherUsers);
    for (const char* name : {"lower", "upper", "work", "merged"})
        ASSERT_TRUE(QDir().mkpath(Path(QString::fromUtf8(name))));
    ASSERT_EQ(chmod(NativePath(Folder.path()).constData(), 0755), 0);
    ASSERT_EQ(chmod(NativePath(lower).constData(), 0777), 0);
    const QByteArray old = WriteKeytable(SampleRecord());
    for (const char* name : {"/others.qel", "/own.qel", "/first.qel"})
        ASSERT_TRUE(WriteAll(lower + QString::fromUtf8(name), old));
    ASSERT_EQ(chown(NativePath(lower + QStringLiteral("/others.qel")).constData(), OtherUserId, ProjectGroup), 0)
        << std::strerror(errno);
    ASSERT_EQ(chmod(NativePath(lower + QStringLiteral("/others.qel")).constData(), 0666), 0);
    ASSERT_EQ(link(NativePath(lower + QStringLiteral("/first.qel")).constData(),
                   NativePath(lower + QStringLiteral("/second.qel")).constData()),
              0);
    const QByteArray layers = "lowerdir=" + NativePath(lower) + ",upperdir=" + NativePath(Path(QStringLiteral("upper")))
                              + ",workdir=" + NativePath(Path(QStringLiteral("work")));
    K4M_NEEDS(mount("overlay", NativePath(merged).constData(), "overlay", 0, layers.constData()) == 0,
              std::string(privilege::Mounts) + " of an overlay file system");
    const auto unmount = qScopeGuard([&] { umount2(NativePath(merged).constData(), MNT_DETACH); });
    const QString others = merged + QStringLiteral("/others.qel");
    const QString own = merged + QStringLiteral("/own.qel");
    const QString first = merged + QStringLiteral("/first.qel");
    const struct stat othersBefore = StatusOf(others);
    const ino_t ownBefore = StatusOf(own).st_ino;
    ASSERT_EQ(StatusOf(first).st_nlink, nlink_t(2));

    EXPECT_EQ(SaveAsNobody(others, OtherRecord()), UserSave::Saved) << "another user's file";
    EXPECT_EQ(ReadAll(others), WriteKeytable(OtherRecord()));
    const struct stat othersAfter = StatusOf(others);
    EXPECT_EQ(othersAfter.st_ino, othersBefore.st_ino);
    EXPECT_EQ(othersAfter.st_uid, OtherUserId);
    EXPECT_EQ(othersAfter.st_gid, ProjectGroup);
    EXPECT_EQ(othersAfter.st_mode, othersBefore.st_mode);

    EXPECT_TRUE(SaveKeytableFile(own, OtherRecord())) << "the user's own file";
    EXPECT_EQ(ReadAll(own), WriteKeytable(OtherRecord()));
    EXPECT_NE(StatusOf(own).st_ino, ownBefore);

    EXPECT_FALSE(SaveKeytableFile(first, OtherRecord())) << "a file with a second link";
    EXPECT_EQ(ReadAll(first), old);
    EXPECT_EQ(ReadAll(merged + QStringLiteral("/second.qel")), old);
    EXPECT_EQ(StatusOf(first).st_nlink, nlink_t(1)) << "the copy-up left that name its links";
}

// Data that a file system takes but cannot store shows only when it is flushed to the disk: the save
// then fails, whichever way it writes, the old file stays where it was replaced, and a new file is
// not left behind.
TEST_F(KeytableOnDisk, ASaveWhoseFlushToTheDiskFailsFails)
{
    const QString fresh = Path(QStringLiteral("new.qel"));
    const QString own = Path(QStringLiteral("own.qel"));
    const QString first = Path(QStringLiteral("first.qel"));
    const QByteArray old = WriteKeytable(SampleRecord());
    ASSERT_TRUE(WriteAll(own, old));
    ASSERT_TRUE(WriteAll(first, old));
    ASSERT_EQ(link(NativePath(first).constData(), NativePath(Path(QStringLiteral("second.qel"))).constData()), 0);
    const QStringList entries = Entries(Folder.path());
    {
        const FailingSync failing;
        EXPECT_FALSE(SaveKeytableFile(fresh, OtherRecord())) << "a new file";
        EXPECT_FALSE(SaveKeytableFile(own, OtherRecord())) << "the user's own file, replaced";
        EXPECT_FALSE(SaveKeytableFile(first, OtherRecord())) << "a file with two links, written in place";
    }
    EXPECT_EQ(ReadAll(own), old);
    EXPECT_EQ(Entries(Folder.path()), entries);

    // What a failed save of a new file removes is the file it made, not one put at the name since.
    const QString putThere = Path(QStringLiteral("put-there.qel"));
    ASSERT_TRUE(WriteAll(putThere, old));
    {
        const FailingSync failing(
            [&] { ::rename(NativePath(putThere).constData(), NativePath(fresh).constData()); });
        EXPECT_FALSE(SaveKeytableFile(fresh, OtherRecord())) << "a new file whose name is taken before its flush";
    }
    EXPECT_EQ(ReadAll(fresh), old) << "the file put at the name";
}

// A write in place that does not arrive is a failed save: a device that is always full (as
// /dev/full is), a file with two links on a disk that fills part way, and the user's own file,
// written in place because its folder takes no new file. The file then holds the new bytes written
// so far and the old bytes after them: it is written over from its start, not emptied first.
TEST_F(KeytableOnDisk, AFailedWriteInPlaceIsReported)
{
    const QString device = Path(QStringLiteral("full"));
    K4M_NEEDS(MadeDevice(device, makedev(1, 7)), privilege::DeviceNodes);
    EXPECT_FALSE(SavedToDevice(device, makedev(1, 7))) << "a full device";

    ASSERT_EQ(chmod(NativePath(Folder.path()).constData(), 0755), 0);
    K4M_NEEDS(Tmpfs.Mount(64), privilege::Mounts);
    const QString first = Mount + QStringLiteral("/first.qel");
    const QString second = Mount + QStringLiteral("/second.qel");
    const QString own = Mount + QStringLiteral("/own.qel");
    // Old bytes at the start and the end, a hole between that takes no room until it is written:
    // longer than the new file, so that the write over it fills the disk part way.
    const QByteArray small = Utf16LeFile(QStringList(100, QStringLiteral("# old")));
    const qint64 oldSize = 40 << 10;
    QByteArray old(oldSize, '\0');
    old.replace(0, small.size(), small).replace(oldSize - small.size(), small.size(), small);
    const auto writeOld = [&](const QString& path) {
        QFile file(path);
        return file.open(QIODevice::WriteOnly) && file.write(small) == small.size()
               && file.resize(oldSize - small.size()) && file.seek(oldSize - small.size())
               && file.write(small) == small.size() && file.flush();
    };
    ASSERT_TRUE(writeOld(first));
    ASSERT_EQ(link(NativePath(first).constData(), NativePath(second).constData()), 0);
    ASSERT_TRUE(writeOld(own));
    K4M_NEEDS(privilege::OtherUsersMapped(), privilege::OtherUsers);
    ASSERT_EQ(chown(NativePath(own).constData(), NobodyId, NobodyId), 0) << std::strerror(errno);
    ASSERT_TRUE(Tmpfs.FillUp(8));
    const QByteArray saved = WriteKeytable(OtherRecord());
    const auto expectNewThenOld = [&](const QString& path) {
        const QByteArray now = ReadAll(path);
        qsizetype written = 0;
        while (written < now.size() && written < saved.size() && now[written] == saved[written])
            ++written;
        EXPECT_GT(written, 0) << "nothing new was written";
        EXPECT_LT(written, saved.size()) << "the whole new file arrived";
        EXPECT_EQ(now.mid(written), old.mid(written)) << "the old bytes after the new ones are not kept";
    };

    EXPECT_FALSE(SaveKeytableFile(first, OtherRecord())) << "two links";
    expectNewThenOld(first);
    EXPECT_EQ(SaveAsNobody(own, OtherRecord()), UserSave::Failed) << "the user's own file, written directly";
    expectNewThenOld(own);

    // A file of that disk mounted elsewhere cannot be renamed over: written in place, and failing.
    const QString mounted = Path(QStringLiteral("mounted.qel"));
    ASSERT_TRUE(WriteAll(mounted, QByteArray()));
    ASSERT_EQ(mount(NativePath(first).constData(), NativePath(mounted).constData(), nullptr, MS_BIND, nullptr), 0)
        << std::strerror(errno);
    const auto unmount = qScopeGuard([&] { umount2(NativePath(mounted).constData(), MNT_DETACH); });
    EXPECT_FALSE(SaveKeytableFile(mounted, OtherRecord())) << "a mounted file";
}

// Saves by an unprivileged user, in a child process, over a file that root set up. Where the file
// is not the user's own, or no new file may be made beside it, or its group is not the user's to
// give (on a disk out of inodes too, where no new file could be made to find that out), it is
// written in place: it keeps its inode, owner, group and mode, and the folder gets nothing else.
TEST_F(KeytableOnDisk, AUserSavesInPlaceKeepingOwnerAndInode)
{
    struct Case {
        const char* Name;
        mode_t FolderMode;
        uid_t FileOwner;
        gid_t FileGroup;
        mode_t FileMode;
        std::vector<gid_t> Groups;  // the saving user's other groups
        bool OutOfInodes = false;   // the folder is a disk with no inode left for a new file
    };
    const Case cases[] = {
        {"the user's file where no new file may be made", 0755, NobodyId, NobodyId, 0666, {}},
        {"root's file that the user may write, where no new file may be made", 0755, 0, 0, 0666, {}},
        {"another user's file in a folder that the user may write", 0777, OtherUserId, OtherUserId, 0666, {}},
        {"another user's file in a sticky folder such as /tmp", 01777, OtherUserId, OtherUserId, 0666, {}},
        // The user could give a new file that group and mode: only its owner tells it from the old.
        {"another user's file that the user may write through a group the user is in", 0777, OtherUserId,
         ProjectGroup, 0664, {ProjectGroup}},
        {"the user's file of a group that the user is not in, on a disk out of inodes", 0777, NobodyId, ProjectGroup,
         0664, {}, true},
    };
    // Without it, opening the sticky folder's file with O_CREAT would pass here and fail on most
    // desktops.
    K4M_NEEDS(privilege::OtherUsersMapped(), privilege::OtherUsers);
    const ProtectedRegular protectedRegular;
    ASSERT_EQ(chmod(NativePath(Folder.path()).constData(), 0755), 0);
    int number = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        const QString folder = Path(QStringLiteral("folder%1").arg(++number));
        TmpfsMount disk(folder);
        if (c.OutOfInodes) {
            ASSERT_TRUE(disk.Mount(256, 2));  // its root folder and the file
        } else {
            ASSERT_TRUE(QDir().mkpath(folder));
        }
        ASSERT_EQ(chmod(NativePath(folder).constData(), c.FolderMode), 0);
        const QString path = folder + QStringLiteral("/shared.qel");
        ASSERT_TRUE(WriteAll(path, Utf16LeFile(QStringList(300, QStringLiteral("# old")))));
        ASSERT_EQ(chown(NativePath(path).constData(), c.FileOwner, c.FileGroup), 0) << std::strerror(errno);
        ASSERT_EQ(chmod(NativePath(path).constData(), c.FileMode), 0);
        const struct stat before = StatusOf(path);

        const UserSave saved = SaveAsNobody(path, OtherRecord(), c.Groups);
        ASSERT_NE(saved, UserSave::NotStarted) << "cannot become an unprivileged user";
        EXPECT_EQ(saved, UserSave::Saved);

        EXPECT_EQ(ReadAll(path), WriteKeytable(OtherRecord()));
        const struct stat after = StatusOf(path);
        EXPECT_EQ(after.st_ino, before.st_ino);
        EXPECT_EQ(after.st_uid, before.st_uid);
        EXPECT_EQ(after.st_gid, before.st_gid);
        EXPECT_EQ(after.st_mode, before.st_mode);
        EXPECT_EQ(Entries(folder), QStringList{QStringLiteral("shared.qel")});
    }
    K4M_NEEDS(protectedRegular.On ? testing::AssertionSuccess()
                                  : testing::AssertionFailure() << "fs.protected_regular cannot be turned on here, "
                                                                   "so the sticky-folder case proves nothing",
              privilege::Settings);
}

// A replaced file keeps its group, mode (set-id and sticky bits too) and extended attributes, and
// has them before its first byte: on a disk without unnamed temporary files the new file stands in
// the folder while it is written. It gets no others (an access list that the folder gives each new
// file), and where it is given one that the old file has too, it gets the old one's value. Where
// the new file cannot carry them (a group that the user is not in), the file is written in place
// instead; a disk that refuses every change of owner still gets its replace, as the new file has
// the old one's owner already.
TEST_F(KeytableOnDisk, ASavedFileKeepsItsGroupModeAndAttributes)
{
    struct Case {
        const char* Name;
        bool ByNobody;               // else by root, this test's own user
        std::vector<gid_t> Groups = {};  // the saving user's other groups
        bool Replaced;               // a new file renamed over the old, else written in place
        bool ThroughFuse = false;    // the folder served through FUSE, which logs each first write
        bool InheritingFolder = false;  // the folder gives new files an access list (after the old one is made)
        const char* RootsAttribute = nullptr;  // one more attribute, set by root, that the user may read
        mode_t Mode = 0640;          // the old file's
        QStringList Switches = {};   // the FUSE disk's others
        bool AccessList = false;     // the old file has an access list of its own, unlike the inherited one
    };
    const Case cases[] = {
        {"root's own file of another group", false, {}, true},
        {"the user's file of a group that the user is in", true, {ProjectGroup}, true},
        {"the user's file of a group that the user is not in", true, {}, false},
        {"root's own file of another group, on a disk without unnamed temporary files", false, {}, true, true},
        {"root's own file in a folder that gives each new file an access list", false, {}, true, false, true},
        // A new file could not carry it: only root may set such an attribute.
        {"the user's file with an attribute that only root may set", true, {ProjectGroup}, false, false, false,
         "security.k4m"},
        {.Name = "root's own file with an access list, in a folder that gives each new file another",
         .ByNobody = false, .Replaced = true, .InheritingFolder = true, .AccessList = true},
        // As SELinux gives each new file its security.selinux: the old file's value replaces it.
        {.Name = "root's own file of another group, on a disk that gives each new file the attribute",
         .ByNobody = false, .Replaced = true, .ThroughFuse = true,
         .Switches = {QStringLiteral("--new-attribute"), QStringLiteral("user.k4m=new")}},
        {.Name = "root's own file of another group, on a disk that refuses every change of owner", .ByNobody = false,
         .Replaced = true, .ThroughFuse = true, .Switches = {QStringLiteral("--fail"), QStringLiteral("chown")}},
        {.Name = "root's own set-group-id file of another group", .ByNobody = false, .Replaced = true, .Mode = 02640},
        {.Name = "the user's sticky file", .ByNobody = true, .Groups = {ProjectGroup}, .Replaced = true,
         .Mode = 01644},
    };
    const QString folder = Path(QStringLiteral("project"));
    ASSERT_TRUE(QDir().mkpath(folder));
    ASSERT_EQ(chmod(NativePath(Folder.path()).constData(), 0755), 0);
    K4M_NEEDS(privilege::OtherUsersMapped(), privilege::OtherUsers);
    K4M_NEEDS(privilege::FuseMounts(), privilege::Fuse);
    ASSERT_EQ(chown(NativePath(folder).constData(), NobodyId, NobodyId), 0) << std::strerror(errno);
    const QString firstWrites = Path(QStringLiteral("first-writes.txt"));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        FaultyDisk disk(folder, Path(QStringLiteral("served")));
        if (c.ThroughFuse) {
            QFile::remove(firstWrites);  // the log of this row alone
            ASSERT_TRUE(disk.Mount(QStringList{QStringLiteral("--first-writes"), firstWrites} + c.Switches));
        }
        const QString saved = (c.ThroughFuse ? disk.Folder : folder) + QStringLiteral("/shared.qel");
        const QString path = folder + QStringLiteral("/shared.qel");
        ASSERT_TRUE(WriteAll(path, WriteKeytable(SampleRecord())));
        ASSERT_EQ(chown(NativePath(path).constData(), c.ByNobody ? NobodyId : 0, ProjectGroup), 0) << std::strerror(errno);
        ASSERT_EQ(chmod(NativePath(path).constData(), c.Mode), 0);
        ASSERT_EQ(setxattr(NativePath(path).constData(), "user.k4m", "kept", 4, 0), 0) << std::strerror(errno);
        if (c.AccessList) {
            ASSERT_TRUE(GiveAccessList(path, "system.posix_acl_access", NobodyId)) << std::strerror(errno);
        }
        if (c.InheritingFolder) {
            ASSERT_TRUE(GiveAccessList(folder, "system.posix_acl_default", OtherUserId)) << std::strerror(errno);
        }
        if (c.RootsAttribute) {
            ASSERT_EQ(setxattr(NativePath(path).constData(), c.RootsAttribute, "root", 4, 0), 0) << std::strerror(errno);
        }
        const struct stat before = StatusOf(path);
        const QByteArray accessList = AttributeOf(path, "system.posix_acl_access");

        if (c.ByNobody) {
            EXPECT_EQ(SaveAsNobody(saved, OtherRecord(), c.Groups), UserSave::Saved);
        } else {
            EXPECT_TRUE(SaveKeytableFile(saved, OtherRecord()));
        }
        disk.Unmount();
        if (c.ThroughFuse) {
            const QList<QByteArray> lines = ReadAll(firstWrites).trimmed().split('\n');
            ASSERT_EQ(lines.size(), 1);
            // The name the file has then, its group, its mode and its attributes.
            const QList<QByteArray> first = lines[0].split(' ');
            ASSERT_EQ(first.size(), 4);
            EXPECT_EQ(first[1], QByteArray::number(ProjectGroup)) << "the new file's group at its first write";
            EXPECT_EQ(first[2], QByteArray::number(before.st_mode & 07777, 8)) << "the new file's mode at its first write";
            EXPECT_EQ(first[3], QByteArray("user.k4m")) << "the new file's attributes at its first write";
        }
        EXPECT_EQ(ReadAll(path), WriteKeytable(OtherRecord()));
        const struct stat after = StatusOf(path);
        EXPECT_EQ(after.st_ino != before.st_ino, c.Replaced);
        EXPECT_EQ(after.st_uid, before.st_uid);
        EXPECT_EQ(after.st_gid, ProjectGroup);
        EXPECT_EQ(after.st_mode, before.st_mode);
        EXPECT_EQ(AttributeOf(path, "user.k4m"), QByteArray("kept"));
        EXPECT_EQ(AttributeOf(path, "system.posix_acl_access"), accessList);
        QList<QByteArray> attributes = {"user.k4m"};
        if (c.AccessList)
            attributes.prepend("system.posix_acl_access");
        if (c.RootsAttribute)
            attributes.prepend(c.RootsAttribute);
        EXPECT_EQ(AttributeNamesOf(path), attributes);
        EXPECT_EQ(Entries(folder), QStringList{QStringLiteral("shared.qel")});
        ASSERT_TRUE(QFile::remove(path));
        if (c.InheritingFolder) {
            ASSERT_EQ(removexattr(NativePath(folder).constData(), "system.posix_acl_default"), 0);
        }
    }
}

// A file with two links: a save through one shows in both; the file stays one file.
TEST_F(KeytableOnDisk, HardLinksBothShowTheSavedFile)
{
    const QString first = Path(QStringLiteral("first.qel"));
    const QString second = Path(QStringLiteral("second.qel"));
    // Longer than the new file, so that a write in place must cut it to the new length.
    QStringList longer = SampleLines();
    longer.append(QStringList(300, QStringLiteral("# a comment line that the new file must not keep")));
    ASSERT_TRUE(WriteAll(first, Utf16LeFile(longer)));
    ASSERT_EQ(link(NativePath(first).constData(), NativePath(second).constData()), 0);

    ASSERT_TRUE(SaveKeytableFile(first, OtherRecord()));
    EXPECT_EQ(ReadAll(first), WriteKeytable(OtherRecord()));
    EXPECT_EQ(LoadKeytableFile(second), OtherRecord());
    EXPECT_EQ(ReadAll(second), WriteKeytable(OtherRecord()));
    EXPECT_EQ(StatusOf(first).st_ino, StatusOf(second).st_ino);
    EXPECT_EQ(StatusOf(first).st_nlink, nlink_t(2));
}

// A save through a symbolic link writes the file that the kernel finds through it, made when it is
// not there yet, also through a linked folder and "..", and to a name that is not UTF-8 (names are
// bytes); the link stays a link.
TEST_F(KeytableOnDisk, ASymbolicLinkStaysALinkAndItsFileIsSaved)
{
    struct Case {
        const char* Name;
        QByteArray Holds;  // what the link holds
        QByteArray File;   // the file that the kernel finds through it
        bool FileThere;
    };
    ASSERT_TRUE(QDir(Folder.path()).mkpath(QStringLiteral("a/b")));
    ASSERT_TRUE(QFile::link(QStringLiteral("a/b"), Path(QStringLiteral("s"))));
    const QByteArray folder = NativePath(Folder.path());
    const Case cases[] = {
        {"to a file", folder + "/target.qel", folder + "/target.qel", true},
        {"to a name that is not there yet", folder + "/later.qel", folder + "/later.qel", false},
        // ".." leaves the folder that s links to, not s itself.
        {"through a linked folder and ..", "s/../deep.qel", folder + "/a/deep.qel", true},
        // Latin-1 "Ä", as an older system or a copied disk names files.
        {"to a name that is not UTF-8", folder + "/\xC4nderung.qel", folder + "/\xC4nderung.qel", true},
    };
    // QTemporaryDir cannot remove a name that a QString cannot hold.
    const auto removeNotUtf8 = qScopeGuard([&] { ::unlink((folder + "/\xC4nderung.qel").constData()); });
    int number = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        if (c.FileThere) {
            ASSERT_TRUE(WriteNamed(c.File, WriteKeytable(SampleRecord())));
        }
        const QString linkPath = Path(QStringLiteral("link%1.qel").arg(++number));
        ASSERT_EQ(symlink(c.Holds.constData(), NativePath(linkPath).constData()), 0);
        const QStringList entries = Entries(Folder.path());

        ASSERT_TRUE(SaveKeytableFile(linkPath, OtherRecord()));
        EXPECT_EQ(LinkText(linkPath), c.Holds);
        EXPECT_EQ(ReadNamed(c.File), WriteKeytable(OtherRecord()));
        if (c.FileThere) {
            EXPECT_EQ(Entries(Folder.path()), entries) << "a file was made beside the link";
        }
    }
}

// What the name is given to after the save looked is left alone, and the save fails: a name that
// held no file is made exclusively, so a link to one of the user's files or a file put there is
// neither followed nor written; a file made through a link must be the user's new one; and the file
// that was looked at must be the one replaced or written in place.
TEST_F(KeytableOnDisk, WhatTakesTheNameAfterTheSaveLookedIsLeftAlone)
{
    K4M_NEEDS(privilege::OtherUsersMapped(), privilege::OtherUsers);
    K4M_NEEDS(privilege::FuseMounts(), privilege::Fuse);
    const QString victim = Path(QStringLiteral("victim.qel"));
    const QByteArray victimBytes = WriteKeytable(SampleRecord());
    ASSERT_TRUE(WriteAll(victim, victimBytes));
    const QByteArray old = Utf16LeFile(QStringList(10, QStringLiteral("# old")));
    const auto linkToVictim = [&](const QString& path) { return QFile::remove(path) && QFile::link(victim, path); };
    const auto nothing = [](const QString&) { return true; };
    struct Case {
        const char* Name;
        std::function<bool(const QString&)> Before;  // what the name holds when the save looks
        std::function<bool(const QString&)> Take;    // what it is given to right after
        std::function<void(const QString&)> Check;
        bool ByNobody = false;  // else by root, this test's own user
        QString At = {};        // the name saved to, when not one of the test's folder
    };
    const QString later = Path(QStringLiteral("later.qel"));
    const QString laterOwn = Path(QStringLiteral("later-own.qel"));
    // Whoever owns a folder that the user may not write can give the name of the user's file to
    // another of the user's files.
    ASSERT_EQ(chmod(NativePath(Folder.path()).constData(), 0755), 0);
    const QByteArray othersBytes = Utf16LeFile(QStringList(10, QStringLiteral("# another file of the user's")));
    const auto usersFiles = [&](const QString& path) {
        return WriteAll(path, old) && WriteAll(path + u'~', othersBytes)
               && chown(NativePath(path).constData(), NobodyId, NobodyId) == 0
               && chown(NativePath(path + u'~').constData(), NobodyId, NobodyId) == 0;
    };
    // Another disk whose first file has the inode number of this disk's first file: the name of a
    // file with two links here is given to that file, mounted over it.
    TmpfsMount here(Path(QStringLiteral("here")));
    TmpfsMount there(Path(QStringLiteral("there")));
    K4M_NEEDS(here.Mount(64), privilege::Mounts);
    K4M_NEEDS(there.Mount(64), privilege::Mounts);
    const QString twoLinksHere = here.Folder + QStringLiteral("/first.qel");
    const QString firstThere = there.Folder + QStringLiteral("/first.qel");
    ASSERT_TRUE(WriteAll(twoLinksHere, old));
    ASSERT_EQ(link(NativePath(twoLinksHere).constData(), NativePath(twoLinksHere + u'2').constData()), 0);
    ASSERT_TRUE(WriteAll(firstThere, victimBytes));
    const bool sameNumbers = StatusOf(twoLinksHere).st_ino == StatusOf(firstThere).st_ino;
    const auto unmountThere = qScopeGuard([&] { umount2(NativePath(twoLinksHere).constData(), MNT_DETACH); });
    // A disk that shows one inode number for every file: a link in place of a file there differs
    // from it in its kind alone.
    FaultyDisk oneNumber(Path(QStringLiteral("one-number-source")), Path(QStringLiteral("one-number")));
    ASSERT_TRUE(oneNumber.Mount({QStringLiteral("--inode"), QStringLiteral("7")}));
    const Case cases[] = {
        {"a symbolic link to the user's file, at a free name", nothing,
         [&](const QString& path) { return QFile::link(victim, path); },
         [&](const QString& path) { EXPECT_EQ(QFileInfo(path).symLinkTarget(), victim); }},
        // Empty, as a file just made by the save would be.
        {"an empty file, at a free name", nothing, [](const QString& path) { return WriteAll(path, QByteArray()); },
         [](const QString& path) { EXPECT_EQ(ReadAll(path), QByteArray()); }},
        // Not empty, so not a file that the save could have made.
        {"a file of the user's with content, at the name a link points to",
         [&](const QString& path) { return QFile::link(laterOwn, path); },
         [&](const QString&) { return WriteAll(laterOwn, othersBytes); },
         [&](const QString&) { EXPECT_EQ(ReadAll(laterOwn), othersBytes); }},
        {"another user's empty file, at the name a link points to", [&](const QString& path) { return QFile::link(later, path); },
         [&](const QString&) {
             return WriteAll(later, QByteArray()) && chown(NativePath(later).constData(), OtherUserId, OtherUserId) == 0
                    && chmod(NativePath(later).constData(), 0666) == 0;
         },
         [&](const QString&) {
             EXPECT_EQ(ReadAll(later), QByteArray());
             EXPECT_EQ(StatusOf(later).st_uid, OtherUserId);
         }},
        {"a link to the user's file, in place of the user's own file", [&](const QString& path) { return WriteAll(path, old); },
         linkToVictim, [&](const QString& path) { EXPECT_EQ(QFileInfo(path).symLinkTarget(), victim); }},
        {"a link to the user's file, in place of a file with two links",
         [&](const QString& path) {
             return WriteAll(path, old) && link(NativePath(path).constData(), NativePath(path + u'2').constData()) == 0;
         },
         linkToVictim, [&](const QString& path) { EXPECT_EQ(ReadAll(path + u'2'), old); }},
        {"another of the user's files, at the name of the user's file in a folder the user may not write", usersFiles,
         [](const QString& path) { return ::rename(NativePath(path + u'~').constData(), NativePath(path).constData()) == 0; },
         [&](const QString& path) { EXPECT_EQ(ReadAll(path), othersBytes); }, true},
        {"a file of another disk with the same inode number, mounted over a file with two links", nothing,
         [&](const QString& path) {
             return mount(NativePath(firstThere).constData(), NativePath(path).constData(), nullptr, MS_BIND, nullptr) == 0;
         },
         [&](const QString&) { EXPECT_EQ(ReadAll(firstThere), victimBytes); }, false, twoLinksHere},
        {"a link to the user's file, in place of the user's own file, where every file shows one inode number",
         [&](const QString& path) { return WriteAll(path, old); }, linkToVictim,
         [&](const QString& path) { EXPECT_EQ(QFileInfo(path).symLinkTarget(), victim); }, false,
         oneNumber.Folder + QStringLiteral("/own.qel")},
    };
    int number = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        ++number;
        if (c.At == twoLinksHere && !sameNumbers)
            continue;
        const QString path = c.At.isEmpty() ? Path(QStringLiteral("name%1.qel").arg(number)) : c.At;
        ASSERT_TRUE(c.Before(path));
        if (c.ByNobody) {
            EXPECT_EQ(SaveAsNobody(path, OtherRecord(), {}, [&](const QString& looked) { return looked == path && c.Take(path); }),
                      UserSave::Failed);
        } else {
            bool taken = false;
            {
                const AfterLooking take([&](const QString& looked) { taken = looked == path && c.Take(path); });
                EXPECT_FALSE(SaveKeytableFile(path, OtherRecord()));
            }
            ASSERT_TRUE(taken);
        }
        EXPECT_EQ(ReadAll(victim), victimBytes);
        c.Check(path);
    }
    if (!sameNumbers)
        GTEST_SKIP() << "the row of a file of another disk proves nothing: two new tmpfs give their first files "
                        "different inode numbers here";
}

// A file that the folder may not rename another over (a file mounted there, say) is written in
// place.
TEST_F(KeytableOnDisk, AFileThatCannotBeReplacedIsWrittenInPlace)
{
    const QString source = Path(QStringLiteral("source.qel"));
    const QString mounted = Path(QStringLiteral("mounted.qel"));
    ASSERT_TRUE(WriteAll(source, WriteKeytable(SampleRecord())));
    ASSERT_TRUE(WriteAll(mounted, QByteArray()));
    ASSERT_EQ(mount(NativePath(source).constData(), NativePath(mounted).constData(), nullptr, MS_BIND, nullptr), 0)
        << std::strerror(errno);
    const auto unmount = qScopeGuard([&] { umount2(NativePath(mounted).constData(), MNT_DETACH); });

    EXPECT_TRUE(SaveKeytableFile(mounted, OtherRecord()));
    EXPECT_EQ(ReadAll(mounted), WriteKeytable(OtherRecord()));
    EXPECT_EQ(ReadAll(source), WriteKeytable(OtherRecord()));
    EXPECT_EQ(Entries(Folder.path()), (QStringList{QStringLiteral("mounted.qel"), QStringLiteral("source.qel")}));
}

// The user's own file whose name leaves no room for the suffix of the new file beside it (the disk
// takes names of up to 255 bytes) is written in place: it keeps its inode, has the new content, and
// nothing is left beside it. One byte shorter, it is still replaced.
TEST_F(KeytableOnDisk, AFileWhoseNameLeavesNoRoomForANewFileIsWrittenInPlace)
{
    struct Case {
        int NameBytes;
        bool Replaced;
    };
    const Case cases[] = {{248, true}, {249, false}, {255, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.NameBytes);
        const QString name = QString(c.NameBytes - 4, u'n') + QStringLiteral(".qel");
        const QString path = Path(name);
        ASSERT_TRUE(WriteAll(path, WriteKeytable(SampleRecord())));
        const ino_t before = StatusOf(path).st_ino;

        EXPECT_TRUE(SaveKeytableFile(path, OtherRecord()));
        EXPECT_EQ(ReadAll(path), WriteKeytable(OtherRecord()));
        EXPECT_EQ(StatusOf(path).st_ino != before, c.Replaced);
        EXPECT_EQ(Entries(Folder.path()), QStringList{name});
        ASSERT_TRUE(QFile::remove(path));
    }
}

// A file that the user may not write (mode 444) is refused, the user's own too, as desktop editors
// refuse it: the save fails, the file stays byte for byte, and nothing is made beside it, not even
// for a moment.
TEST_F(KeytableOnDisk, AFileThatTheUserMayNotWriteIsRefused)
{
    struct Case {
        const char* Name;
        uid_t FileOwner;
    };
    const Case cases[] = {{"the user's own file", NobodyId}, {"another user's file", OtherUserId}};
    K4M_NEEDS(privilege::OtherUsersMapped(), privilege::OtherUsers);
    ASSERT_EQ(chmod(NativePath(Folder.path()).constData(), 0755), 0);
    const QString folder = Path(QStringLiteral("folder"));
    ASSERT_TRUE(QDir().mkpath(folder));
    ASSERT_EQ(chmod(NativePath(folder).constData(), 0777), 0);
    const QString path = folder + QStringLiteral("/read-only.qel");
    const QByteArray old = WriteKeytable(SampleRecord());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        ASSERT_TRUE(WriteAll(path, old));
        ASSERT_EQ(chown(NativePath(path).constData(), c.FileOwner, c.FileOwner), 0) << std::strerror(errno);
        ASSERT_EQ(chmod(NativePath(path).constData(), 0444), 0);
        const ino_t before = StatusOf(path).st_ino;
        const Descriptor watch(inotify_init1(IN_NONBLOCK | IN_CLOEXEC));
        ASSERT_GE(inotify_add_watch(watch.Get(), NativePath(folder).constData(), IN_CREATE), 0);

        EXPECT_EQ(SaveAsNobody(path, OtherRecord()), UserSave::Failed);
        EXPECT_EQ(ReadAll(path), old);
        EXPECT_EQ(StatusOf(path).st_ino, before);
        char event[4096];
        EXPECT_LT(read(watch.Get(), event, sizeof event), 0) << "a file was made in the folder";
        ASSERT_TRUE(QFile::remove(path));
    }
}

// A named pipe that nobody reads is not written, and not waited on: the save fails at once and
// the pipe stays a pipe. Should the save wait all the same, the guard opens the pipe for reading.
TEST_F(KeytableOnDisk, ANamedPipeThatNobodyReadsIsNotWaitedOn)
{
    const QString pipe = Path(QStringLiteral("pipe.qel"));
    ASSERT_TRUE(MakeFifo(pipe));
    Descriptor reader;
    {
        WaitGuard guard([&] {
            reader.Reset(::open(NativePath(pipe).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC));
            return true;
        });
        EXPECT_FALSE(SaveKeytableFile(pipe, OtherRecord()));
        EXPECT_FALSE(guard.Released()) << "the save waited on the pipe";
    }
    EXPECT_TRUE(S_ISFIFO(StatusOf(pipe, false).st_mode));
}

// A named pipe with a reader and a device (a null device, as /dev/null is) are written in place:
// the save succeeds, the reader gets the whole file, and each stays what it was.
TEST_F(KeytableOnDisk, APipeWithAReaderAndADeviceAreWrittenInPlace)
{
    const QString pipe = Path(QStringLiteral("pipe.qel"));
    ASSERT_TRUE(MakeFifo(pipe));
    const Descriptor reader(::open(NativePath(pipe).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC));
    ASSERT_TRUE(reader.IsOpen());
    EXPECT_TRUE(SaveKeytableFile(pipe, OtherRecord())) << "a named pipe with a reader";
    QByteArray got(KEYTABLE_FILE_BYTES + 1, '\0');
    got.truncate(std::max<ssize_t>(::read(reader.Get(), got.data(), std::size_t(got.size())), 0));
    EXPECT_EQ(got, WriteKeytable(OtherRecord())) << "what the reader got";
    EXPECT_TRUE(S_ISFIFO(StatusOf(pipe, false).st_mode)) << "the pipe was replaced";
    const QString device = Path(QStringLiteral("null"));
    K4M_NEEDS(MadeDevice(device, makedev(1, 3)), privilege::DeviceNodes);
    EXPECT_TRUE(SavedToDevice(device, makedev(1, 3))) << "a null device";
}

}  // namespace
