// The built editor, unchanged, against keyboard stand-ins that a private mount namespace shows it
// as plugged in, driven from outside as a user drives it: clicks on its toolbar buttons, Enter on
// its message boxes, the device-information lines copied from their list. A download from one
// keyboard goes up to a second one byte for byte; an upload that gets no reply to block 10 gives
// the message after the reply's second; a download that stops in the middle leaves the window
// and the configuration as they were. Runs inside xvfb-run, with FUSE (privilege.h).

#include "resources/resource_ids.h"
#include "tests/support/fake_hid_platform.h"
#include "tests/support/privilege.h"
#include "tests/support/standin_process.h"
#include "tests/support/x_session.h"
#include "window/main_frame.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QElapsedTimer>
#include <QToolBar>

#include <gtest/gtest.h>

#include <map>

using namespace standin;

namespace {

constexpr std::size_t IMAGE_BYTES = 7936;
constexpr std::size_t BLOCK_BYTES = 32;
constexpr int StartLimitMs = 60000;  // the test build runs with sanitizers
constexpr int MessageLimitMs = 20000;

// Titles, as regular expressions.
const QString EditorTitle = QStringLiteral("^Varnolt - K4M Editor$");
const QString UploadQuestionTitle = QStringLiteral("^Einstellungen Übertragen$");
const QString UploadDoneTitle = QStringLiteral("^Übertragung$");
const QString ExchangeFailedTitle = QStringLiteral("^USB-Fehler$");
const QString DeviceInfoTitle = QStringLiteral("^Geräteinformationen$");

QString ShotPath(const QString& name)
{
    return QStringLiteral(K4M_SHOT_DIR "/") + name;
}

// Where the toolbar button of each keyboard command lies in the editor's window: taken from a
// main frame of the same code on the same screen, laid out but never shown.
std::map<unsigned, QPoint> ToolbarButtonCentres()
{
    FakeHidPlatform platform;
    std::map<unsigned, QPoint> centres;
    CMainFrame frame(platform);
    frame.setAttribute(Qt::WA_DontShowOnScreen);
    frame.show();
    QApplication::processEvents();
    for (unsigned id : {ID_DEVICE_UPLOAD, ID_DEVICE_DOWNLOAD, ID_DEVICE_ERASE, ID_DEVICE_INFO}) {
        const QWidget* button = frame.ToolBar->widgetForAction(frame.CommandAction(id));
        centres[id] = button->mapTo(&frame, button->rect().center());
    }
    return centres;
}

// The windows of process pid that are shown.
QStringList ShownWindowsOf(const std::string& pid)
{
    return Tool("xdotool", {"search", "--onlyvisible", "--pid", QString::fromStdString(pid)})
        .split(u'\n', Qt::SkipEmptyParts);
}

// The shown windows of pid once they are only `window`, or as they are when MessageLimitMs have
// passed. A dialog is gone from the screen before its window and frame are destroyed, and a
// search that meets one of them as it is destroyed fails (BadWindow) and lists nothing.
QStringList ShownWindowsOnceOnly(const std::string& pid, const QString& window)
{
    QStringList shown;
    WaitFor([&] { return (shown = ShownWindowsOf(pid)) == QStringList{window}; }, MessageLimitMs);
    return shown;
}

bool WaitUntilGone(const QString& window, int limitMs = 10000)
{
    return WaitFor([&] { return !IsViewable(window); }, limitMs);
}

// Presses keys in the window, once it is the active one.
void KeysIn(const QString& window, const QStringList& keys)
{
    Tool("xdotool", QStringList{"windowactivate", "--sync", window, "key", "--clearmodifiers"} + keys);
}

// The editor in a namespace showing `keyboard`, its window found.
class Editor {
public:
    Editor(const StandIn& keyboard, const fs::path& dir, const std::map<unsigned, QPoint>& buttons)
        : Program(InNamespace(keyboard, {K4M_EDITOR}), dir / "editor.out", dir / "editor.err")
        , Buttons(buttons)
    {
        // The script runs the editor in its own process, so the pid is the editor's.
        const QDeadlineTimer deadline(StartLimitMs);
        while (Window.isEmpty() && !deadline.hasExpired() && Program.Running()) {
            for (const QString& window : ShownWindowsOf(Pid())) {
                if (WindowsNamed(EditorTitle).contains(window))
                    Window = window;
            }
            QThread::msleep(100);
        }
    }

    std::string Pid() const { return std::to_string(Program.Id()); }

    // A click on the toolbar button of command.
    void Click(unsigned command)
    {
        const QPoint at = Buttons.at(command);
        Tool("xdotool", {"windowactivate", "--sync", Window, "mousemove", "--window", Window, QString::number(at.x()),
                         QString::number(at.y()), "click", "1"});
    }

    // Plugs in another stand-in instead of the one shown, as a user swaps keyboards.
    bool Replug(const StandIn& keyboard, const fs::path& dir)
    {
        const Ran ran = RunToEnd(dir, "replug", {"nsenter", "-t", Pid(), "-m", "bash", K4M_NAMESPACE_SCRIPT, "replug",
                                                 keyboard.Sysfs(), keyboard.Dev()});
        EXPECT_EQ(ran.Status, 0) << ran.Err;
        return ran.Status == 0;
    }

    // Closes the window through the window manager; the exit status.
    std::optional<int> Close()
    {
        Tool("wmctrl", {"-i", "-c", Window});
        return Program.Wait(30s);
    }

    Process Program;
    QString Window;

private:
    std::map<unsigned, QPoint> Buttons;
};

// Waits for the message box titled title, photographs it and answers it with Enter (OK, its
// default button). False when none came.
bool AnswerMessage(const QString& title, const QString& shot)
{
    const QString box = WaitForWindowNamed(title, MessageLimitMs);
    EXPECT_FALSE(box.isEmpty()) << "no window titled " << title.toStdString();
    if (box.isEmpty())
        return false;
    EXPECT_TRUE(IsDialog(box));
    Screenshot(box, ShotPath(shot));
    KeysIn(box, {"Return"});
    EXPECT_TRUE(WaitUntilGone(box)) << title.toStdString() << " stays open";
    return true;
}

// The lines of the list that has the focus in window, each copied as the user copies it: the
// line chosen with Home or Down, then Ctrl+C, the clipboard read.
QStringList CopyLines(const QString& window, int count)
{
    QStringList lines;
    QString previous = QGuiApplication::clipboard()->text();
    for (int i = 0; i < count; ++i) {
        KeysIn(window, {i == 0 ? "Home" : "Down", "ctrl+c"});
        const QDeadlineTimer deadline(5000);
        QString text;
        do {
            QApplication::processEvents();
            text = QGuiApplication::clipboard()->text();
        } while (text == previous && !deadline.hasExpired());
        lines << text;
        previous = text;
    }
    return lines;
}

std::string At(const StandIn& keyboard, const std::string& key)
{
    return keyboard.Ready.at(key);
}

// The seven lines the dialog must show for a stand-in, from the values it announced.
QStringList DeviceInfoLines(const StandIn& keyboard)
{
    const QString custom = QString::fromStdString(At(keyboard, "K4M_CUSTOM_BYTES"));
    QString customLine = QStringLiteral("Custom data: ");
    for (qsizetype i = 0; i + 1 < custom.size(); i += 2)
        customLine += custom.mid(i, 2) + u' ';
    return {
        customLine,
        QStringLiteral("Lock Status: ") + (At(keyboard, "K4M_LOCKED") == "1" ? "Locked" : "Unlocked"),
        QStringLiteral("Erase count: ") + QString::fromStdString(At(keyboard, "K4M_ERASE_COUNT")),
        QStringLiteral("Serialnumber: ") + QString::fromStdString(At(keyboard, "K4M_SERIAL")).toLower(),
        QStringLiteral("Firmware version: ") + QString::fromStdString(At(keyboard, "K4M_VERSION")),
        QStringLiteral("VendorID: 0x07C0 (1984)"),
        QStringLiteral("ProductID: 0x0181 (385)"),
    };
}

class EditorEndToEnd : public testing::Test {
protected:
    static void SetUpTestSuite()
    {
        Manager = new WindowManager;
        Buttons = new std::map<unsigned, QPoint>(ToolbarButtonCentres());
    }
    static void TearDownTestSuite()
    {
        delete Buttons;
        delete Manager;
    }
    void SetUp() override
    {
        K4M_NEEDS(privilege::FuseMounts(), privilege::Fuse);
        ASSERT_TRUE(Manager->Ready) << Manager->Failure;
    }

    static WindowManager* Manager;
    static std::map<unsigned, QPoint>* Buttons;
};

WindowManager* EditorEndToEnd::Manager = nullptr;
std::map<unsigned, QPoint>* EditorEndToEnd::Buttons = nullptr;

TEST_F(EditorEndToEnd, ADownloadGoesUpToAnotherKeyboardByteForByte)
{
    TempDir dir;
    StandIn first(dir.Path / "first", {"--seed", "1", "--version", "0A0B", "--serial", "00C0FFEE", "--erase-count", "261"});
    StandIn second(dir.Path / "second", {"--seed", "2"});
    // The erase is exchange 0, block b exchange b + 1: block 10 gets no reply.
    StandIn silent(dir.Path / "silent", {"--seed", "3", "--no-reply-from", "11"});
    Editor editor(first, dir.Path, *Buttons);
    ASSERT_FALSE(editor.Window.isEmpty()) << "no editor window: " << editor.Program.Err();

    // A download shows nothing; the device information, clicked next, opens once it is done.
    editor.Click(ID_DEVICE_DOWNLOAD);
    editor.Click(ID_DEVICE_INFO);
    const QString dialog = WaitForWindowNamed(DeviceInfoTitle, MessageLimitMs);
    ASSERT_FALSE(dialog.isEmpty()) << "no device-information dialog; shown: "
                                   << ShownWindowsOf(editor.Pid()).join(u' ').toStdString();
    Screenshot(dialog, ShotPath("device-info.png"));
    EXPECT_EQ(CopyLines(dialog, 7), DeviceInfoLines(first));
    KeysIn(dialog, {"Return"});
    EXPECT_TRUE(WaitUntilGone(dialog));
    EXPECT_EQ(ShownWindowsOnceOnly(editor.Pid(), editor.Window), QStringList{editor.Window}) << "a message came";

    ASSERT_TRUE(editor.Replug(second, dir.Path));
    editor.Click(ID_DEVICE_UPLOAD);
    ASSERT_TRUE(AnswerMessage(UploadQuestionTitle, "upload-question.png"));
    ASSERT_TRUE(AnswerMessage(UploadDoneTitle, "upload-done.png"));

    ASSERT_TRUE(editor.Replug(silent, dir.Path));
    editor.Click(ID_DEVICE_UPLOAD);
    // The clock starts before the answer: the editor may be waiting on block 10 before the
    // tool that typed the answer has even returned.
    QElapsedTimer waited;
    waited.start();
    ASSERT_TRUE(AnswerMessage(UploadQuestionTitle, "upload-question-2.png"));
    ASSERT_FALSE(WaitForWindowNamed(ExchangeFailedTitle, MessageLimitMs).isEmpty());
    // The one wait of 1000 ms, plus the question found, photographed and answered, 11 quick
    // exchanges and the message found by polling, comes to 1.2 to 1.6 s on a busy machine.
    // 3 s leaves a slower one well over a second to spare and still catches a wait counted in
    // seconds, such as 5 s or three waits; a second wait of 1000 ms alone ends at about 2.5 s
    // and passes.
    const qint64 elapsed = waited.elapsed();
    EXPECT_GE(elapsed, 1000) << "the reply to block 10 was not awaited for its second";
    EXPECT_LE(elapsed, 3000) << "the reply to block 10 was awaited for more than its second";
    ASSERT_TRUE(AnswerMessage(ExchangeFailedTitle, "upload-failed.png"));
    EXPECT_TRUE(IsViewable(editor.Window));

    EXPECT_EQ(editor.Close(), 0) << editor.Program.Err();
    ASSERT_EQ(first.Stop(), 0);
    ASSERT_EQ(second.Stop(), 0);
    ASSERT_EQ(silent.Stop(), 0);

    EXPECT_EQ(second.Flash(), first.InitialFlash()) << "the second keyboard does not hold the first one's image";
    const auto up = second.Result();
    EXPECT_EQ(up.at("K4M_ERASES"), "1");
    EXPECT_EQ(up.at("K4M_WRITE_BLOCKS"), "248");
    EXPECT_EQ(up.at("K4M_REQUESTS"), "249") << "only the image goes to the keyboard";
    const auto down = first.Result();
    EXPECT_EQ(down.at("K4M_READ_BLOCKS"), "248");
    EXPECT_EQ(down.at("K4M_MOUSE_REQUESTS"), "1");
    EXPECT_EQ(down.at("K4M_LOCK_KEYS_REQUESTS"), "1");
    EXPECT_EQ(down.at("K4M_INFO_REQUESTS"), "2");  // the custom bytes, then the dialog
    EXPECT_EQ(down.at("K4M_REQUESTS"), "252");
    EXPECT_EQ(first.Flash(), first.InitialFlash());

    // Erased and blocks 0 to 10 sent, nothing after the block without a reply; this stand-in
    // takes no request that it does not answer, so it holds blocks 0 to 9.
    const auto stopped = silent.Result();
    EXPECT_EQ(stopped.at("K4M_REQUESTS"), "12");
    EXPECT_EQ(stopped.at("K4M_WRITE_BLOCKS"), "11");
    Bytes expected(IMAGE_BYTES, 0xFF);
    const Bytes image = first.InitialFlash();
    std::copy_n(image.begin(), 10 * BLOCK_BYTES, expected.begin());
    EXPECT_EQ(silent.Flash(), expected);
}

TEST_F(EditorEndToEnd, AKeyboardThatStopsAnsweringInADownloadLeavesTheConfigurationAsItWas)
{
    TempDir dir;
    StandIn stopping(dir.Path / "stopping", {"--seed", "4", "--no-reply-from", "100"});
    StandIn second(dir.Path / "second", {"--seed", "5"});
    Editor editor(stopping, dir.Path, *Buttons);
    ASSERT_FALSE(editor.Window.isEmpty()) << "no editor window: " << editor.Program.Err();

    // Started before the click, which returns only after the editor may have begun its wait.
    QElapsedTimer waited;
    waited.start();
    editor.Click(ID_DEVICE_DOWNLOAD);
    ASSERT_FALSE(WaitForWindowNamed(ExchangeFailedTitle, MessageLimitMs).isEmpty());
    EXPECT_GE(waited.elapsed(), 1000);
    ASSERT_TRUE(AnswerMessage(ExchangeFailedTitle, "download-failed.png"));
    EXPECT_EQ(ShownWindowsOnceOnly(editor.Pid(), editor.Window), QStringList{editor.Window});
    Screenshot(editor.Window, ShotPath("after-failed-download.png"));

    // What the editor holds goes up to the second keyboard: still the empty configuration.
    ASSERT_TRUE(editor.Replug(second, dir.Path));
    editor.Click(ID_DEVICE_UPLOAD);
    ASSERT_TRUE(AnswerMessage(UploadQuestionTitle, "upload-question-3.png"));
    ASSERT_TRUE(AnswerMessage(UploadDoneTitle, "upload-done-2.png"));

    EXPECT_EQ(editor.Close(), 0) << editor.Program.Err();
    ASSERT_EQ(stopping.Stop(), 0);
    ASSERT_EQ(second.Stop(), 0);
    EXPECT_EQ(second.Flash(), Bytes(IMAGE_BYTES, 0xFF)) << "the failed download changed the configuration";
    const auto down = stopping.Result();
    EXPECT_EQ(down.at("K4M_REQUESTS"), "101") << "the settings were asked after the failed read";
    EXPECT_EQ(second.Result().at("K4M_WRITE_BLOCKS"), "248");
}

}  // namespace

int main(int argc, char** argv)
{
    // The editor and the tools it starts take the real X server that xvfb-run provides.
    qputenv("QT_QPA_PLATFORM", "xcb");
    QApplication application(argc, argv);
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
