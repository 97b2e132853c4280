// Keytable files on disk: a save never leaves a broken file in place of the old one (read-only
// mount, full file system), replaces a longer file whole, writes in place where only the file may
// be written; reading from a path stops at 1 MiB. The tests run as root, so file permissions
// alone prove nothing: the failures come from small tmpfs mounts made here.

#include "helpers/debug_capture.h"
#include "helpers/file_bytes.h"
#include "helpers/qstring_printer.h"
#include "helpers/tmpfs_mount.h"
#include "keytable/keytable_cases.h"
#include "keytable/keytable_file.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

constexpr uid_t NobodyId = 65534;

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

// A user who may write the file but not create files beside it: the file is written in place.
TEST_F(KeytableOnDisk, WritesInPlaceWhenOnlyTheFileMayBeWritten)
{
    const QString locked = Path(QStringLiteral("locked"));
    ASSERT_TRUE(QDir().mkpath(locked));
    ASSERT_EQ(chmod(Folder.path().toLocal8Bit().constData(), 0755), 0);
    ASSERT_EQ(chmod(locked.toLocal8Bit().constData(), 0755), 0);
    const QString path = locked + QStringLiteral("/shared.qel");
    ASSERT_TRUE(WriteAll(path, Utf16LeFile(QStringList(300, QStringLiteral("# old")))));
    ASSERT_EQ(chmod(path.toLocal8Bit().constData(), 0666), 0);
    struct stat before = {};
    ASSERT_EQ(stat(path.toLocal8Bit().constData(), &before), 0);

    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        if (setgid(NobodyId) != 0 || setuid(NobodyId) != 0)
            _exit(2);
        _exit(SaveKeytableFile(path, OtherRecord()) ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    ASSERT_NE(WEXITSTATUS(status), 2) << "cannot become an unprivileged user";
    EXPECT_EQ(WEXITSTATUS(status), 0);

    EXPECT_EQ(ReadAll(path), WriteKeytable(OtherRecord()));
    struct stat after = {};
    ASSERT_EQ(stat(path.toLocal8Bit().constData(), &after), 0);
    EXPECT_EQ(after.st_ino, before.st_ino);
    EXPECT_EQ(Entries(locked), QStringList{QStringLiteral("shared.qel")});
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
