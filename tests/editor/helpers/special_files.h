#pragma once
// Files that are not regular files (a named pipe, a terminal, a socket), for the tests that a
// command never waits on one, one by one or the whole set of them; and a guard that ends such a
// wait after all, so that the test fails instead of hanging.

#include <QByteArray>
#include <QFile>
#include <QString>

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <stop_token>
#include <thread>

#include <fcntl.h>
#include <stdlib.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

// A file descriptor, closed when it goes.
class Descriptor {
public:
    explicit Descriptor(int fd = -1)
        : Fd(fd)
    {
    }
    ~Descriptor() { Close(); }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;

    int Get() const { return Fd; }
    bool IsOpen() const { return Fd >= 0; }
    void Reset(int fd)
    {
        Close();
        Fd = fd;
    }
    void Close()
    {
        if (Fd >= 0)
            ::close(Fd);
        Fd = -1;
    }

private:
    int Fd;
};

// Calls release on a thread of its own once the time limit has passed while it lives, and again
// every 50 ms until release says that it released something. Released() tells whether it had to.
class WaitGuard {
public:
    explicit WaitGuard(std::function<bool()> release,
                       std::chrono::milliseconds limit = std::chrono::seconds(5))
        : Thread([this, release = std::move(release), limit](std::stop_token stop) {
            std::mutex mutex;
            std::unique_lock lock(mutex);
            std::condition_variable_any wake;
            const auto stopped = [] { return false; };
            wake.wait_for(lock, stop, limit, stopped);
            while (!stop.stop_requested()) {
                if (release()) {
                    Fired = true;
                    return;
                }
                wake.wait_for(lock, stop, std::chrono::milliseconds(50), stopped);
            }
        })
    {
    }

    bool Released() const { return Fired; }

private:
    std::atomic<bool> Fired = false;
    std::jthread Thread;  // last: stopped and joined before the rest goes
};

inline QByteArray NativePath(const QString& path) { return QFile::encodeName(path); }

inline bool MakeFifo(const QString& path) { return ::mkfifo(NativePath(path).constData(), 0666) == 0; }

// Opens the named pipe at path for writing when a reader has it open (or waits in its open), writes
// bytes and closes it; false when no reader was there.
inline bool FeedFifo(const QString& path, const QByteArray& bytes)
{
    Descriptor writer(::open(NativePath(path).constData(), O_WRONLY | O_NONBLOCK | O_CLOEXEC));
    if (!writer.IsOpen())
        return false;
    // A pipe holds 64 KiB: more than a whole Keytable file.
    return ::write(writer.Get(), bytes.constData(), std::size_t(bytes.size())) == bytes.size();
}

// Makes a named pipe at path whose writer holds bytes, as a program that wrote a file into it and
// waits for it to be read; writer keeps it open.
inline bool MakeFullFifo(const QString& path, Descriptor& writer, const QByteArray& bytes)
{
    if (!MakeFifo(path))
        return false;
    // Read and write, so that the open need not wait for a reader.
    writer.Reset(::open(NativePath(path).constData(), O_RDWR | O_CLOEXEC));
    return writer.IsOpen() && ::write(writer.Get(), bytes.constData(), std::size_t(bytes.size())) == bytes.size();
}

// The bytes that wait in the pipe behind fd.
inline int BytesInPipe(int fd)
{
    int count = -1;
    return ::ioctl(fd, FIONREAD, &count) == 0 ? count : -1;
}

// A pseudo-terminal: its device node at Path (a character device whose reader waits for input)
// while Controller is open.
struct Terminal {
    Descriptor Controller{::posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC)};
    QString Path;

    Terminal()
    {
        if (Controller.IsOpen() && ::grantpt(Controller.Get()) == 0 && ::unlockpt(Controller.Get()) == 0) {
            if (const char* name = ::ptsname(Controller.Get()))
                Path = QFile::decodeName(name);
        }
    }
};

// A Unix socket bound to path while the descriptor is open.
inline bool BindSocket(Descriptor& socket, const QString& path)
{
    socket.Reset(::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0));
    sockaddr_un address = {};
    address.sun_family = AF_UNIX;
    const QByteArray name = NativePath(path);
    if (!socket.IsOpen() || std::size_t(name.size()) >= sizeof address.sun_path)
        return false;
    std::memcpy(address.sun_path, name.constData(), std::size_t(name.size()));
    return ::bind(socket.Get(), reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
}

// The set of files that are not regular files, made in one folder by Make: a named pipe that
// nobody has opened (a test may start a writer that waits in its open), a named pipe whose writer
// holds bytes, a terminal that nobody types on with a link to it under a name of the folder's, and
// a socket. Each stays as it is while the set lives.
struct SpecialFiles {
    QString EmptyPipe;
    QString FullPipe;
    Descriptor FullPipeWriter;
    Terminal Tty;
    QString TerminalLink;  // a link to Tty's device node, with the suffix a file dialog would add
    QString Socket;
    Descriptor SocketDescriptor;

    testing::AssertionResult Make(const QString& folder, const QByteArray& bytes)
    {
        EmptyPipe = folder + QStringLiteral("/empty-pipe.qel");
        FullPipe = folder + QStringLiteral("/full-pipe.qel");
        TerminalLink = folder + QStringLiteral("/terminal.qel");
        Socket = folder + QStringLiteral("/socket.qel");
        if (!MakeFifo(EmptyPipe) || !MakeFullFifo(FullPipe, FullPipeWriter, bytes))
            return testing::AssertionFailure() << "cannot make the named pipes: " << std::strerror(errno);
        if (Tty.Path.isEmpty())
            return testing::AssertionFailure() << "no pseudo-terminal";
        if (!QFile::link(Tty.Path, TerminalLink))
            return testing::AssertionFailure() << "cannot link to the terminal";
        if (!BindSocket(SocketDescriptor, Socket))
            return testing::AssertionFailure() << "cannot bind the socket: " << std::strerror(errno);
        return testing::AssertionSuccess();
    }
};

// A writer that waits in its open of the named pipe at path for a reader, on a thread of its own,
// as a program that writes into a pipe does. Released() tells whether a reader came; when it goes,
// it lets the writer go itself.
class WaitingWriter {
public:
    explicit WaitingWriter(const QString& path)
        : Path(NativePath(path))
        , Thread([this] {
            Tid = ::gettid();
            Writer.Reset(::open(Path.constData(), O_WRONLY | O_CLOEXEC));
            Opened = true;
        })
    {
        // Only a writer that is in its open can tell a reader that came from one that never did.
        while (!InOpen())
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ~WaitingWriter()
    {
        Descriptor reader(::open(Path.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC));
        Thread.join();
    }
    WaitingWriter(const WaitingWriter&) = delete;
    WaitingWriter& operator=(const WaitingWriter&) = delete;

    // A writer that a reader woke is no longer asleep in its open, even before its open returns.
    bool Released() const { return Opened || !InOpen(); }

private:
    // Whether the thread sleeps in the kernel, which it only does in its open of the pipe.
    bool InOpen() const
    {
        std::ifstream stat("/proc/self/task/" + std::to_string(ThreadId()) + "/stat");
        std::string line;
        std::getline(stat, line);
        const std::size_t end = line.rfind(')');
        return end != std::string::npos && line.size() > end + 2 && line[end + 2] == 'S';
    }
    pid_t ThreadId() const
    {
        while (Tid == 0)
            std::this_thread::yield();
        return Tid;
    }

    const QByteArray Path;
    Descriptor Writer;
    std::atomic<bool> Opened = false;
    std::atomic<pid_t> Tid = 0;
    std::thread Thread;
};

// The descriptors that this process has open.
inline int OpenDescriptorCount()
{
    int count = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator("/proc/self/fd"))
        ++count;
    return count;
}

// The bytes that this process has read so far, from files, pipes and devices alike.
inline long long BytesReadSoFar()
{
    std::ifstream io("/proc/self/io");
    std::string key;
    long long value = 0;
    while (io >> key >> value) {
        if (key == "rchar:")
            return value;
    }
    return -1;
}
