// What the device link costs on top of the system calls it makes: the download's 248 block
// reads and the upload's 249 exchanges (erase and 248 block writes) through CUsbDevice on
// LinuxHidPlatform, against a bare loop of write, poll and read on the same nodes of the FUSE
// keyboard stand-in.

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>

#include "device/linux_hid_platform.h"
#include "device/usb_device.h"
#include "tests/support/fuse_keyboard.h"

namespace {

struct Stand {
    KeyboardModel Model;
    FuseKeyboard Keyboard{Model};
    LinuxHidPlatform Platform{Keyboard.SysfsRoot(), Keyboard.DevRoot()};

    std::string ConfigNode() const { return Keyboard.KeyboardNodes()[IF_CONFIG]; }
};

Stand& TheStand()
{
    static Stand stand;
    return stand;
}

// The model keeps every request; the benchmark must not measure a growing vector.
void ForgetRequests(Stand& stand)
{
    const auto lock = stand.Keyboard.LockModel();
    stand.Model.Requests.clear();
}

// One exchange without the device link: the same request bytes, the same nodes. With `discard`
// it first reads away, without waiting, input left over, as the device link does before every
// request; over FUSE that read is one more round trip to the stand-in.
bool BareExchange(int writeFd, int readFd, const ConfigReport& request, bool discard)
{
    if (discard) {
        std::uint8_t stale[REPORT_BYTES];
        while (::read(readFd, stale, sizeof stale) > 0) {
        }
    }
    if (::write(writeFd, request.data(), request.size()) != static_cast<ssize_t>(request.size()))
        return false;
    pollfd p{readFd, POLLIN, 0};
    if (::poll(&p, 1, REPLY_TIMEOUT_MS) != 1)
        return false;
    std::uint8_t reply[REPORT_BYTES];
    return ::read(readFd, reply + 1, REPORT_BYTES - 1) > 0;
}

void DeviceReadImage(benchmark::State& state)
{
    Stand& stand = TheStand();
    CUsbDevice device(stand.Platform);
    if (device.OpenDevice() != 1)
        return state.SkipWithError("no keyboard found on the stand-in");
    for (auto _ : state) {
        if (device.ReadImage() != XFER_OK)
            return state.SkipWithError("ReadImage failed");
        state.PauseTiming();
        ForgetRequests(stand);
        state.ResumeTiming();
    }
    device.CloseDevice();
}

void DeviceUpload(benchmark::State& state)
{
    Stand& stand = TheStand();
    CUsbDevice device(stand.Platform);
    if (device.OpenDevice() != 1)
        return state.SkipWithError("no keyboard found on the stand-in");
    for (auto _ : state) {
        ConfigReport reply;
        std::uint8_t count = 0;
        if (device.Exchange(device.MakeRequest(CMD_ERASE), reply, count) != XFER_OK)
            return state.SkipWithError("erase failed");
        for (std::size_t b = 0; b < BLOCK_COUNT; ++b) {
            const ConfigReport request = device.MakeRequest(CMD_WRITE_BLOCK, static_cast<std::uint8_t>(b));
            if (device.Exchange(request, reply, count) != XFER_OK)
                return state.SkipWithError("write block failed");
        }
        state.PauseTiming();
        ForgetRequests(stand);
        state.ResumeTiming();
    }
    device.CloseDevice();
}

template <bool Upload, bool Discard>
void Bare(benchmark::State& state)
{
    Stand& stand = TheStand();
    const int writeFd = ::open(stand.ConfigNode().c_str(), O_RDWR | O_CLOEXEC);
    const int readFd = ::open(stand.ConfigNode().c_str(), O_RDWR | O_NONBLOCK | O_CLOEXEC);
    if (writeFd < 0 || readFd < 0)
        return state.SkipWithError("cannot open the configuration node");
    // The same request bytes as the device link sends; the device object only builds them.
    const CUsbDevice builder(stand.Platform);
    std::vector<ConfigReport> requests;
    if (Upload)
        requests.push_back(builder.MakeRequest(CMD_ERASE));
    for (std::size_t b = 0; b < BLOCK_COUNT; ++b)
        requests.push_back(builder.MakeRequest(Upload ? CMD_WRITE_BLOCK : CMD_READ_BLOCK, static_cast<std::uint8_t>(b)));
    for (auto _ : state) {
        for (const ConfigReport& request : requests)
            if (!BareExchange(writeFd, readFd, request, Discard))
                return state.SkipWithError("bare exchange failed");
        state.PauseTiming();
        ForgetRequests(stand);
        state.ResumeTiming();
    }
    ::close(writeFd);
    ::close(readFd);
}

// Keeps the real time of every benchmark, the median when it was repeated, to print the
// ratios after the table.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    RatioReporter() : ConsoleReporter(OO_None) {}
    std::map<std::string, double> Times;  // milliseconds

    void ReportRuns(const std::vector<Run>& runs) override
    {
        for (const Run& run : runs) {
            if (run.error_occurred)
                continue;
            const std::string& name = run.run_name.function_name;
            if (run.run_type == Run::RT_Aggregate && run.aggregate_name == "median") {
                Times[name] = run.GetAdjustedRealTime();
                Repeated[name] = true;
            } else if (run.run_type == Run::RT_Iteration && !Repeated[name]) {
                Times[name] = run.GetAdjustedRealTime();
            }
        }
        ConsoleReporter::ReportRuns(runs);
    }

private:
    std::map<std::string, bool> Repeated;
};

}  // namespace

BENCHMARK(DeviceReadImage)->Name("ReadImage/device_link")->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(Bare<false, false>)->Name("ReadImage/bare_loop")->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(Bare<false, true>)->Name("ReadImage/bare_loop_discard")->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(DeviceUpload)->Name("Upload249/device_link")->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(Bare<true, false>)->Name("Upload249/bare_loop")->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(Bare<true, true>)->Name("Upload249/bare_loop_discard")->UseRealTime()->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    try {
        TheStand();
    } catch (const std::exception& e) {
        std::fprintf(stderr, "device link benchmark: %s\n", e.what());
        return 1;
    }
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    for (const char* name : {"ReadImage", "Upload249"}) {
        const std::string prefix = std::string(name) + "/";
        const auto device = reporter.Times.find(prefix + "device_link");
        if (device == reporter.Times.end())
            continue;
        for (const char* loop : {"bare_loop", "bare_loop_discard"}) {
            const auto bare = reporter.Times.find(prefix + loop);
            if (bare == reporter.Times.end())
                continue;
            const double ratio = device->second / bare->second;
            std::printf("%-10s device link %7.3f ms, %-17s %7.3f ms, ratio %.3f (%+.1f%%)\n", name, device->second,
                        loop, bare->second, ratio, 100.0 * (ratio - 1.0));
        }
    }
    benchmark::Shutdown();
    return 0;
}
