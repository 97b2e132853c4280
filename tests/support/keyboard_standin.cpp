// k4m_keyboard_standin: the keyboard model served through FUSE as a program of its own, for tests
// that run whole programs against it (in a mount namespace that shows it as plugged in).
//
//   k4m_keyboard_standin --state DIR (--seed N | --flash FILE) [switches]
//
// The flash is the 7936 bytes of FILE, or bytes drawn from the seed (std::mt19937, so the same
// seed gives the same flash everywhere). Switches of the keyboard model:
//   --no-reply-from N   exchanges from index N on (0-based) get no reply
//   --no-reply-at N     exchange N (0-based) gets no reply, the ones after it do; may be given
//                       for several exchanges
//   --late-reply-at N   the reply of exchange N comes after the reader has given up
//   --overdue-reply N:MS   the reply of exchange N comes MS ms after its reader's 1000 ms are
//                       up, and the replies behind it come after it (the keyboard works off its
//                       requests in order); may be given for several exchanges
//   --short-reply N     replies deliver only N bytes, report-id byte counted
//   --unplug-after N    the keyboard is gone after N exchanges
//   --locked            the keyboard reports itself locked; erases and block writes change
//                       nothing (the refusal stands at the reply's position 0, which a hidraw
//                       read never delivers)
//   --version HEX       firmware version (bcdDevice), default 0102
//   --serial HEX        serial number, default 12345678
//   --erase-count N     erase count, default 0
//
// Files in DIR:
//   flash-initial.bin   the flash it starts with, written before it is ready
//   standin.env         written last when it is ready (shell assignments): K4M_SYSFS, K4M_DEV
//                       (the two trees), K4M_STANDIN_PID, and the values the device information
//                       shows: K4M_CUSTOM_BYTES, K4M_LOCKED, K4M_ERASE_COUNT, K4M_SERIAL, K4M_VERSION
// On SIGTERM or SIGINT it writes, then unmounts and removes both trees and exits 0:
//   flash.bin           the flash as it is now
//   requests.txt        one line per request received: index, command and block, in hex
//   result.env          written last, once unmounted: K4M_REQUESTS, K4M_ERASE_COUNT, and per
//                       command K4M_READ_BLOCKS, K4M_WRITE_BLOCKS, K4M_ERASES, K4M_INFO_REQUESTS,
//                       K4M_LOCK_KEYS_REQUESTS, K4M_MOUSE_REQUESTS
// Exit status 2 for a wrong command line or flash file, 1 when it cannot mount.

#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <map>
#include <optional>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/fuse_keyboard.h"
#include "tests/support/keyboard_model.h"

namespace fs = std::filesystem;

namespace {

constexpr int EXIT_USAGE = 2;

struct Options {
    fs::path StateDir;
    std::optional<unsigned long> Seed;
    std::optional<fs::path> FlashFile;
};

struct UsageError {
    std::string Text;
};

unsigned long Number(const std::string& option, const std::string& text, int base)
{
    std::size_t end = 0;
    unsigned long value = 0;
    try {
        value = std::stoul(text, &end, base);
    } catch (const std::exception&) {
        end = 0;
    }
    if (text.empty() || end != text.size() || text.front() == '-')
        throw UsageError{option + " takes a number, not \"" + text + "\""};
    return value;
}

unsigned long Bounded(const std::string& option, unsigned long value, unsigned long most)
{
    if (value > most)
        throw UsageError{option + " is at most " + std::to_string(most)};
    return value;
}

std::vector<std::uint8_t> FlashFromSeed(unsigned long seed)
{
    std::mt19937 random(static_cast<std::mt19937::result_type>(seed));
    std::vector<std::uint8_t> flash(IMAGE_BYTES);
    for (std::uint8_t& byte : flash)
        byte = static_cast<std::uint8_t>(random() & 0xFF);
    return flash;
}

std::vector<std::uint8_t> FlashFromFile(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        throw UsageError{"cannot read the flash file " + path.string()};
    std::vector<std::uint8_t> flash((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (flash.size() != IMAGE_BYTES)
        throw UsageError{"the flash file " + path.string() + " holds " + std::to_string(flash.size())
                         + " bytes, not " + std::to_string(IMAGE_BYTES)};
    return flash;
}

Options Parse(int argc, char** argv, KeyboardModel& model)
{
    Options options;
    for (int i = 1; i < argc; ++i) {
        const std::string option = argv[i];
        const auto value = [&]() -> std::string {
            if (i + 1 >= argc)
                throw UsageError{option + " needs a value"};
            return argv[++i];
        };
        const auto index = [&] { return static_cast<int>(Bounded(option, Number(option, value(), 10), 1u << 20)); };
        if (option == "--state")
            options.StateDir = value();
        else if (option == "--seed")
            options.Seed = Number(option, value(), 10);
        else if (option == "--flash")
            options.FlashFile = fs::path(value());
        else if (option == "--no-reply-from")
            model.NoReplyFrom = index();
        else if (option == "--no-reply-at")
            model.NoReplyAt.insert(index());
        else if (option == "--late-reply-at")
            model.LateReplyAt = index();
        else if (option == "--overdue-reply") {
            const std::string text = value();
            const std::size_t colon = text.find(':');
            if (colon == std::string::npos)
                throw UsageError{option + " takes N:MS, not \"" + text + "\""};
            const auto exchange = static_cast<int>(Bounded(option, Number(option, text.substr(0, colon), 10), 1u << 20));
            const auto late = Bounded(option, Number(option, text.substr(colon + 1), 10), 60000);
            model.OverdueReplies[exchange] = std::chrono::milliseconds(late);
        }
        else if (option == "--short-reply")
            model.ShortReply = Bounded(option, Number(option, value(), 10), REPORT_BYTES);
        else if (option == "--unplug-after")
            model.UnplugAfter = index();
        else if (option == "--locked")
            model.Locked = true;
        else if (option == "--version")
            model.VersionNumber = static_cast<std::uint16_t>(Bounded(option, Number(option, value(), 16), 0xFFFF));
        else if (option == "--serial")
            model.SerialNumber = static_cast<std::uint32_t>(Bounded(option, Number(option, value(), 16), 0xFFFFFFFF));
        else if (option == "--erase-count")
            model.EraseCount = static_cast<std::uint16_t>(Bounded(option, Number(option, value(), 10), 0xFFFF));
        else
            throw UsageError{"unknown option " + option};
    }
    if (options.StateDir.empty())
        throw UsageError{"--state DIR is needed"};
    if (options.Seed.has_value() == options.FlashFile.has_value())
        throw UsageError{"give one of --seed N and --flash FILE"};
    return options;
}

void WriteFileAtomically(const fs::path& path, const std::string& bytes)
{
    const fs::path temporary = path.string() + ".part";
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        if (!out.flush())
            throw std::runtime_error("cannot write " + temporary.string());
    }
    fs::rename(temporary, path);
}

std::string Bytes(const std::vector<std::uint8_t>& bytes)
{
    return {bytes.begin(), bytes.end()};
}

std::string Hex(unsigned value, int digits)
{
    char text[16];
    std::snprintf(text, sizeof text, "%0*X", digits, value);
    return text;
}

std::string ReadyEnv(const FuseKeyboard& keyboard, const KeyboardModel& model)
{
    std::string custom;
    for (std::uint8_t byte : model.CustomBytes)
        custom += Hex(byte, 2);
    std::ostringstream env;
    env << "K4M_SYSFS=" << keyboard.SysfsRoot() << "\n"
        << "K4M_DEV=" << keyboard.DevRoot() << "\n"
        << "K4M_STANDIN_PID=" << ::getpid() << "\n"
        << "K4M_CUSTOM_BYTES=" << custom << "\n"
        << "K4M_LOCKED=" << (model.Locked ? 1 : 0) << "\n"
        << "K4M_ERASE_COUNT=" << model.EraseCount << "\n"
        << "K4M_SERIAL=" << Hex(model.SerialNumber, 8) << "\n"
        << "K4M_VERSION=" << Hex(model.VersionNumber, 4) << "\n";
    return env.str();
}

std::string RequestLog(const KeyboardModel& model)
{
    std::ostringstream log;
    for (std::size_t i = 0; i < model.Requests.size(); ++i)
        log << i << " " << Hex(model.Requests[i][REPORT_COMMAND], 2) << " "
            << Hex(model.Requests[i][REPORT_BLOCK_NUMBER], 2) << "\n";
    return log.str();
}

std::string ResultEnv(const KeyboardModel& model)
{
    std::map<std::uint8_t, std::size_t> byCommand;
    for (const ConfigReport& request : model.Requests)
        ++byCommand[request[REPORT_COMMAND]];
    std::ostringstream env;
    env << "K4M_REQUESTS=" << model.Requests.size() << "\n"
        << "K4M_ERASE_COUNT=" << model.EraseCount << "\n"
        << "K4M_READ_BLOCKS=" << byCommand[CMD_READ_BLOCK] << "\n"
        << "K4M_WRITE_BLOCKS=" << byCommand[CMD_WRITE_BLOCK] << "\n"
        << "K4M_ERASES=" << byCommand[CMD_ERASE] << "\n"
        << "K4M_INFO_REQUESTS=" << byCommand[CMD_GET_INFO] << "\n"
        << "K4M_LOCK_KEYS_REQUESTS=" << byCommand[CMD_GET_LOCK_KEYS] << "\n"
        << "K4M_MOUSE_REQUESTS=" << byCommand[CMD_GET_MOUSE] << "\n";
    return env.str();
}

// Waits for SIGTERM or SIGINT, which every thread has blocked.
void WaitForStop(const sigset_t& stop)
{
    for (;;) {
        int signal = 0;
        if (::sigwait(&stop, &signal) == 0 && (signal == SIGTERM || signal == SIGINT))
            return;
    }
}

}  // namespace

int main(int argc, char** argv)
{
    KeyboardModel model;
    Options options;
    try {
        options = Parse(argc, argv, model);
        model.Flash = options.Seed ? FlashFromSeed(*options.Seed) : FlashFromFile(*options.FlashFile);
    } catch (const UsageError& error) {
        std::cerr << "k4m_keyboard_standin: " << error.Text << "\n";
        return EXIT_USAGE;
    }

    // Blocked before the server's threads start, so that they inherit it and only sigwait takes
    // the signals.
    sigset_t stop;
    sigemptyset(&stop);
    sigaddset(&stop, SIGTERM);
    sigaddset(&stop, SIGINT);
    ::pthread_sigmask(SIG_BLOCK, &stop, nullptr);

    try {
        fs::create_directories(options.StateDir);
        WriteFileAtomically(options.StateDir / "flash-initial.bin", Bytes(model.Flash));
        std::optional<FuseKeyboard> keyboard;
        keyboard.emplace(model);
        WriteFileAtomically(options.StateDir / "standin.env", ReadyEnv(*keyboard, model));

        WaitForStop(stop);
        {
            const auto lock = keyboard->LockModel();
            WriteFileAtomically(options.StateDir / "flash.bin", Bytes(model.Flash));
            WriteFileAtomically(options.StateDir / "requests.txt", RequestLog(model));
        }
        keyboard.reset();  // unmounts and removes both trees
        WriteFileAtomically(options.StateDir / "result.env", ResultEnv(model));
    } catch (const std::exception& error) {
        std::cerr << "k4m_keyboard_standin: " << error.what() << "\n";
        return EXIT_FAILURE;
    }
    return EXIT_SUCCESS;
}
