// The built editor under a window manager on an X server: its window is found by its title, is
// fixed in size, can be photographed and closes through the window manager's close request; its
// toolbar, dragged with the mouse, floats and docks again; a file that cannot be opened gives a
// message box and no window, and a non-zero exit status. Runs inside xvfb-run, which provides
// DISPLAY.

#include "tests/support/x_session.h"

#include <QCoreApplication>
#include <QImage>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <utility>

namespace {

const QString Title = QStringLiteral("^Varnolt - K4M Editor$");
constexpr int StartTimeoutMs = 60000;  // the test build runs with sanitizers

QStringList EditorWindows()
{
    return WindowsNamed(Title);
}

void Shoot(const QString& window, const QString& name)
{
    Screenshot(window, QStringLiteral(K4M_SHOT_DIR "/") + name);
}

// Drags with the left button held from `from` to `to` (both in window) in steps, as a hand moves.
void Drag(const QString& window, QPoint from, QPoint to, int steps = 20)
{
    const auto pointer = [&](QPoint at) {
        Tool("xdotool", {"mousemove", "--window", window, QString::number(at.x()), QString::number(at.y())});
        QThread::msleep(50);
    };
    pointer(from);
    Tool("xdotool", {"mousedown", "1"});
    for (int step = 1; step <= steps; ++step)
        pointer(from + (to - from) * step / steps);
    Tool("xdotool", {"mouseup", "1"});
}

// The window's content as the X server shows it (no frame).
QImage Grab(const QString& window)
{
    const QString path = QStringLiteral(K4M_SHOT_DIR "/grab.png");
    QDir().mkpath(QStringLiteral(K4M_SHOT_DIR));
    Tool("import", {"-window", window, path});
    return QImage(path).convertToFormat(QImage::Format_RGB32);
}

class EditorUnderWindowManager : public testing::Test {
protected:
    static void SetUpTestSuite()
    {
        Manager = new WindowManager;
        ASSERT_TRUE(Manager->Ready) << Manager->Failure;
    }

    static void TearDownTestSuite()
    {
        delete Manager;
    }

    // Starts the editor as a desktop starts it: the real platform, no Qt option.
    void Start(const QStringList& arguments)
    {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.remove("QT_QPA_PLATFORM");
        environment.insert("LSAN_OPTIONS", QStringLiteral("suppressions=" K4M_LSAN_SUPPRESSIONS));
        Editor.setProcessEnvironment(environment);
        Editor.setProcessChannelMode(QProcess::ForwardedChannels);
        Editor.start(K4M_EDITOR, arguments);
        ASSERT_TRUE(Editor.waitForStarted());
    }

    // The first viewable editor window; empty when none came in time. *normalSeen is set when a
    // window that is not a dialog was seen meanwhile.
    QString WaitForWindow(bool* normalSeen = nullptr)
    {
        const QDeadlineTimer deadline(StartTimeoutMs);
        while (!deadline.hasExpired() && Editor.state() == QProcess::Running) {
            for (const QString& window : EditorWindows()) {
                if (normalSeen && !IsDialog(window))
                    *normalSeen = true;
                if (IsViewable(window))
                    return window;
            }
            QThread::msleep(100);
        }
        return {};
    }

    // The toolbar's window once it floats: it carries no title of its own, so the editor's other
    // viewable window. Empty when none came in time.
    QString WaitForFloatingToolbar(const QString& window)
    {
        const QString pid = QString::number(Editor.processId());
        QString toolbar;
        WaitFor([&] {
            for (const QString& other : Tool("xdotool", {"search", "--onlyvisible", "--pid", pid}).split(u'\n', Qt::SkipEmptyParts)) {
                if (other != window)
                    toolbar = other;
            }
            return !toolbar.isEmpty();
        });
        return toolbar;
    }

    int WaitForExit()
    {
        EXPECT_TRUE(Editor.waitForFinished(30000));
        EXPECT_EQ(Editor.exitStatus(), QProcess::NormalExit);
        return Editor.exitCode();
    }

    ~EditorUnderWindowManager() override
    {
        if (Editor.state() != QProcess::NotRunning) {
            Editor.kill();
            Editor.waitForFinished();
        }
    }

    // The toolbar's handle, the left end of the row below the menu bar, in the window.
    static constexpr QPoint Handle{4, 38};
    static WindowManager* Manager;
    QProcess Editor;
};

WindowManager* EditorUnderWindowManager::Manager = nullptr;

TEST_F(EditorUnderWindowManager, ShowsOneFixedWindowThatClosesThroughTheWindowManager)
{
    Start({});
    const QString window = WaitForWindow();
    ASSERT_FALSE(window.isEmpty()) << "no editor window";
    EXPECT_EQ(EditorWindows(), QStringList{window});
    EXPECT_FALSE(IsDialog(window));

    // Fixed in size: the window manager offers neither resizing nor maximising.
    const QString hints = Property(window, "WM_NORMAL_HINTS");
    const qsizetype minimum = hints.indexOf("minimum size: ");
    const qsizetype maximum = hints.indexOf("maximum size: ");
    ASSERT_GE(minimum, 0);
    ASSERT_GE(maximum, 0);
    EXPECT_EQ(hints.mid(minimum + 14).section(u'\n', 0, 0), hints.mid(maximum + 14).section(u'\n', 0, 0));
    const QString actions = Property(window, "_NET_WM_ALLOWED_ACTIONS");
    EXPECT_TRUE(actions.contains("_NET_WM_ACTION_CLOSE")) << actions.toStdString();
    EXPECT_TRUE(actions.contains("_NET_WM_ACTION_MINIMIZE")) << actions.toStdString();
    EXPECT_FALSE(actions.contains("_NET_WM_ACTION_MAXIMIZE")) << actions.toStdString();
    EXPECT_FALSE(actions.contains("_NET_WM_ACTION_RESIZE")) << actions.toStdString();

    Shoot(window, "editor-window.png");
    int status = -1;
    Tool("wmctrl", {"-i", "-c", window}, &status);
    EXPECT_EQ(status, 0);
    EXPECT_EQ(WaitForExit(), 0);
}

// Floated, the toolbar is a window of its own. It holds the keyboard commands, so a close request
// to it alone leaves it there; it goes with the editor's window when that is closed.
TEST_F(EditorUnderWindowManager, AFloatingToolbarStaysUntilTheWindowCloses)
{
    Start({});
    const QString window = WaitForWindow();
    ASSERT_FALSE(window.isEmpty()) << "no editor window";

    // Dragged by its handle to the right of the window.
    Drag(window, Handle, QPoint(604, 298));
    const QString toolbar = WaitForFloatingToolbar(window);
    ASSERT_FALSE(toolbar.isEmpty()) << "the toolbar did not float";
    Shoot(window, "editor-window-floating-toolbar.png");

    Tool("wmctrl", {"-i", "-c", toolbar});
    QThread::msleep(1000);
    EXPECT_TRUE(IsViewable(toolbar));
    EXPECT_TRUE(IsViewable(window));

    Tool("wmctrl", {"-i", "-c", window});
    EXPECT_EQ(WaitForExit(), 0);
}

struct DockCase {
    const char* Name;
    Qt::ToolBarArea Area;
    // Where the handle is dragged to, in the window with the toolbar floating; row is the height
    // of the toolbar's row, which the menu bar and the status bar are lower than.
    std::function<QPoint(QSize window, int row)> At;
};

// Dragged off by its handle into the form, the toolbar floats and the window gives up its row;
// dragged back to an edge of the window, it docks there, and the window fits itself to show the
// whole form again, as it showed it at the start (only moved by where the toolbar now lies).
TEST_F(EditorUnderWindowManager, AFloatingToolbarDraggedToAnEdgeDocksThere)
{
    const DockCase cases[] = {
        {"top", Qt::TopToolBarArea, [](QSize, int row) { return QPoint(100, row); }},
        {"left", Qt::LeftToolBarArea, [](QSize size, int) { return QPoint(8, size.height() / 2); }},
        {"bottom", Qt::BottomToolBarArea, [](QSize size, int row) { return QPoint(100, size.height() - row); }},
        {"right", Qt::RightToolBarArea, [](QSize size, int) { return QPoint(size.width() - 8, size.height() / 2); }},
    };
    for (const DockCase& c : cases) {
        SCOPED_TRACE(c.Name);
        const bool column = c.Area == Qt::LeftToolBarArea || c.Area == Qt::RightToolBarArea;
        Start({});
        const QString window = WaitForWindow();
        ASSERT_FALSE(window.isEmpty()) << "no editor window";
        const QSize start = WindowGeometry(window).size();
        // As drawn at the start: the same picture twice in a row.
        QImage previous;
        QImage shown = Grab(window);
        EXPECT_TRUE(WaitFor([&] {
            previous = std::exchange(shown, Grab(window));
            return !shown.isNull() && shown == previous;
        }));

        Drag(window, Handle, QPoint(start.width() / 2, start.height() / 2));
        const QString toolbar = WaitForFloatingToolbar(window);
        ASSERT_FALSE(toolbar.isEmpty()) << "the toolbar did not float";
        ASSERT_TRUE(WaitFor([&] { return WindowGeometry(window).height() < start.height(); }))
            << "the window kept the toolbar's row";
        const QSize floating = WindowGeometry(window).size();
        EXPECT_EQ(floating.width(), start.width());
        const int row = start.height() - floating.height();
        Shoot(QStringLiteral("root"), QStringLiteral("toolbar-floating-%1.png").arg(c.Name));

        // By the handle of the floating toolbar, which leads its row or column of buttons.
        const QRect bar = WindowGeometry(toolbar);
        const QPoint handle = bar.width() > bar.height() ? QPoint(4, bar.height() / 2) : QPoint(bar.width() / 2, 4);
        Drag(window, bar.topLeft() + handle - WindowGeometry(window).topLeft(), c.At(floating, row));
        Tool("xdotool", {"mousemove", "0", "0"});  // off the window, which then shows no highlight
        const auto docked = [&] {
            const QSize size = WindowGeometry(window).size();
            const bool fits = column ? size.height() == floating.height() && size.width() > start.width()
                                       : size == start;
            return fits && !IsViewable(toolbar);
        };
        const bool dockedInTime = WaitFor(docked);
        EXPECT_TRUE(dockedInTime) << "the toolbar did not dock; the window is " << WindowGeometry(window).width()
                                  << " x " << WindowGeometry(window).height();
        Shoot(QStringLiteral("root"), QStringLiteral("toolbar-docked-%1.png").arg(c.Name));

        // The form below the menu bar and the toolbar's row and above the status bar, moved up by
        // the row where the toolbar left the top and right by its column at the left.
        const QRect form(0, 2 * row, start.width(), start.height() - 3 * row);
        const QPoint moved(c.Area == Qt::LeftToolBarArea ? WindowGeometry(window).width() - start.width() : 0,
                           c.Area == Qt::TopToolBarArea ? 0 : -row);
        if (dockedInTime) {
            EXPECT_TRUE(WaitFor([&] { return Grab(window).copy(form.translated(moved)) == shown.copy(form); }))
                << "the window does not show the whole form as it did at the start";
        }

        Tool("wmctrl", {"-i", "-c", window});
        EXPECT_EQ(WaitForExit(), 0);
    }
}

TEST_F(EditorUnderWindowManager, AMissingFileGivesAMessageAndNoWindow)
{
    Start({QStringLiteral("/nonexistent-folder/missing.qel")});
    bool normalSeen = false;
    const QString message = WaitForWindow(&normalSeen);
    ASSERT_FALSE(message.isEmpty()) << "no message box";
    EXPECT_TRUE(IsDialog(message));
    Shoot(message, "missing-file-message.png");

    // Answered (closed through the window manager), the program ends without a window.
    Tool("wmctrl", {"-i", "-c", message});
    EXPECT_NE(WaitForExit(), 0);
    EXPECT_FALSE(normalSeen);
}

}  // namespace

int main(int argc, char** argv)
{
    QCoreApplication application(argc, argv);
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
