// Start-up of the editor, from the start of its process to its first shown window and on to its
// end, beside a minimal Qt program that shows a main window of the same size holding the same
// number of buttons, combo boxes and edits. The two run in turn (ABAB...) on the X server of
// DISPLAY, without a window manager: a program's window counts as shown when the server maps it,
// and the benchmark then asks it to close, as a window manager's close box does. Reports the
// medians of both, the median of the per-pair ratios, and the peak memory of each.
//   k4m_startup_bench <editor> <minimal program> [pairs]

#include "bench/median.h"
#include "resources/dialogs/dialog_template.h"
#include "resources/resource_ids.h"
#include "resources/toolbar_resource.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <poll.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

extern char** environ;

namespace {

using Clock = std::chrono::steady_clock;
const char* const Title = "Varnolt - K4M Editor";
constexpr int TimeoutMs = 30000;

struct Run {
    double ShownMs = 0;  // process start to the window's mapping
    double TotalMs = 0;  // process start to its end after the close request
    long PeakKb = 0;     // the process's peak resident memory
    int Width = 0, Height = 0;
};

struct Controls {
    int Buttons = 0, Combos = 0, Edits = 0;
};

// What the editor's window holds: the controls of its form and pages, and the toolbar's buttons.
Controls EditorControls()
{
    Controls controls;
    for (int id : {IDD_MAIN_FORM, IDD_LAYER_DEFAULT, IDD_LAYER_FN1, IDD_LAYER_FN2, IDD_MOUSE, IDD_CUSTOM, IDD_MACRO}) {
        const DialogTemplate* dialog = FindDialogTemplate(id);
        if (!dialog)
            continue;
        for (const DialogControl& control : dialog->Controls) {
            switch (control.Kind) {
            case ControlKind::PushButton:
            case ControlKind::CheckBox:
            case ControlKind::RadioButton:
                ++controls.Buttons;
                break;
            case ControlKind::ComboBox:
                ++controls.Combos;
                break;
            case ControlKind::Edit:
                ++controls.Edits;
                break;
            default:
                break;
            }
        }
    }
    controls.Buttons += int(FindToolbarResource(IDR_TOOLBAR)->commands.size());
    return controls;
}

bool HasTitle(Display* display, Window window)
{
    char* name = nullptr;
    const bool match = XFetchName(display, window, &name) && name && std::strcmp(name, Title) == 0;
    if (name)
        XFree(name);
    return match;
}

void RequestClose(Display* display, Window window)
{
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = window;
    event.xclient.message_type = XInternAtom(display, "WM_PROTOCOLS", False);
    event.xclient.format = 32;
    event.xclient.data.l[0] = long(XInternAtom(display, "WM_DELETE_WINDOW", False));
    event.xclient.data.l[1] = CurrentTime;
    XSendEvent(display, window, False, NoEventMask, &event);
    XFlush(display);
}

double MsSince(Clock::time_point start)
{
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// Starts argv, waits for its window, closes it and waits for its end.
bool RunOnce(Display* display, const std::vector<std::string>& command, Run& run)
{
    std::vector<char*> argv;
    for (const std::string& part : command)
        argv.push_back(const_cast<char*>(part.c_str()));
    argv.push_back(nullptr);

    const Clock::time_point start = Clock::now();
    pid_t pid = 0;
    if (posix_spawn(&pid, argv[0], nullptr, nullptr, argv.data(), environ) != 0) {
        std::fprintf(stderr, "cannot start %s\n", argv[0]);
        return false;
    }
    bool shown = false;
    while (!shown && MsSince(start) < TimeoutMs) {
        while (XPending(display)) {
            XEvent event;
            XNextEvent(display, &event);
            if (event.type == MapNotify && !event.xmap.override_redirect && HasTitle(display, event.xmap.window)) {
                run.ShownMs = MsSince(start);
                XWindowAttributes attributes;
                XGetWindowAttributes(display, event.xmap.window, &attributes);
                run.Width = attributes.width;
                run.Height = attributes.height;
                RequestClose(display, event.xmap.window);
                shown = true;
                break;
            }
        }
        if (!shown) {
            pollfd connection{ConnectionNumber(display), POLLIN, 0};
            poll(&connection, 1, 50);
        }
    }
    if (!shown) {
        std::fprintf(stderr, "%s showed no window\n", argv[0]);
        kill(pid, SIGKILL);
    }
    int status = 0;
    rusage usage{};
    wait4(pid, &status, 0, &usage);
    run.TotalMs = MsSince(start);
    run.PeakKb = usage.ru_maxrss;
    return shown && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc < 3) {
        std::fprintf(stderr, "usage: %s <editor> <minimal program> [pairs]\n", argv[0]);
        return 2;
    }
    const int pairs = argc > 3 ? std::atoi(argv[3]) : 15;
    unsetenv("QT_QPA_PLATFORM");
    Display* display = XOpenDisplay(nullptr);
    if (!display) {
        std::fprintf(stderr, "no X server (DISPLAY)\n");
        return 1;
    }
    XSelectInput(display, DefaultRootWindow(display), SubstructureNotifyMask);

    // One start of each first, not counted: the editor's window gives the size of the other's,
    // and both find the libraries in the cache afterwards.
    const std::vector<std::string> editor = {argv[1]};
    Run warm;
    if (!RunOnce(display, editor, warm))
        return 1;
    const Controls controls = EditorControls();
    const std::vector<std::string> minimal = {argv[2], std::to_string(warm.Width), std::to_string(warm.Height),
                                              std::to_string(controls.Buttons), std::to_string(controls.Combos),
                                              std::to_string(controls.Edits)};
    if (!RunOnce(display, minimal, warm))
        return 1;

    std::vector<double> editorShown, minimalShown, editorTotal, minimalTotal, shownRatio, totalRatio;
    std::vector<double> editorKb, minimalKb, memoryRatio;
    for (int i = 0; i < pairs; ++i) {
        Run a, b;
        if (!RunOnce(display, editor, a) || !RunOnce(display, minimal, b))
            return 1;
        editorShown.push_back(a.ShownMs);
        minimalShown.push_back(b.ShownMs);
        editorTotal.push_back(a.TotalMs);
        minimalTotal.push_back(b.TotalMs);
        shownRatio.push_back(a.ShownMs / b.ShownMs);
        totalRatio.push_back(a.TotalMs / b.TotalMs);
        editorKb.push_back(double(a.PeakKb));
        minimalKb.push_back(double(b.PeakKb));
        memoryRatio.push_back(double(a.PeakKb) / double(b.PeakKb));
    }
    XCloseDisplay(display);

    std::printf("start-up, %d pairs; window %dx%d with %d buttons, %d combo boxes, %d edits\n", pairs, warm.Width,
                warm.Height, controls.Buttons, controls.Combos, controls.Edits);
    std::printf("%-24s %12s %12s %8s\n", "median", "editor", "minimal", "ratio");
    std::printf("%-24s %9.1f ms %9.1f ms %8.3f\n", "start to shown window", Median(editorShown), Median(minimalShown),
                Median(shownRatio));
    std::printf("%-24s %9.1f ms %9.1f ms %8.3f\n", "start to end", Median(editorTotal), Median(minimalTotal),
                Median(totalRatio));
    std::printf("%-24s %9.0f KB %9.0f KB %8.3f\n", "peak memory", Median(editorKb), Median(minimalKb),
                Median(memoryRatio));
    return 0;
}
