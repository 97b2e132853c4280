// Keytable files on disk: a save never leaves a broken file in place of the old one (read-only
// mount, full file system), replaces a longer file whole, and writes the file in place where a
// new file renamed over it would not be the same file to everybody (another user's file, a second
// link, a mounted file) while a symbolic link stays a link; reading from a path stops at 1 MiB.
// The tests run as root, so file permissions alone prove nothing: the failures come from small
// tmpfs mounts made here, and a user's saves from a child process that has become that user.

#include "helpers/debug_capture.h"
#include "helpers/file_bytes.h"
#include "helpers/qstring_printer.h"
#include "helpers/special_files.h"
#include "helpers/tmpfs_mount.h"
#include "keytable/keytable_cases.h"
#include "keytable/keytable_file.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QScopeGuard>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <grp.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace {

constexpr uid_t NobodyId = 65534;
constexpr uid_t OtherUserId = 65533;  // a user that needs no name

// The status of the file at path, of the link itself when follow is false.
struct stat StatusOf(const QString& path, bool follow = true)
{
    struct stat status = {};
    const int result = follow ? stat(NativePath(path).constData(), &status) : lstat(NativePath(path).constData(), &status);
    EXPECT_EQ(result, 0) << "no status of " << path.toStdString();
    return status;
}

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

class KeytableOnDisk : public testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(Folder.isValid()); }

    QString Path(const QString& name) const { return Folder.filePath(name); }

    QTemporaryDir Folder;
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

TEST_F(KeytableOnDisk, AnEmptyPathIsNotWritten)
{
    EXPECT_FALSE(SaveKeytableFile(QString(), SampleRecord()));
}

TEST_F(KeytableOnDisk, ReadOnlyMountKeepsTheOldFile)
{
    ASSERT_TRUE(Tmpfs.Mount(256));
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

TEST_F(KeytableOnDisk, FullFileSystemKeepsTheOldFile)
{
    ASSERT_TRUE(Tmpfs.Mount(64));
    const QString path = Mount + QStringLiteral("/old.qel");
    const QByteArray old = WriteKeytable(SampleRecord());
    ASSERT_TRUE(WriteAll(path, old));
    // Fill what is left, so the new file cannot get its 32518 bytes.
    ASSERT_TRUE(Tmpfs.FillUp());

    EXPECT_FALSE(SaveKeytableFile(path, OtherRecord()));
    EXPECT_EQ(ReadAll(path), old);
    EXPECT_EQ(Entries(Mount), (QStringList{QStringLiteral("filler"), QStringLiteral("old.qel")}));
}

// Saves by an unprivileged user, in a child process, over a file that root set up. Where the file
// is not the user's own, or no new file may be made beside it, it is written in place: it keeps
// its inode, owner and mode, and the folder gets nothing else.
TEST_F(KeytableOnDisk, AUserSavesInPlaceKeepingOwnerAndInode)
{
    struct Case {
        const char* Name;
        mode_t FolderMode;
        uid_t FileOwner;
    };
    const Case cases[] = {
        {"the user's file where no new file may be made", 0755, NobodyId},
        {"root's file that the user may write, where no new file may be made", 0755, 0},
        {"another user's file in a folder that the user may write", 0777, OtherUserId},
        {"another user's file in a sticky folder such as /tmp", 01777, OtherUserId},
    };
    ASSERT_EQ(chmod(NativePath(Folder.path()).constData(), 0755), 0);
    int number = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        const QString folder = Path(QStringLiteral("folder%1").arg(++number));
        ASSERT_TRUE(QDir().mkpath(folder));
        ASSERT_EQ(chmod(NativePath(folder).constData(), c.FolderMode), 0);
        const QString path = folder + QStringLiteral("/shared.qel");
        ASSERT_TRUE(WriteAll(path, Utf16LeFile(QStringList(300, QStringLiteral("# old")))));
        ASSERT_EQ(chown(NativePath(path).constData(), c.FileOwner, c.FileOwner), 0);
        ASSERT_EQ(chmod(NativePath(path).constData(), 0666), 0);
        const struct stat before = StatusOf(path);

        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            if (setgroups(0, nullptr) != 0 || setresgid(NobodyId, NobodyId, NobodyId) != 0
                || setresuid(NobodyId, NobodyId, NobodyId) != 0)
                _exit(2);
            _exit(SaveKeytableFile(path, OtherRecord()) ? 0 : 1);
        }
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFEXITED(status));
        ASSERT_NE(WEXITSTATUS(status), 2) << "cannot become an unprivileged user";
        EXPECT_EQ(WEXITSTATUS(status), 0) << "not saved";

        EXPECT_EQ(ReadAll(path), WriteKeytable(OtherRecord()));
        const struct stat after = StatusOf(path);
        EXPECT_EQ(after.st_ino, before.st_ino);
        EXPECT_EQ(after.st_uid, before.st_uid);
        EXPECT_EQ(after.st_gid, before.st_gid);
        EXPECT_EQ(after.st_mode, before.st_mode);
        EXPECT_EQ(Entries(folder), QStringList{QStringLiteral("shared.qel")});
    }
}

// A file with two links: a save through one shows in both; the file stays one file.
TEST_F(KeytableOnDisk, HardLinksBothShowTheSavedFile)
{
    const QString first = Path(QStringLiteral("first.qel"));
    const QString second = Path(QStringLiteral("second.qel"));
    ASSERT_TRUE(WriteAll(first, WriteKeytable(SampleRecord())));
    ASSERT_EQ(link(NativePath(first).constData(), NativePath(second).constData()), 0);

    ASSERT_TRUE(SaveKeytableFile(first, OtherRecord()));
    EXPECT_EQ(ReadAll(first), WriteKeytable(OtherRecord()));
    EXPECT_EQ(ReadAll(second), WriteKeytable(OtherRecord()));
    EXPECT_EQ(StatusOf(first).st_ino, StatusOf(second).st_ino);
    EXPECT_EQ(StatusOf(first).st_nlink, nlink_t(2));
}

// A save through a symbolic link writes the file that it points to, made when it is not there yet,
// and the link stays a link.
TEST_F(KeytableOnDisk, ASymbolicLinkStaysALinkAndItsFileIsSaved)
{
    for (bool targetThere : {true, false}) {
        SCOPED_TRACE(targetThere ? "to a file" : "to a name that is not there yet");
        const QString target = Path(targetThere ? QStringLiteral("target.qel") : QStringLiteral("later.qel"));
        const QString linkPath = Path(targetThere ? QStringLiteral("link.qel") : QStringLiteral("dangling.qel"));
        if (targetThere) {
            ASSERT_TRUE(WriteAll(target, WriteKeytable(SampleRecord())));
        }
        ASSERT_TRUE(QFile::link(target, linkPath));

        ASSERT_TRUE(SaveKeytableFile(linkPath, OtherRecord()));
        EXPECT_EQ(QFileInfo(linkPath).symLinkTarget(), target);
        EXPECT_EQ(ReadAll(target), WriteKeytable(OtherRecord()));
    }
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

TEST_F(KeytableOnDisk, ReadingStopsAtOneMebibyte)
{
    // The sample file and one comment line that brings it to exactly 1 MiB.
    const QByteArray sample = Utf16LeFile(SampleLines());
    const qsizetype padding = (KEYTABLE_MAX_BYTES - sample.size()) / 2 - 2;
    const QByteArray full = Utf16LeFile({u'#' + QString(padding, u'x')}) + sample;
    ASSERT_EQ(full.size(), 1 << 20);

    const QString path = Path(QStringLiteral("large.qel"));
    ASSERT_TRUE(WriteAll(path, full));
    EXPECT_EQ(LoadKeytableFile(path), SampleRecord());

    ASSERT_TRUE(WriteAll(path, full + '\n'));  // one byte more, no whole character
    EXPECT_EQ(LoadKeytableFile(path), std::nullopt);
    EXPECT_EQ(ReadKeytable(full + '\n'), std::nullopt);
}

TEST_F(KeytableOnDisk, WhatCannotBeOpenedIsNotRead)
{
    EXPECT_EQ(LoadKeytableFile(Path(QStringLiteral("missing.qel"))), std::nullopt);
    EXPECT_EQ(LoadKeytableFile(Folder.path()), std::nullopt);
}

}  // namespace
