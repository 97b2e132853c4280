// The built editor under a window manager on an X server: its window is found by its title, is
// fixed in size, can be photographed and closes through the window manager's close request; a
// file that cannot be opened gives a message box and no window, and a non-zero exit status.
// Runs inside xvfb-run, which provides DISPLAY.

#include "tests/support/x_session.h"

#include <QCoreApplication>

#include <gtest/gtest.h>

#include <memory>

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

class EditorUnderWindowManager : public testing::Test {
protected:
    static void SetUpTestSuite()
    {
        Manager = new WindowManager;
        ASSERT_TRUE(Manager->Ready) << "openbox did not start";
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

    // Dragged by its handle (the left end of the row below the menu bar) to the right of the window.
    const auto pointer = [&](int x, int y) {
        Tool("xdotool", {"mousemove", "--window", window, QString::number(x), QString::number(y)});
        QThread::msleep(50);
    };
    pointer(4, 38);
    Tool("xdotool", {"mousedown", "1"});
    for (int step = 1; step <= 20; ++step)
        pointer(4 + step * 30, 38 + step * 13);
    Tool("xdotool", {"mouseup", "1"});
    // The toolbar's window carries no title of its own: the editor's other viewable window.
    const QString pid = QString::number(Editor.processId());
    QString toolbar;
    const QDeadlineTimer deadline(10000);
    while (toolbar.isEmpty() && !deadline.hasExpired()) {
        for (const QString& other : Tool("xdotool", {"search", "--onlyvisible", "--pid", pid}).split(u'\n', Qt::SkipEmptyParts)) {
            if (other != window)
                toolbar = other;
        }
        QThread::msleep(50);
    }
    ASSERT_FALSE(toolbar.isEmpty()) << "the toolbar did not float";
    Shoot(window, "editor-window-floating-toolbar.png");

    Tool("wmctrl", {"-i", "-c", toolbar});
    QThread::msleep(1000);
    EXPECT_TRUE(IsViewable(toolbar));
    EXPECT_TRUE(IsViewable(window));

    Tool("wmctrl", {"-i", "-c", window});
    EXPECT_EQ(WaitForExit(), 0);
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
