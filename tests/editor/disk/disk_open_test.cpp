// The open of a file on disk, as the Keytable open uses it: it looks before it opens, so it never
// opens what is not a regular file, nor a file of the kernel's own file systems, reads the file it
// looked at whatever takes the name in between, /proc mounted or not, and stops reading at 1 MiB.
// The tests run as root: the kernel's file systems are mounted here, and a missing /proc comes from
// a mount namespace of a child process's own.

#include "disk/disk_open.h"
#include "helpers/faulty_disk.h"
#include "helpers/file_bytes.h"
#include "helpers/on_disk.h"
#include "helpers/special_files.h"
#include "keytable/keytable_cases.h"
#include "keytable/keytable_file.h"
#include "keytable/keytable_format.h"
#include "tests/support/privilege.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QScopeGuard>

#include <gtest/gtest.h>

#include <fcntl.h>
#include <mqueue.h>
#include <sched.h>
#include <signal.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <fstream>
#include <optional>
#include <ostream>
#include <string>

namespace {

// One of the kernel's own file systems, mounted at folder with options while it lives, and a regular
// file of it at File: the one named (a path inside it), else the first at its top, else the first
// below. Where it has none, Why says why and Lack which: the kernel does not know the type (Known is
// false), it cannot be mounted here (a privilege), or it shows no regular file; File then names no
// file. A type that the kernel does not list is not mounted: the mount would load its module.
class KernelFileSystem {
public:
    KernelFileSystem(const QString& folder, const char* type, const QString& file = {}, const char* options = nullptr)
        : Folder(folder)
    {
        QString kind = QString::fromUtf8(type);
        if (options)
            kind += QStringLiteral(" (%1)").arg(QString::fromUtf8(options));
        File = Folder + QStringLiteral("/no-file");
        Known = KnownToTheKernel(type);
        if (!Known) {
            Why = QStringLiteral("%1 is not known to this kernel").arg(kind);
            return;
        }
        const QByteArray name = NativePath(Folder);
        QDir().mkpath(Folder);  // without it the mount fails, and says so
        Mounted = mount("k4m-test", name.constData(), type, 0, options) == 0;
        const int error = errno;
        if (!Mounted) {
            Why = QStringLiteral("%1 cannot be mounted here (%2)").arg(kind, QString::fromUtf8(std::strerror(error)));
            return;
        }
        const QDir::Filters files = QDir::Files | QDir::Hidden | QDir::System;
        QString found = file.isEmpty() ? QDir(Folder).entryList(files, QDir::Name).value(0) : file;
        if (found.isEmpty()) {
            QDirIterator below(Folder, files, QDirIterator::Subdirectories);
            if (below.hasNext())
                found = QDir(Folder).relativeFilePath(below.next());
        }
        if (!found.isEmpty())
            File = Folder + u'/' + found;
        if (!QFileInfo(File).isFile())
            Why = QStringLiteral("%1 shows no regular file here").arg(kind);
    }
    ~KernelFileSystem()
    {
        if (Mounted)
            umount2(NativePath(Folder).constData(), MNT_DETACH);
    }
    KernelFileSystem(const KernelFileSystem&) = delete;
    KernelFileSystem& operator=(const KernelFileSystem&) = delete;

    const QString Folder;
    QString File;
    QString Why;
    bool Known = false;
    bool Mounted = false;

private:
    static bool KnownToTheKernel(const char* type)
    {
        std::ifstream known("/proc/filesystems");
        std::string line;
        while (std::getline(known, line)) {
            if (line.substr(line.find('\t') + 1) == type)
                return true;
        }
        return false;
    }
};

class DiskOpen : public OnDisk {};

TEST_F(DiskOpen, ReadingStopsAtOneMebibyte)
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

    // A file of some GiB (sparse, so it costs no disk) is refused after just over 1 MiB is read.
    const QString huge = Path(QStringLiteral("huge.qel"));
    {
        QFile file(huge);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        ASSERT_TRUE(file.resize(qint64(2) << 30));
    }
    const long long before = BytesReadSoFar();
    EXPECT_EQ(LoadKeytableFile(huge), std::nullopt);
    EXPECT_LT(BytesReadSoFar() - before, 2 << 20);
}

// Only a regular file of stored bytes is opened: anything else is refused from what its name shows,
// before it is opened, and the file looked at is the file read. Nothing stays open, nothing else is
// read, and a writer that waits for a reader of a pipe goes on waiting.
TEST_F(DiskOpen, WhatIsNotARegularFileIsNotOpened)
{
    const QByteArray sample = Utf16LeFile(SampleLines());
    SpecialFiles special;
    ASSERT_TRUE(special.Make(Folder.path(), sample));
    const QString& waitedOn = special.EmptyPipe;
    // A regular file when the open looks, a name given to a full pipe before it reads.
    const QString swapped = Path(QStringLiteral("swapped.qel"));
    ASSERT_TRUE(WriteAll(swapped, sample));
    const QString swappedIn = Path(QStringLiteral("swapped-in.qel"));
    Descriptor swappedInWriter;
    ASSERT_TRUE(MakeFullFifo(swappedIn, swappedInWriter, sample));

    struct Case {
        const char* Name;
        QString File;
        const Descriptor* Holds;  // the pipe that must still hold the whole file afterwards
        std::optional<KeytableRecord> Expected = std::nullopt;
    };
    const Case cases[] = {
        {"a name that is not there", Path(QStringLiteral("missing.qel")), nullptr},
        {"a folder", Folder.path(), nullptr},
        {"a named pipe whose writer waits for a reader", waitedOn, nullptr},
        {"a named pipe whose writer holds a whole file", special.FullPipe, &special.FullPipeWriter},
        {"a terminal", special.Tty.Path, nullptr},
        {"a socket", special.Socket, nullptr},
        // The file that was looked at is the file read, whatever holds the name by then.
        {"a file swapped for a full pipe after the look", swapped, &swappedInWriter, SampleRecord()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        std::optional<WaitingWriter> writer;
        if (c.File == waitedOn)
            writer.emplace(waitedOn);
        bool passedTheLook = false;
        const int descriptors = OpenDescriptorCount();
        {
            const AfterLooking look([&](const QString&) {
                passedTheLook = true;
                if (c.File == swapped) {
                    ASSERT_EQ(::rename(NativePath(swappedIn).constData(), NativePath(swapped).constData()), 0);
                }
            });
            EXPECT_EQ(LoadKeytableFile(c.File), c.Expected);
        }
        EXPECT_EQ(passedTheLook, c.File == swapped) << "refused only after it was opened, or not read";
        EXPECT_EQ(OpenDescriptorCount(), descriptors) << "a descriptor was left open";
        if (writer) {
            EXPECT_FALSE(writer->Released()) << "the pipe was opened";
        }
        if (c.Holds) {
            EXPECT_EQ(BytesInPipe(c.Holds->Get()), sample.size()) << "the pipe was read";
        }
    }
}

// A file of the kernel's own file systems is an interface, not stored bytes: a read can take what it
// gives away (as /proc/kmsg gives its log away) or wait for the kernel. It is refused from what the
// look shows, as what is no regular file, and never opened for reading, so nothing of it is read.
// Each file system is mounted here, as most machines do not mount them all themselves; a namespace
// file is reached through /proc. A FUSE disk gives the FUSE control file system a connection's
// files, and a message queue made here gives the queue file system a file. A file system that this
// kernel does not know, or that shows no file here (pstore without crash records), has nothing to
// refuse: its row is skipped and says so.
struct KernelFile {
    const char* Name;
    const char* Type;  // mounted for the row; none for a file of the machine's own mounts
    QString File = {};  // in the file system, the first found when empty; the whole path without Type
    const char* Options = nullptr;
};

// A row by its name, where GoogleTest would print its bytes.
void PrintTo(const KernelFile& row, std::ostream* out)
{
    *out << row.Name;
}

class KernelFileRefused : public DiskOpen, public testing::WithParamInterface<KernelFile> {};

TEST_P(KernelFileRefused, Unread)
{
    const KernelFile& c = GetParam();
    const std::string type = c.Type ? c.Type : "";
    FaultyDisk fuse(Path(QStringLiteral("fuse-source")), Path(QStringLiteral("fuse")));
    QString inside = c.File;
    if (type == "fusectl") {
        K4M_NEEDS(privilege::FuseMounts(), privilege::Fuse);
        ASSERT_TRUE(fuse.Mount());
        inside = QStringLiteral("%1/waiting").arg(minor(StatusOf(fuse.Folder).st_dev));
    }
    const QByteArray queue = "/k4m-test-" + QByteArray::number(::getpid());
    mqd_t queueMade = mqd_t(-1);
    const auto removeQueue = qScopeGuard([&] {
        if (queueMade != mqd_t(-1)) {
            mq_close(queueMade);
            mq_unlink(queue.constData());
        }
    });
    if (type == "mqueue") {
        queueMade = mq_open(queue.constData(), O_CREAT | O_RDONLY | O_CLOEXEC, 0600, nullptr);
        ASSERT_NE(queueMade, mqd_t(-1)) << std::strerror(errno);
        inside = QString::fromLatin1(queue.mid(1));
    }

    std::optional<KernelFileSystem> mounted;
    QString file = inside;
    if (c.Type) {
        mounted.emplace(Path(QStringLiteral("kernel")), c.Type, inside, c.Options);
        if (!mounted->Known)
            GTEST_SKIP() << mounted->Why.toStdString() << ": nothing of it to refuse here";
        K4M_NEEDS(mounted->Mounted ? testing::AssertionSuccess()
                                   : testing::AssertionFailure() << mounted->Why.toStdString(),
                  privilege::KernelFileSystems);
        if (!mounted->Why.isEmpty())
            GTEST_SKIP() << mounted->Why.toStdString() << ": nothing of it to refuse here";
        file = mounted->File;
    }
    bool passedTheLook = false;
    const AfterLooking look([&](const QString&) { passedTheLook = true; });
    const int descriptors = OpenDescriptorCount();
    int openError = 0;
    EXPECT_EQ(LoadKeytableFile(file, &openError), std::nullopt);
    EXPECT_FALSE(passedTheLook) << "opened for reading, and read";
    EXPECT_EQ(openError, NOT_A_REGULAR_FILE) << "not refused as what is no regular file: " << std::strerror(openError);
    EXPECT_EQ(OpenDescriptorCount(), descriptors) << "a descriptor was left open";
}

INSTANTIATE_TEST_SUITE_P(
    KernelFileSystems, KernelFileRefused,
    testing::Values(KernelFile{"Proc", nullptr, QStringLiteral("/proc/self/status")},
                    KernelFile{"Sys", nullptr, QStringLiteral("/sys/kernel/uevent_seqnum")},
                    KernelFile{"Namespace", nullptr, QStringLiteral("/proc/self/ns/net")},
                    KernelFile{"Tracing", "tracefs", QStringLiteral("README")},
                    KernelFile{"Debug", "debugfs"},
                    KernelFile{"Security", "securityfs"},
                    KernelFile{"CgroupV2", "cgroup2"},
                    KernelFile{"CgroupV1", "cgroup", {}, "none,name=k4m-test"},
                    KernelFile{"Configfs", "configfs"},
                    KernelFile{"PinnedBpfObject", "bpf"},
                    KernelFile{"KeptCrashRecord", "pstore"},
                    KernelFile{"EfiVariable", "efivarfs"},
                    KernelFile{"BinfmtMisc", "binfmt_misc", QStringLiteral("status")},
                    KernelFile{"MessageQueue", "mqueue"},
                    KernelFile{"FuseControl", "fusectl"},
                    KernelFile{"Selinux", "selinuxfs"},
                    KernelFile{"Smack", "smackfs"},
                    KernelFile{"RpcPipes", "rpc_pipefs"},
                    KernelFile{"NfsServer", "nfsd"},
                    KernelFile{"Binderfs", "binder"}),
    [](const testing::TestParamInfo<KernelFile>& info) { return std::string(info.param.Name); });

// Takes /proc away in this process's mount namespace: unmounts it, or covers it with an empty tmpfs
// where a user namespace locks the mounts that it was given.
bool NoProc()
{
    return umount2("/proc", MNT_DETACH) == 0 || mount("k4m-no-proc", "/proc", "tmpfs", MS_RDONLY, nullptr) == 0;
}

// Where /proc is not mounted (a chroot, a bare sandbox), the open cannot go through the descriptor
// of its look: it opens the name and takes it only when it shows the file that was looked at, not
// what is given the name since: a pipe is neither read nor waited on, a terminal does not become
// the editor's, another file is not read, and nothing stays open. Run in a child process with a
// mount namespace of its own, without /proc, and a session without a terminal.
TEST_F(DiskOpen, OpensWhereProcIsNotMounted)
{
    const QByteArray sample = Utf16LeFile(SampleLines());
    const QString file = Path(QStringLiteral("sample.qel"));
    ASSERT_TRUE(WriteAll(file, sample));
    SpecialFiles special;
    ASSERT_TRUE(special.Make(Folder.path(), sample));
    const QString other = Path(QStringLiteral("other.qel"));
    ASSERT_TRUE(WriteAll(other, sample));
    // What the name of a regular file is given to right after the open looked at it.
    const QString swappedIns[] = {special.FullPipe, special.EmptyPipe, special.TerminalLink, other};

    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        alarm(10);  // an open that waits ends the child, and fails the test, instead of hanging it
        if (setsid() < 0 || unshare(CLONE_NEWNS) != 0 || mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0
            || !NoProc() || ::access("/proc/self", F_OK) == 0)
            _exit(2);
        const auto openDescriptors = [] {
            int count = 0;
            for (int fd = 0; fd < 1024; ++fd)
                count += ::fcntl(fd, F_GETFD) >= 0 ? 1 : 0;
            return count;
        };
        const int before = openDescriptors();
        int failures = LoadKeytableFile(file) == SampleRecord() ? 0 : 4;
        int row = 0;
        for (const QString& swappedIn : swappedIns) {
            const QString name = Path(QStringLiteral("swapped%1.qel").arg(++row));
            if (!WriteAll(name, sample))
                _exit(2);
            const AfterLooking swap([&](const QString&) {
                ::rename(NativePath(swappedIn).constData(), NativePath(name).constData());
            });
            if (LoadKeytableFile(name) != std::nullopt)
                failures |= 8;
        }
        if (::open("/dev/tty", O_RDONLY | O_CLOEXEC) >= 0)
            failures |= 16;
        if (openDescriptors() != before)
            failures |= 32;
        _exit(failures);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_FALSE(WIFSIGNALED(status) && WTERMSIG(status) == SIGALRM) << "the open waited on what took the name";
    ASSERT_TRUE(WIFEXITED(status));
    errno = EPERM;
    K4M_NEEDS(WEXITSTATUS(status) != 2, std::string(privilege::Mounts) + ": no /proc in a mount namespace of its own");
    EXPECT_EQ(WEXITSTATUS(status) & 4, 0) << "the file was not read";
    EXPECT_EQ(WEXITSTATUS(status) & 8, 0) << "what was given the name after the look was taken";
    EXPECT_EQ(WEXITSTATUS(status) & 16, 0) << "the terminal became the editor's";
    EXPECT_EQ(WEXITSTATUS(status) & 32, 0) << "a descriptor was left open";
    EXPECT_EQ(BytesInPipe(special.FullPipeWriter.Get()), sample.size()) << "the pipe was read";
}

}  // namespace
