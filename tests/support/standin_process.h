#pragma once
// Whole programs against the keyboard stand-in program (k4m_keyboard_standin): child processes
// with their output in files, stand-ins started and stopped as they are meant to be, commands
// run in the private mount namespace that shows a stand-in as plugged in
// (tests/support/keyboard_namespace.sh), and the files they leave. Needs K4M_STANDIN and
// K4M_NAMESPACE_SCRIPT defined as the paths of the two.

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <optional>
#include <sstream>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

extern char** environ;

namespace standin {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;
using Bytes = std::vector<std::uint8_t>;

inline std::string ReadText(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

inline Bytes ReadBytes(const fs::path& path)
{
    const std::string text = ReadText(path);
    return {text.begin(), text.end()};
}

inline void WriteBytes(const fs::path& path, const Bytes& bytes)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// KEY=value lines, as the stand-in writes them.
inline std::map<std::string, std::string> ReadEnv(const fs::path& path)
{
    std::map<std::string, std::string> values;
    std::istringstream in(ReadText(path));
    for (std::string line; std::getline(in, line);) {
        if (const auto eq = line.find('='); eq != std::string::npos)
            values[line.substr(0, eq)] = line.substr(eq + 1);
    }
    return values;
}

class TempDir {
public:
    TempDir()
    {
        std::string pattern = (fs::temp_directory_path() / "k4m-ns-test-XXXXXX").string();
        if (!::mkdtemp(pattern.data()))
            throw std::runtime_error("mkdtemp");
        Path = pattern;
    }
    ~TempDir()
    {
        std::error_code ec;
        fs::remove_all(Path, ec);
    }
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    fs::path Path;
};

// A child process whose standard output and error go to files.
class Process {
public:
    Process(const std::vector<std::string>& argv, const fs::path& out, const fs::path& err,
            const std::vector<std::string>& extraEnv = {})
        : OutPath(out), ErrPath(err)
    {
        std::vector<char*> args;
        for (const std::string& a : argv)
            args.push_back(const_cast<char*>(a.c_str()));
        args.push_back(nullptr);
        std::vector<std::string> envStrings;
        for (char** e = environ; *e; ++e)
            envStrings.emplace_back(*e);
        envStrings.insert(envStrings.end(), extraEnv.begin(), extraEnv.end());
        std::vector<char*> env;
        for (std::string& e : envStrings)
            env.push_back(e.data());
        env.push_back(nullptr);

        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
        posix_spawn_file_actions_addopen(&actions, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        posix_spawn_file_actions_addopen(&actions, 2, err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        const int failed = posix_spawnp(&Pid, args[0], &actions, nullptr, args.data(), env.data());
        posix_spawn_file_actions_destroy(&actions);
        if (failed)
            throw std::runtime_error("cannot start " + argv[0]);
    }

    ~Process()
    {
        if (Pid > 0 && !Status) {
            ::kill(Pid, SIGKILL);
            ::waitpid(Pid, nullptr, 0);
        }
    }

    Process(const Process&) = delete;
    Process& operator=(const Process&) = delete;

    pid_t Id() const { return Pid; }

    // The exit status, or -signal; nullopt while it runs after `limit`.
    std::optional<int> Wait(std::chrono::milliseconds limit = 30s)
    {
        const auto deadline = Clock::now() + limit;
        while (!Status) {
            int raw = 0;
            const pid_t done = ::waitpid(Pid, &raw, WNOHANG);
            if (done == Pid)
                Status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -WTERMSIG(raw);
            else if (Clock::now() > deadline)
                return std::nullopt;
            else
                std::this_thread::sleep_for(5ms);
        }
        return Status;
    }

    bool Running() { return !Wait(0ms).has_value(); }
    void Signal(int signal) { ::kill(Pid, signal); }
    std::string Out() const { return ReadText(OutPath); }
    std::string Err() const { return ReadText(ErrPath); }

private:
    pid_t Pid = -1;
    std::optional<int> Status;
    fs::path OutPath, ErrPath;
};

// Waits until path exists or the process ends.
inline bool WaitForFile(const fs::path& path, Process& process, std::chrono::milliseconds limit = 10s)
{
    const auto deadline = Clock::now() + limit;
    while (!fs::exists(path)) {
        if (!process.Running() || Clock::now() > deadline)
            return false;
        std::this_thread::sleep_for(5ms);
    }
    return true;
}

// One k4m_keyboard_standin, ready once its standin.env is there.
class StandIn {
public:
    StandIn(const fs::path& dir, std::vector<std::string> args) : State(dir / "state")
    {
        fs::create_directories(dir);
        std::vector<std::string> argv = {K4M_STANDIN, "--state", State.string()};
        argv.insert(argv.end(), args.begin(), args.end());
        Server.emplace(argv, dir / "standin.out", dir / "standin.err");
        if (!WaitForFile(State / "standin.env", *Server)) {
            Stop();
            throw std::runtime_error("the stand-in did not get ready: " + Server->Err());
        }
        Ready = ReadEnv(State / "standin.env");
    }

    // A stand-in killed outright would leave its mount behind: it is stopped as it is meant to be.
    ~StandIn()
    {
        if (Server && Server->Running())
            Stop();
    }
    StandIn(const StandIn&) = delete;
    StandIn& operator=(const StandIn&) = delete;

    std::string Sysfs() const { return Ready.at("K4M_SYSFS"); }
    std::string Dev() const { return Ready.at("K4M_DEV"); }
    Bytes InitialFlash() const { return ReadBytes(State / "flash-initial.bin"); }

    // Stops it with signal; its exit status.
    std::optional<int> Stop(int signal = SIGTERM)
    {
        Server->Signal(signal);
        return Server->Wait(10s);
    }
    // After Stop.
    Bytes Flash() const { return ReadBytes(State / "flash.bin"); }
    std::map<std::string, std::string> Result() const { return ReadEnv(State / "result.env"); }

    fs::path State;
    std::map<std::string, std::string> Ready;
    std::optional<Process> Server;
};

inline std::vector<std::string> InNamespace(const StandIn& keyboard, std::vector<std::string> command)
{
    std::vector<std::string> argv = {"bash", K4M_NAMESPACE_SCRIPT, "run", keyboard.Sysfs(), keyboard.Dev(), "--"};
    argv.insert(argv.end(), command.begin(), command.end());
    return argv;
}

// Runs argv to its end; its status and standard output.
struct Ran {
    std::optional<int> Status;
    std::string Out, Err;
};

inline Ran RunToEnd(const fs::path& dir, const std::string& name, const std::vector<std::string>& argv,
             const std::vector<std::string>& env = {})
{
    Process process(argv, dir / (name + ".out"), dir / (name + ".err"), env);
    Ran ran;
    ran.Status = process.Wait(60s);
    ran.Out = process.Out();
    ran.Err = process.Err();
    return ran;
}

}  // namespace standin
