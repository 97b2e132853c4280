// The keyboard commands as the user runs them, against the device link alone, over the FUSE
// keyboard stand-in through LinuxHidPlatform:
// - the download command (open, 248 block reads, the layers and macros loaded, the three layer
//   pages and the macro page redrawn, the pointing-device and other-settings exchanges, close)
//   against open, ReadImage and close on a device object of its own;
// - the upload command (the question and the done message answered at once, open, erase, image
//   built, 248 block writes, close) against open, the erase and the bare write loop of 248
//   blocks through Exchange, and close; and against the same with the command's two message
//   boxes shown around it, which tells the boxes' share apart from the command's own.
// Each pair runs the command and its anchor in turn (ABAB...); reported are the medians of both
// and the median of the per-pair ratios. Run at once, and with every report taking 1 ms each way
// as on a USB bus with a 1 ms frame, the floor any real keyboard sets.
//   k4m_commands_bench [pairs at once] [pairs at 1 ms]

#include "bench/median.h"
#include "device/linux_hid_platform.h"
#include "device/usb_device.h"
#include "resources/resource_ids.h"
#include "tests/support/fuse_keyboard.h"
#include "window/main_frame.h"
#include "window/qel_view.h"

#include <QApplication>
#include <QMessageBox>
#include <QTimer>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <random>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

struct Stand {
    KeyboardModel Model;
    FuseKeyboard Keyboard{Model};
    LinuxHidPlatform Platform{Keyboard.SysfsRoot(), Keyboard.DevRoot()};
};

// Every message box is answered with OK as soon as it shows, as by a user who never waits.
class AnswerAtOnce : public QObject {
public:
    int Answered = 0;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Show) {
            if (auto* box = qobject_cast<QMessageBox*>(watched)) {
                ++Answered;
                QTimer::singleShot(0, box, [box] { box->done(QMessageBox::Ok); });
            }
        }
        return QObject::eventFilter(watched, event);
    }
};

double Milliseconds(const std::function<void()>& run)
{
    const auto start = Clock::now();
    run();
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// The requests the stand-in kept since the last call; forgotten, so that no run measures a
// growing list.
std::size_t TakeRequests(Stand& stand)
{
    const auto lock = stand.Keyboard.LockModel();
    const std::size_t count = stand.Model.Requests.size();
    stand.Model.Requests.clear();
    return count;
}

struct Pairing {
    const char* Name;
    std::function<void()> Command;
    std::size_t CommandRequests;
    std::function<bool()> Anchor;  // false on a failed exchange
    std::size_t AnchorRequests;
    const char* AnchorName;
};

// Runs pairs of command and anchor in turn after one of each not counted; false when a run did
// not make the requests it should.
bool RunPairs(Stand& stand, const Pairing& p, int pairs, const char* condition, double goal)
{
    if (pairs <= 0)
        return true;
    std::vector<double> command, anchor, ratio, extra;
    for (int i = -1; i < pairs; ++i) {
        const double a = Milliseconds(p.Command);
        if (TakeRequests(stand) != p.CommandRequests) {
            std::fprintf(stderr, "%s: the command did not make its %zu requests\n", p.Name, p.CommandRequests);
            return false;
        }
        bool ok = true;
        const double b = Milliseconds([&] { ok = p.Anchor(); });
        if (!ok || TakeRequests(stand) != p.AnchorRequests) {
            std::fprintf(stderr, "%s: the anchor failed\n", p.Name);
            return false;
        }
        if (i < 0)
            continue;
        command.push_back(a);
        anchor.push_back(b);
        ratio.push_back(a / b);
        extra.push_back(a - b);
    }
    const double r = Median(ratio);
    std::printf("%-9s %-11s %8.2f ms  %-30s %8.2f ms  ratio %.4f (%+.2f%%, %+.2f ms)  goal %.2f %s\n", p.Name,
                condition, Median(command), p.AnchorName, Median(anchor), r, 100 * (r - 1), Median(extra), goal,
                r <= goal ? "met" : "NOT met");
    return true;
}

}  // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    const int fastPairs = argc > 1 ? std::atoi(argv[1]) : 31;
    const int floorPairs = argc > 2 ? std::atoi(argv[2]) : 9;

    std::unique_ptr<Stand> stand;
    try {
        stand = std::make_unique<Stand>();
    } catch (const std::exception& e) {
        std::fprintf(stderr, "commands benchmark: %s\n", e.what());
        return 1;
    }
    {
        // A configuration with every key and macro byte in use, so that the pages have
        // something to draw.
        const auto lock = stand->Keyboard.LockModel();
        std::mt19937 random(1);
        for (std::uint8_t& byte : stand->Model.Flash)
            byte = static_cast<std::uint8_t>(random());
    }

    CMainFrame frame(stand->Platform);
    frame.show();
    CQelView& view = *frame.View();
    AnswerAtOnce answers;
    application.installEventFilter(&answers);
    CUsbDevice link(stand->Platform);

    const Pairing download = {
        "download", [&] { view.OnCmdMsg(ID_DEVICE_DOWNLOAD); }, BLOCK_COUNT + 3,
        [&] {
            const bool found = link.OpenDevice() == 1;
            link.LockCode = BLANK_LOCK_CODE;
            const bool read = found && link.ReadImage() == XFER_OK;
            link.CloseDevice();
            return read;
        },
        BLOCK_COUNT, "open, ReadImage, close"};
    // The device link's part of the upload: erase and write loop.
    const auto writeLoop = [&] {
        bool ok = link.OpenDevice() == 1;
        link.LockCode = BLANK_LOCK_CODE;
        ConfigReport reply;
        std::uint8_t count = 0;
        ok = ok && link.Exchange(link.MakeRequest(CMD_ERASE), reply, count) == XFER_OK;
        for (std::size_t b = 0; ok && b < BLOCK_COUNT; ++b)
            ok = link.Exchange(link.MakeRequest(CMD_WRITE_BLOCK, static_cast<std::uint8_t>(b)), reply, count) == XFER_OK;
        link.CloseDevice();
        return ok;
    };
    // The upload's question and done message, shown by the view and answered at once.
    const auto question = [&] {
        view.ShowViewMessage(IDS_UPLOAD_QUESTION, IDS_UPLOAD_QUESTION_CAPTION, QMessageBox::Ok | QMessageBox::Cancel);
    };
    const auto done = [&] {
        view.ShowViewMessage(IDS_UPLOAD_DONE, IDS_UPLOAD_DONE_CAPTION, QMessageBox::Ok, QMessageBox::Information);
    };
    const Pairing upload = {
        "upload", [&] { view.OnCmdMsg(ID_DEVICE_UPLOAD); }, BLOCK_COUNT + 1, writeLoop, BLOCK_COUNT + 1,
        "open, erase, write loop, close"};
    // The same with the two message boxes around the anchor: what the command adds to its
    // exchanges and its messages.
    const Pairing uploadWithBoxes = {
        "upload", [&] { view.OnCmdMsg(ID_DEVICE_UPLOAD); }, BLOCK_COUNT + 1,
        [&] {
            question();
            const bool ok = writeLoop();
            done();
            return ok;
        },
        BLOCK_COUNT + 1, "the same with the two boxes"};

    std::printf("keyboard commands over the FUSE stand-in; medians of %d pairs at once, %d at 1 ms per report\n",
                fastPairs, floorPairs);
    bool ok = RunPairs(*stand, download, fastPairs, "at once", 1.05) && RunPairs(*stand, upload, fastPairs, "at once", 1.05)
              && RunPairs(*stand, uploadWithBoxes, fastPairs, "at once", 1.05);
    stand->Keyboard.SetReportTime(std::chrono::milliseconds(1));
    ok = ok && RunPairs(*stand, download, floorPairs, "1 ms/report", 1.02)
         && RunPairs(*stand, upload, floorPairs, "1 ms/report", 1.02);
    std::printf("message boxes answered: %d\n", answers.Answered);
    frame.close();
    return ok ? 0 : 1;
}
