#pragma once
// The X tools a test uses on a real X server (the one DISPLAY names, as xvfb-run provides): run a
// tool, find windows by title, read their properties and geometry, photograph them, and a window
// manager (openbox) for the screen.

#include <QDeadlineTimer>
#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QRect>
#include <QRegularExpression>
#include <QThread>

#include <gtest/gtest.h>

#include <functional>
#include <string>

// Runs an X tool to its end; its standard output (read as UTF-8, as the titles are), and its exit
// code in *status (-1 where it crashed or did not end in time).
inline QString Tool(const QString& program, const QStringList& arguments, int* status = nullptr)
{
    QProcess process;
    process.start(program, arguments);
    const bool ended = process.waitForFinished(20000);
    if (status)
        *status = ended && process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    return QString::fromUtf8(process.readAllStandardOutput());
}

// Waits up to limitMs for condition; whether it came. What the X server shows is waited for, not
// read once: the window manager maps, frames and destroys windows in its own time.
inline bool WaitFor(const std::function<bool()>& condition, int limitMs = 20000)
{
    const QDeadlineTimer deadline(limitMs);
    while (!condition()) {
        if (deadline.hasExpired())
            return false;
        QThread::msleep(50);
    }
    return true;
}

// The windows that the window manager manages, as xdotool numbers them.
inline QStringList ManagedWindows()
{
    static const QRegularExpression id(QStringLiteral("0x[0-9a-fA-F]+"));
    QStringList windows;
    for (const QRegularExpressionMatch& match : id.globalMatch(Tool("xprop", {"-root", "-notype", "_NET_CLIENT_LIST"})))
        windows.append(QString::number(match.captured().toULongLong(nullptr, 16)));
    return windows;
}

// The window's title as the window manager shows it: _NET_WM_NAME in UTF-8, which `xdotool
// getwindowname` prints as it stands, whatever the locale. (`xdotool search --name` reads the
// legacy WM_NAME through the locale instead, and a Qt program started without a locale writes
// UTF-8 there under the name of Latin-1: a title with an umlaut was found under some locales only.)
inline QString WindowTitle(const QString& window)
{
    QString title = Tool("xdotool", {"getwindowname", window});
    if (title.endsWith(u'\n'))
        title.chop(1);
    return title;
}

// The windows whose title matches the regular expression title.
inline QStringList WindowsNamed(const QString& title)
{
    const QRegularExpression pattern(title);
    QStringList named;
    for (const QString& window : ManagedWindows()) {
        if (pattern.match(WindowTitle(window)).hasMatch())
            named.append(window);
    }
    return named;
}

inline QString Property(const QString& window, const QString& name)
{
    return Tool("xprop", {"-id", window, name});
}

inline bool IsDialog(const QString& window)
{
    // A message box is a dialog first; the main window is a normal window only.
    return Property(window, "_NET_WM_WINDOW_TYPE").contains("= _NET_WM_WINDOW_TYPE_DIALOG");
}

inline bool IsViewable(const QString& window)
{
    return Tool("xwininfo", {"-id", window}).contains("IsViewable");
}

// Where window lies on the screen, without the frame that the window manager draws; empty when
// there is no such window.
inline QRect WindowGeometry(const QString& window)
{
    const QString info = Tool("xwininfo", {"-id", window});
    const auto value = [&](const char* name) {
        const QRegularExpressionMatch match =
            QRegularExpression(QStringLiteral("%1:\\s*(-?\\d+)").arg(QLatin1String(name))).match(info);
        return match.hasMatch() ? match.captured(1).toInt() : 0;
    };
    return QRect(value("Absolute upper-left X"), value("Absolute upper-left Y"), value("Width"), value("Height"));
}

// The first viewable window whose title matches title, within limitMs; empty when none came.
inline QString WaitForWindowNamed(const QString& title, int limitMs)
{
    QString found;
    WaitFor(
        [&] {
            for (const QString& window : WindowsNamed(title)) {
                if (IsViewable(window)) {
                    found = window;
                    return true;
                }
            }
            return false;
        },
        limitMs);
    return found;
}

// The window with its frame as the window manager draws it, as a PNG at path.
inline void Screenshot(const QString& window, const QString& path)
{
    QDir().mkpath(QFileInfo(path).path());
    int status = -1;
    Tool("import", {"-window", window, "-frame", path}, &status);
    EXPECT_EQ(status, 0);
    EXPECT_GT(QFileInfo(path).size(), 1000) << path.toStdString();
}

// openbox as the screen's window manager, for as long as the object lives.
class WindowManager {
public:
    WindowManager()
    {
        Process.start("openbox", {});
        EXPECT_TRUE(Process.waitForStarted());
        // Ready once it answers as the screen's window manager. Under a heavy load its start can
        // take many seconds, so the wait ends early only where openbox has ended.
        WaitFor(
            [this] {
                int status = -1;
                Tool("wmctrl", {"-m"}, &status);
                Ready = status == 0;
                return Ready || Ended();
            },
            StartLimitMs);
        if (!Ready) {
            Failure = Ended()
                          ? "openbox ended: " + Process.readAllStandardError().trimmed().toStdString()
                          : "openbox did not answer wmctrl -m within " + std::to_string(StartLimitMs / 1000) + " s";
        }
    }
    ~WindowManager()
    {
        Process.terminate();
        Process.waitForFinished();
    }
    WindowManager(const WindowManager&) = delete;
    WindowManager& operator=(const WindowManager&) = delete;

    bool Ready = false;
    std::string Failure;  // why it is not ready

private:
    // No event loop runs here to learn that it ended, so it is asked.
    bool Ended() { return Process.state() == QProcess::NotRunning || Process.waitForFinished(0); }

    static constexpr int StartLimitMs = 120000;
    QProcess Process;
};
