#pragma once
// A folder of one test served again through the k4m_faulty_disk program (FUSE), as a network or
// removable disk would serve it, with the switches given (tests/support/faulty_disk.cpp lists
// them: a fixed owner or mode, new files of another owner or with an attribute, a failing rename,
// close, flush, create, change of mode or owner, set of an attribute or rewrite, a log of first
// writes). Unmounted, and the program ended, when it goes. Needs K4M_FAULTY_DISK defined as the
// program's path.

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>
#include <QStringList>

#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <thread>
#include <vector>

#include <signal.h>
#include <spawn.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>

extern char** environ;

class FaultyDisk {
public:
    // Serves source at folder; both are made when missing.
    FaultyDisk(QString source, QString folder)
        : Source(std::move(source))
        , Folder(std::move(folder))
    {
    }
    ~FaultyDisk() { Unmount(); }
    FaultyDisk(const FaultyDisk&) = delete;
    FaultyDisk& operator=(const FaultyDisk&) = delete;

    const QString Source;
    const QString Folder;

    testing::AssertionResult Mount(const QStringList& switches = {})
    {
        if (!QDir().mkpath(Source) || !QDir().mkpath(Folder))
            return testing::AssertionFailure() << "cannot make " << Folder.toStdString();
        const dev_t before = DeviceOf(Folder);
        std::vector<QByteArray> arguments = {K4M_FAULTY_DISK, QFile::encodeName(Source), QFile::encodeName(Folder)};
        for (const QString& word : switches)
            arguments.push_back(QFile::encodeName(word));
        std::vector<char*> argv;
        for (QByteArray& argument : arguments)
            argv.push_back(argument.data());
        argv.push_back(nullptr);
        if (posix_spawn(&Program, argv[0], nullptr, nullptr, argv.data(), environ) != 0)
            return testing::AssertionFailure() << "cannot start " << K4M_FAULTY_DISK;
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (DeviceOf(Folder) == before) {
            int status = 0;
            if (waitpid(Program, &status, WNOHANG) == Program) {
                Program = -1;
                return testing::AssertionFailure() << "k4m_faulty_disk ended without mounting (FUSE missing?)";
            }
            if (std::chrono::steady_clock::now() > deadline)
                return testing::AssertionFailure() << "k4m_faulty_disk did not mount in 10 s";
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        return testing::AssertionSuccess();
    }

    void Unmount()
    {
        if (Program < 0)
            return;
        umount2(QFile::encodeName(Folder).constData(), MNT_DETACH);
        // Unmounted, it ends by itself; should it not, it is ended.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        int status = 0;
        while (waitpid(Program, &status, WNOHANG) == 0) {
            if (std::chrono::steady_clock::now() > deadline) {
                kill(Program, SIGKILL);
                waitpid(Program, &status, 0);
                break;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        Program = -1;
    }

private:
    static dev_t DeviceOf(const QString& path)
    {
        struct stat status {};
        return stat(QFile::encodeName(path).constData(), &status) == 0 ? status.st_dev : 0;
    }

    pid_t Program = -1;
};
