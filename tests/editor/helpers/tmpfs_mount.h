#pragma once
// A small tmpfs for one test, to make a save fail for real: remounted read-only, or filled up.
// The tests run as root, so file permissions alone prove nothing. Unmounted when it goes.

#include <QByteArray>
#include <QDir>
#include <QString>

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/mount.h>
#include <unistd.h>

#include <vector>

class TmpfsMount {
public:
    explicit TmpfsMount(QString folder)
        : Folder(std::move(folder))
    {
    }
    ~TmpfsMount()
    {
        if (Mounted)
            umount2(Where().constData(), MNT_DETACH);
    }
    TmpfsMount(const TmpfsMount&) = delete;
    TmpfsMount& operator=(const TmpfsMount&) = delete;

    const QString Folder;

    // With inodes, at most that many files: the kernel then also counts the extended attributes
    // of the files against the room that the inodes give (1 KiB each), so that a new file's copy of
    // a large attribute does not fit.
    testing::AssertionResult Mount(int sizeKiB, int inodes = 0)
    {
        if (!QDir().mkpath(Folder))
            return testing::AssertionFailure() << "cannot make " << Folder.toStdString();
        QByteArray options = "size=" + QByteArray::number(sizeKiB) + "k,mode=0755";
        if (inodes > 0)
            options += ",nr_inodes=" + QByteArray::number(inodes);
        if (mount("k4m-test", Where().constData(), "tmpfs", 0, options.constData()) != 0)
            return testing::AssertionFailure() << "cannot mount a tmpfs: " << std::strerror(errno);
        Mounted = true;
        return testing::AssertionSuccess();
    }

    testing::AssertionResult RemountReadOnly()
    {
        if (mount(nullptr, Where().constData(), nullptr, MS_REMOUNT | MS_RDONLY, nullptr) != 0)
            return testing::AssertionFailure() << "cannot remount read-only: " << std::strerror(errno);
        return testing::AssertionSuccess();
    }

    // Fills what is left with the file "filler", so no new file gets its bytes; with leaveKiB, that
    // much stays free, so a larger file fills the disk part way.
    testing::AssertionResult FillUp(int leaveKiB = 0)
    {
        const QByteArray filler = (Folder + QStringLiteral("/filler")).toLocal8Bit();
        const int fd = open(filler.constData(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        if (fd < 0)
            return testing::AssertionFailure() << "cannot create the filler: " << std::strerror(errno);
        const std::vector<char> chunk(4096, 'x');
        while (write(fd, chunk.data(), chunk.size()) > 0) {
        }
        const int error = errno;
        const off_t size = lseek(fd, 0, SEEK_END);
        const bool freed = size >= leaveKiB * 1024 && ftruncate(fd, size - leaveKiB * 1024) == 0;
        close(fd);
        if (error != ENOSPC)
            return testing::AssertionFailure() << "the filler stopped on: " << std::strerror(error);
        if (!freed)
            return testing::AssertionFailure() << "cannot leave " << leaveKiB << " KiB free";
        return testing::AssertionSuccess();
    }

private:
    QByteArray Where() const { return Folder.toLocal8Bit(); }

    bool Mounted = false;
};
