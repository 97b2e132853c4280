// Whole programs against the keyboard stand-in program, shown to them as plugged in: the probe
// (the device object on the system's platform, roots /sys and /dev) inside the private mount
// namespace finds the six interfaces and reads the stand-in's flash; the stand-in's switches
// reach the exchanges; the namespace keeps what a Qt program under Xvfb needs and leaks nothing
// to the host; a second stand-in can be plugged in while the namespace lives; the stand-in
// stops cleanly on its signals and refuses a wrong command line.

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "tests/support/privilege.h"
#include "tests/support/standin_process.h"

#include <gtest/gtest.h>

#include <functional>

using namespace standin;

namespace {

// Every test serves a stand-in through FUSE.
class KeyboardNamespace : public testing::Test {
protected:
    // Every test in this fixture relies on FUSE mounts, so SetUp gates each one on
    // privilege::FuseMounts() through K4M_NEEDS, with privilege::Fuse as the requirement.
    void SetUp() override { K4M_NEEDS(privilege::FuseMounts(), privilege::Fuse); }
};

// One flash image of 7936 bytes is read in 32-byte blocks, which gives 248 blocks. That is why a
// full read shows "248" for both the requests and the blocks read.
constexpr std::size_t IMAGE_BYTES = 7936;
constexpr std::size_t BLOCK_BYTES = 32;
constexpr std::size_t BLOCK_COUNT = IMAGE_BYTES / BLOCK_BYTES;

// The probe's facts: the first line that starts with key, without the key.
std::optional<std::string> Fact(const std::string& output, const std::string& key)
{
    // The probe prints one fact per line as key, one blank, then the value. For example, "version
    // 0102" with key "version" yields "0102". If no line has the key, the result is nullopt.
    std::istringstream in(output);
    for (std::string line; std::getline(in, line);) {
        // This is a prefix test at position 0. The blank after the key stops "record 1" from also
        // matching a line such as "record 12 ...".
        if (line.rfind(key + " ", 0) == 0)
            return line.substr(key.size() + 1);
    }
    return std::nullopt;
}

bool Mounted(const std::string& path)
{
    // In /proc/self/mountinfo the fifth field of each line is the mount point. It is compared with
    // path exactly as the file writes it.
    std::istringstream in(ReadText("/proc/self/mountinfo"));
    for (std::string line; std::getline(in, line);) {
        std::istringstream fields(line);
        std::string id, parent, device, root, point;
        fields >> id >> parent >> device >> root >> point;
        if (point == path)
            return true;
    }
    return false;
}

// Counts the leading 32-byte blocks that are equal in a and b, and stops at the first block that
// differs. For example, a first difference at byte 100 lies in block 3, so the result is 3. Both
// byte arrays must hold at least 7936 bytes, because their sizes are not checked here.
std::size_t MatchingBlocks(const Bytes& a, const Bytes& b)
{
    std::size_t blocks = 0;
    while (blocks < BLOCK_COUNT
           && std::equal(a.begin() + std::ptrdiff_t(blocks * BLOCK_BYTES), a.begin() + std::ptrdiff_t((blocks + 1) * BLOCK_BYTES),
                         b.begin() + std::ptrdiff_t(blocks * BLOCK_BYTES)))
        ++blocks;
    return blocks;
}

struct ProbeCase {
    const char* Name;
    // Args gets the row's temporary folder, so a row can write a flash file there before naming it
    // on the StandIn's command line.
    std::function<std::vector<std::string>(const fs::path& dir)> Args;  // of the stand-in
    std::string Version;
};

// One row: a fatal failure ends this row, and the rows after it still run.
void ProbeRow(const ProbeCase& c)
{
    TempDir dir;
    const std::vector<std::string> args = c.Args(dir.Path);
    StandIn keyboard(dir.Path, args);
    // The probe runs inside the StandIn's namespace and writes its image to image.bin. Its stdout
    // and stderr come back in probe.Out and probe.Err.
    const Ran probe = RunToEnd(dir.Path, "probe", InNamespace(keyboard, {K4M_PROBE, "--image-out", (dir.Path / "image.bin").string()}));
    ASSERT_EQ(probe.Status, 0) << probe.Err;

    EXPECT_EQ(Fact(probe.Out, "interfaces"), "6") << probe.Out;
    EXPECT_EQ(Fact(probe.Out, "keyboards"), "1");
    const char* names[] = {"Keyboard", "MediaControls", "ConfigInterface", "VivErudadi Mouse", "VivErudadi GPIO",
                           "VivErudadi FastIIC"};
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(Fact(probe.Out, "record " + std::to_string(i)), names[i]);
    EXPECT_EQ(Fact(probe.Out, "version"), c.Version);
    // The read-image fact is "RESULT MS". Its first two characters "0 " mean ReadImage returned 0,
    // whatever the time was.
    EXPECT_EQ(Fact(probe.Out, "read-image").value_or("").substr(0, 2), "0 ");
    EXPECT_NE(probe.Out.find("\nclosed\n"), std::string::npos);

    // Only the row whose StandIn arguments begin with --flash wrote given.bin. That row checks
    // that the StandIn serves exactly that file.
    if (args.front() == "--flash") {
        EXPECT_EQ(keyboard.InitialFlash(), ReadBytes(dir.Path / "given.bin"));
    }
    // The StandIn is stopped before its result, flash and mounts are checked. The signal test
    // shows that no result.env exists before Stop.
    ASSERT_EQ(keyboard.Stop(), 0);
    EXPECT_EQ(ReadBytes(dir.Path / "image.bin"), keyboard.InitialFlash());
    EXPECT_EQ(keyboard.Flash(), keyboard.InitialFlash()) << "reading changed the flash";
    const auto result = keyboard.Result();
    // 248 requests equals 248 block reads, so a full image took one exchange per block and nothing
    // more.
    EXPECT_EQ(result.at("K4M_REQUESTS"), "248");
    EXPECT_EQ(result.at("K4M_READ_BLOCKS"), "248");
    EXPECT_FALSE(Mounted(keyboard.Dev()));
    EXPECT_FALSE(fs::exists(keyboard.Dev()));
    EXPECT_FALSE(fs::exists(keyboard.Sysfs()));
}

TEST_F(KeyboardNamespace, TheProbeInsideFindsTheSixInterfacesAndReadsTheFlash)
{
    const ProbeCase cases[] = {
        {"a flash from a seed", [](const fs::path&) { return std::vector<std::string>{"--seed", "7"}; }, "0102"},
        {"a flash from a file, another version",
         [](const fs::path& dir) {
             Bytes flash(IMAGE_BYTES);
             for (std::size_t i = 0; i < flash.size(); ++i)
                 flash[i] = std::uint8_t(i / BLOCK_BYTES + 3 * i);
             WriteBytes(dir / "given.bin", flash);
             // The probe prints the version as four uppercase hex digits, so "0A0B" comes back
             // unchanged.
             return std::vector<std::string>{"--flash", (dir / "given.bin").string(), "--version", "0A0B"};
         },
         "0A0B"},
    };
    for (const ProbeCase& c : cases) {
        SCOPED_TRACE(c.Name);
        ProbeRow(c);
    }
}

TEST_F(KeyboardNamespace, TheSameSeedGivesTheSameFlashAnotherSeedAnother)
{
    TempDir dir;
    // The three StandIns get separate subfolders of one temporary folder, so their mounts and
    // state do not collide.
    StandIn first(dir.Path / "1", {"--seed", "11"});
    StandIn again(dir.Path / "2", {"--seed", "11"});
    StandIn other(dir.Path / "3", {"--seed", "12"});
    EXPECT_EQ(first.InitialFlash().size(), IMAGE_BYTES);
    EXPECT_EQ(first.InitialFlash(), again.InitialFlash());
    EXPECT_NE(first.InitialFlash(), other.InitialFlash());
}

struct FaultCase {
    const char* Name;
    std::vector<std::string> Switch;
    int Result;                  // of ReadImage
    std::size_t BlocksRead;      // image blocks that hold the flash
    std::string Requests;        // the stand-in received
    long long AtLeastMs;         // a reply was awaited for its whole time
};

// One row: a fatal failure ends this row, and the rows after it still run.
void FaultRow(const FaultCase& c)
{
    TempDir dir;
    std::vector<std::string> args = {"--seed", "3"};
    args.insert(args.end(), c.Switch.begin(), c.Switch.end());
    StandIn keyboard(dir.Path, args);
    const Ran probe = RunToEnd(dir.Path, "probe", InNamespace(keyboard, {K4M_PROBE, "--image-out", (dir.Path / "image.bin").string()}));
    ASSERT_EQ(probe.Status, 0) << probe.Err;
    // If the fact is missing, result and ms keep -1, and the expectations below then fail.
    std::istringstream read(Fact(probe.Out, "read-image").value_or(""));
    int result = -1;
    long long ms = -1;
    read >> result >> ms;
    EXPECT_EQ(result, c.Result) << probe.Out;
    // A row with AtLeastMs of 1000 shows that the probe waited its whole reply limit before giving
    // up. The unplug row asks for nothing.
    EXPECT_GE(ms, c.AtLeastMs);

    const Bytes image = ReadBytes(dir.Path / "image.bin");
    ASSERT_EQ(image.size(), IMAGE_BYTES);
    // The blocks before the failing exchange hold the flash. For example, with --no-reply-at 3,
    // exchanges 0 to 2 were answered, so 3 blocks match while 4 requests reached the StandIn.
    EXPECT_EQ(MatchingBlocks(image, keyboard.InitialFlash()), c.BlocksRead);
    EXPECT_TRUE(std::all_of(image.begin() + std::ptrdiff_t(c.BlocksRead * BLOCK_BYTES), image.end(),
                            [](std::uint8_t b) { return b == 0xFF; }))
        << "the blocks after the failed one keep the empty image";
    ASSERT_EQ(keyboard.Stop(), 0);
    EXPECT_EQ(keyboard.Result().at("K4M_REQUESTS"), c.Requests);
}

TEST_F(KeyboardNamespace, TheStandInsSwitchesReachTheExchanges)
{
    // Exchanges count from 0. With --unplug-after 10, ten requests arrive, ten blocks are read,
    // and ReadImage returns 2 rather than 1.
    const FaultCase cases[] = {
        {"no reply from exchange 100 on", {"--no-reply-from", "100"}, 1, 100, "101", 1000},
        {"no reply to exchange 3", {"--no-reply-at", "3"}, 1, 3, "4", 1000},
        {"the reply of exchange 3 comes late", {"--late-reply-at", "3"}, 1, 3, "4", 1000},
        {"the reply of exchange 3 comes 20 ms after its limit", {"--overdue-reply", "3:20"}, 1, 3, "4", 1000},
        {"unplugged after 10 exchanges", {"--unplug-after", "10"}, 2, 10, "10", 0},
    };
    for (const FaultCase& c : cases) {
        SCOPED_TRACE(c.Name);
        FaultRow(c);
    }
}

TEST_F(KeyboardNamespace, ShortRepliesLeaveTheRestOfEachBlockZero)
{
    TempDir dir;
    StandIn keyboard(dir.Path, {"--seed", "4", "--short-reply", "20"});
    const Ran probe = RunToEnd(dir.Path, "probe", InNamespace(keyboard, {K4M_PROBE, "--image-out", (dir.Path / "image.bin").string()}));
    ASSERT_EQ(probe.Status, 0) << probe.Err;
    // Each 32-byte block keeps its first 15 flash bytes. Offsets 15 to 31, which are 17 bytes, are
    // expected to be 0.
    Bytes expected = keyboard.InitialFlash();
    for (std::size_t i = 0; i < expected.size(); ++i) {
        if (i % BLOCK_BYTES >= 15)  // reply bytes 5 to 19 of 20 carry the block
            expected[i] = 0;
    }
    EXPECT_EQ(ReadBytes(dir.Path / "image.bin"), expected);
}

TEST_F(KeyboardNamespace, InsideAreTheUsualNodesTmpAndAReadOnlySysOutsideNothingChanges)
{
    TempDir dir;
    StandIn keyboard(dir.Path, {"--seed", "1"});
    const fs::path marker = dir.Path / "from-the-host";
    // This file is written on the host before the namespace runs, and the script reads it back
    // inside. That shows the host's temporary folders stay visible.
    std::ofstream(marker) << "host";
    // Under set -e, any failing test line ends the script with a non-zero status. Only the last
    // two lines print: the number of hidraw nodes in /dev, and the /sys/class/hidraw entries
    // joined by blanks.
    const std::string script =
        "set -e\n"
        "echo discarded > /dev/null\n"
        "test \"$(head -c 16 /dev/urandom | wc -c)\" = 16\n"
        "test \"$(head -c 4 /dev/zero | wc -c)\" = 4\n"
        "echo shared > /dev/shm/k4m-ns-$$ && rm /dev/shm/k4m-ns-$$\n"
        "test -d /dev/pts && test -e /dev/ptmx && test -L /dev/fd\n"
        "test \"$(cat " + marker.string() + ")\" = host\n"
        "test -d /tmp/.X11-unix || test -d /tmp\n"
        "if touch /sys/k4m-written 2>/dev/null; then echo '/sys is writable'; exit 1; fi\n"
        "ls /dev | grep -c '^hidraw' \n"
        "ls /sys/class/hidraw | tr '\\n' ' '\n";
    const Ran inside = RunToEnd(dir.Path, "inside", InNamespace(keyboard, {"bash", "-c", script}));
    EXPECT_EQ(inside.Status, 0) << inside.Out << inside.Err;
    // The trailing blank comes from tr, which turns the last newline into a blank as well.
    EXPECT_EQ(inside.Out, "6\nhidraw0 hidraw1 hidraw2 hidraw3 hidraw4 hidraw5 ");

    // The host's /dev and /sys are its own still.
    const Ran host = RunToEnd(dir.Path, "host", {"findmnt", "-n", "-o", "SOURCE,FSTYPE", "--mountpoint", "/sys"});
    // Neither the host's /sys nor its /dev may show a mount source from this test.
    EXPECT_EQ(host.Out.find("k4m"), std::string::npos) << host.Out;
    const Ran hostDev = RunToEnd(dir.Path, "host-dev", {"findmnt", "-n", "-o", "SOURCE", "--mountpoint", "/dev"});
    EXPECT_EQ(hostDev.Out.find("k4m-dev"), std::string::npos) << hostDev.Out;
}

TEST_F(KeyboardNamespace, ASecondKeyboardIsPluggedInWhileTheNamespaceLives)
{
    TempDir dir;
    StandIn first(dir.Path / "first", {"--seed", "21"});
    StandIn second(dir.Path / "second", {"--seed", "22", "--version", "0200"});
    const fs::path ready = dir.Path / "ready";
    // A command that stays, as the editor would; the test works in its namespace from outside.
    Process holder(InNamespace(first, {"bash", "-c", "touch " + ready.string() + "; exec sleep 60"}),
                   dir.Path / "holder.out", dir.Path / "holder.err");
    // The holder touches the ready file only once it runs inside the namespace. Waiting for that
    // file makes its pid usable for nsenter. The holder then keeps that namespace alive by
    // exec'ing sleep.
    ASSERT_TRUE(WaitForFile(ready, holder)) << holder.Err();
    const std::string pid = std::to_string(holder.Id());
    const auto probeAs = [&](const std::string& name) {
        // nsenter -m joins the holder's mount namespace, so every probe sees the same namespace,
        // before and after the replug.
        return RunToEnd(dir.Path, name, {"nsenter", "-t", pid, "-m", K4M_PROBE, "--image-out", (dir.Path / (name + ".bin")).string()});
    };

    const Ran before = probeAs("before");
    ASSERT_EQ(before.Status, 0) << before.Err;
    // The replug lays the second StandIn's sysfs tree and nodes over the first in the living
    // namespace. The after-probe then reads version 0200 and the second flash.
    const Ran replug = RunToEnd(dir.Path, "replug", {"nsenter", "-t", pid, "-m", "bash", K4M_NAMESPACE_SCRIPT, "replug",
                                                     second.Sysfs(), second.Dev()});
    ASSERT_EQ(replug.Status, 0) << replug.Err;
    const Ran after = probeAs("after");
    ASSERT_EQ(after.Status, 0) << after.Err;
    // The holder ends before the StandIns stop, so nothing inside the namespace still uses their
    // mounts.
    holder.Signal(SIGTERM);
    holder.Wait(5s);

    EXPECT_EQ(Fact(before.Out, "version"), "0102");
    EXPECT_EQ(Fact(after.Out, "version"), "0200");
    EXPECT_EQ(Fact(after.Out, "keyboards"), "1");
    EXPECT_EQ(ReadBytes(dir.Path / "before.bin"), first.InitialFlash());
    EXPECT_EQ(ReadBytes(dir.Path / "after.bin"), second.InitialFlash());
    ASSERT_EQ(first.Stop(), 0);
    ASSERT_EQ(second.Stop(), 0);
    EXPECT_EQ(first.Result().at("K4M_REQUESTS"), "248");
    EXPECT_EQ(second.Result().at("K4M_REQUESTS"), "248");
}

// Xvfb on a display it picks itself; the display number comes back on a pipe.
class VirtualDisplay {
public:
    explicit VirtualDisplay(const fs::path& dir)
    {
        int fds[2];
        // Xvfb writes its display number to the file descriptor passed with -displayfd. The parent
        // reads it back from the other end of the pipe.
        if (::pipe(fds) != 0)
            throw std::runtime_error("pipe");
        const std::string fd = std::to_string(fds[1]);
        ::fcntl(fds[0], F_SETFD, FD_CLOEXEC);
        Server.emplace(std::vector<std::string>{"Xvfb", "-displayfd", fd, "-nolisten", "tcp", "-screen", "0", "800x600x24"},
                       dir / "xvfb.out", dir / "xvfb.err");
        ::close(fds[1]);
        std::string number;
        char c = 0;
        // The display number ends at the first newline. An empty number means Xvfb wrote nothing
        // before closing, so the constructor throws with its stderr.
        while (::read(fds[0], &c, 1) == 1 && c != '\n')
            number.push_back(c);
        ::close(fds[0]);
        if (number.empty())
            throw std::runtime_error("Xvfb did not start: " + Server->Err());
        Display = ":" + number;
    }
    ~VirtualDisplay()
    {
        // Server is always set once the constructor returns. The destructor sends SIGTERM and
        // waits up to 5 s.
        Server->Signal(SIGTERM);
        Server->Wait(5s);
    }
    std::string Display;
    std::optional<Process> Server;
};

TEST_F(KeyboardNamespace, AQtWindowInsideShowsOnTheHostsXServer)
{
    TempDir dir;
    StandIn keyboard(dir.Path, {"--seed", "2"});
    VirtualDisplay display(dir.Path);
    // The probe gets the Xvfb display, the xcb platform and the leak checker's suppression file,
    // all through its environment.
    const Ran probe = RunToEnd(dir.Path, "probe", InNamespace(keyboard, {K4M_PROBE, "--window"}),
                               {"DISPLAY=" + display.Display, "QT_QPA_PLATFORM=xcb",
                                "LSAN_OPTIONS=suppressions=" K4M_LSAN_SUPPRESSIONS});
    ASSERT_EQ(probe.Status, 0) << probe.Out << probe.Err;
    EXPECT_EQ(Fact(probe.Out, "keyboards"), "1");
    // The fact reads "WxH exposed COLOURS fonts N". fontsWord takes the word "fonts" so that N
    // lands in fonts.
    std::istringstream window(Fact(probe.Out, "window").value_or(""));
    std::string size, exposed;
    long long colours = 0, fonts = 0;
    std::string fontsWord;
    window >> size >> exposed >> colours >> fontsWord >> fonts;
    EXPECT_EQ(exposed, "exposed") << probe.Out;
    // More than two distinct colours in the grabbed picture is taken as a sign that text was
    // drawn.
    EXPECT_GT(colours, 2) << "no text was drawn";
    EXPECT_GT(fonts, 0) << "no fonts inside the namespace";
}

TEST_F(KeyboardNamespace, TheStandInStopsCleanlyOnSigtermAndSigint)
{
    // Each signal gets its own temporary folder and StandIn, so a failure with one signal does not
    // affect the other.
    for (int signal : {SIGTERM, SIGINT}) {
        SCOPED_TRACE(signal);
        TempDir dir;
        StandIn keyboard(dir.Path, {"--seed", "9"});
        EXPECT_TRUE(Mounted(keyboard.Dev()));
        EXPECT_FALSE(fs::exists(keyboard.State / "result.env"));
        // A StandIn stopped before any exchange must unmount, remove its nodes and tree, keep its
        // flash, and report zero requests.
        ASSERT_EQ(keyboard.Stop(signal), 0);
        EXPECT_FALSE(Mounted(keyboard.Dev()));
        EXPECT_FALSE(fs::exists(keyboard.Dev()));
        EXPECT_FALSE(fs::exists(keyboard.Sysfs()));
        EXPECT_EQ(keyboard.Flash(), keyboard.InitialFlash());
        EXPECT_EQ(keyboard.Result().at("K4M_REQUESTS"), "0");
        EXPECT_EQ(ReadText(keyboard.State / "requests.txt"), "");
    }
}

struct RefusedCase {
    const char* Name;
    std::vector<std::string> Args;  // after --state DIR, when WithState
    bool WithState;
    std::string Says;
};

TEST_F(KeyboardNamespace, TheStandInRefusesAWrongCommandLine)
{
    TempDir dir;
    // The two files are 7935 and 7937 bytes, one on either side of the 7936-byte flash size.
    WriteBytes(dir.Path / "short.bin", Bytes(IMAGE_BYTES - 1, 0));
    WriteBytes(dir.Path / "long.bin", Bytes(IMAGE_BYTES + 1, 0));
    const RefusedCase cases[] = {
        {"no state folder", {"--seed", "1"}, false, "--state DIR is needed"},
        {"no flash", {}, true, "give one of --seed N and --flash FILE"},
        {"seed and file", {"--seed", "1", "--flash", (dir.Path / "short.bin").string()}, true, "give one of"},
        {"a flash one byte short", {"--flash", (dir.Path / "short.bin").string()}, true, "holds 7935 bytes, not 7936"},
        {"a flash one byte long", {"--flash", (dir.Path / "long.bin").string()}, true, "holds 7937 bytes, not 7936"},
        {"a missing flash file", {"--flash", (dir.Path / "none.bin").string()}, true, "cannot read the flash file"},
        {"a word for a number", {"--seed", "1", "--no-reply-from", "ten"}, true, "--no-reply-from takes a number"},
        {"a negative number", {"--seed", "1", "--unplug-after", "-1"}, true, "--unplug-after takes a number"},
        {"a version too large", {"--seed", "1", "--version", "10000"}, true, "--version is at most 65535"},
        {"a reply longer than a report", {"--seed", "1", "--short-reply", "66"}, true, "--short-reply is at most 65"},
        {"a switch without its value", {"--seed", "1", "--late-reply-at"}, true, "--late-reply-at needs a value"},
        {"an overdue reply without its time", {"--seed", "1", "--overdue-reply", "3"}, true, "--overdue-reply takes N:MS"},
        {"an overdue reply a minute late", {"--seed", "1", "--overdue-reply", "3:60001"}, true,
         "--overdue-reply is at most 60000"},
        {"an unknown switch", {"--seed", "1", "--refuse"}, true, "unknown option --refuse"},
    };
    for (const RefusedCase& c : cases) {
        SCOPED_TRACE(c.Name);
        // Every row uses the same state path. No refused command line may leave standin.env there,
        // and each one must exit with status 2.
        const fs::path state = dir.Path / "state";
        std::vector<std::string> argv = {K4M_STANDIN};
        if (c.WithState)
            argv.insert(argv.end(), {"--state", state.string()});
        argv.insert(argv.end(), c.Args.begin(), c.Args.end());
        const Ran ran = RunToEnd(dir.Path, "refused", argv);
        EXPECT_EQ(ran.Status, 2);
        EXPECT_NE(ran.Err.find(c.Says), std::string::npos) << ran.Err;
        EXPECT_FALSE(fs::exists(state / "standin.env"));
    }
}

TEST_F(KeyboardNamespace, TheScriptRefusesWhatIsNoStandInAndAReplugOutsideItsNamespace)
{
    TempDir dir;
    StandIn keyboard(dir.Path, {"--seed", "5"});
    fs::create_directories(dir.Path / "empty");
    // An empty folder given as the sysfs tree is refused with "no sysfs tree". Given as the node
    // folder instead, it is refused with "no hidraw nodes".
    const Ran noTree = RunToEnd(dir.Path, "no-tree", {"bash", K4M_NAMESPACE_SCRIPT, "run", (dir.Path / "empty").string(),
                                                      keyboard.Dev(), "--", "true"});
    EXPECT_EQ(noTree.Status, 2);
    EXPECT_NE(noTree.Err.find("no sysfs tree"), std::string::npos) << noTree.Err;
    const Ran noNodes = RunToEnd(dir.Path, "no-nodes", {"bash", K4M_NAMESPACE_SCRIPT, "run", keyboard.Sysfs(),
                                                        (dir.Path / "empty").string(), "--", "true"});
    EXPECT_EQ(noNodes.Status, 2);
    EXPECT_NE(noNodes.Err.find("no hidraw nodes"), std::string::npos) << noNodes.Err;

    // On the host a replug would lay the stand-in over the real /sys: it is refused.
    const Ran outside = RunToEnd(dir.Path, "outside", {"bash", K4M_NAMESPACE_SCRIPT, "replug", keyboard.Sysfs(), keyboard.Dev()});
    EXPECT_EQ(outside.Status, 2);
    EXPECT_NE(outside.Err.find("only inside a namespace"), std::string::npos) << outside.Err;
    EXPECT_FALSE(Mounted("/dev/hidraw0"));
    const Ran sys = RunToEnd(dir.Path, "sys", {"findmnt", "-n", "-o", "FSTYPE", "--mountpoint", "/sys"});
    EXPECT_EQ(sys.Out, "sysfs\n");
}

}  // namespace
