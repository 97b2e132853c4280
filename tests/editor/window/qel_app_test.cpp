// The application: start-up with and without a file on the command line, exit without a
// question, and the About dialog.

#include "helpers/cannot_open.h"
#include "helpers/editor_window.h"
#include "helpers/modal_helper.h"
#include "helpers/special_files.h"
#include "keytables/key_tables.h"
#include "resources/resource_ids.h"
#include "tests/support/privilege.h"
#include "window/about_dlg.h"
#include "window/qel_app.h"

#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QMessageBox>
#include <QTemporaryDir>
#include <QWindow>

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <grp.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <unistd.h>

namespace {

const QString Title = QStringLiteral("Varnolt - K4M Editor");
constexpr uid_t NobodyId = 65534;

void ExpectEmptyConfiguration(CQelView& view)
{
    EXPECT_EQ(view.Device.Image, ConfigImage(IMAGE_BYTES, 0xFF));
    for (const KeyLayer& layer : view.Device.Layers)
        EXPECT_EQ(layer, KeyLayer(LAYER_ENTRIES, KEYCODE_NONE));
    for (const MacroRecord& macro : view.Device.Macros)
        EXPECT_EQ(macro, MacroRecord(MACRO_BYTES, 0xFF));
}

struct StartCase {
    const char* Name;
    QStringList Arguments;  // after the program's name
};

TEST(Application, StartsWithOneGermanWindowAndTheEmptyConfiguration)
{
    QTemporaryDir folder;
    const QString keytable = folder.filePath("saved.qel");
    const QByteArray content = "# not read\n";
    {
        QFile file(keytable);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(content);
    }
    const StartCase cases[] = {
        {"no argument", {}},
        {"a Keytable file", {keytable}},
        {"options before the file", {"-x", "--y", keytable}},
        {"only the first file counts", {keytable, folder.filePath("missing.qel")}},
    };
    for (const StartCase& c : cases) {
        SCOPED_TRACE(c.Name);
        NoMessageBox noMessage;  // a message would wait for an answer: it fails instead
        const int descriptors = OpenDescriptorCount();
        CQelApp app;
        // A row that does not start says so and leaves the rows after it to run.
        const bool started = app.InitInstance(QStringList{"k4m-editor"} + c.Arguments);
        CMainFrame* frame = app.MainFrame();
        if (!started || frame == nullptr) {
            ADD_FAILURE() << "the editor did not start";
            continue;
        }
        EXPECT_TRUE(frame->isVisible());
        EXPECT_EQ(frame->windowTitle(), Title);
        EXPECT_EQ(frame->LanguageCode, "de-DE");
        EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
        ExpectEmptyConfiguration(*frame->View());
        EXPECT_EQ(app.ExitInstance(0), 0);
        EXPECT_EQ(app.MainFrame(), nullptr);
        EXPECT_EQ(OpenDescriptorCount(), descriptors) << "the file opened was left open";
    }
    QFile file(keytable);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), content);
}

struct FailureCase {
    const char* Name;
    QString Path;
    const char* Reason;
    bool ByNobody = false;  // started by the unprivileged user 65534, else by root, the test's own user
};

// Makes the unprivileged user 65534, with its own group alone, the effective user while it lives,
// as whom files are opened; root, the real user, comes back afterwards.
class AsNobody {
public:
    AsNobody()
        : Groups(std::size_t(std::max(::getgroups(0, nullptr), 0)))
        , Group(::getegid())
        , Dumpable(::prctl(PR_GET_DUMPABLE))
    {
        Changed = ::getgroups(int(Groups.size()), Groups.data()) == int(Groups.size()) && ::setgroups(0, nullptr) == 0
                  && ::setegid(NobodyId) == 0 && ::seteuid(NobodyId) == 0;
    }
    ~AsNobody()
    {
        EXPECT_EQ(::seteuid(0), 0);
        EXPECT_EQ(::setegid(Group), 0);
        EXPECT_EQ(::setgroups(Groups.size(), Groups.data()), 0);
        // A change of user leaves the process without core dumps: it gets them back.
        ::prctl(PR_SET_DUMPABLE, Dumpable);
    }
    AsNobody(const AsNobody&) = delete;
    AsNobody& operator=(const AsNobody&) = delete;

    bool Changed = false;  // groups, group and user all changed (whatever did is changed back)

private:
    std::vector<gid_t> Groups;
    const gid_t Group;
    const int Dumpable;
};

// A file that cannot be opened, or is not a regular file, is reported and no window shows. A
// named pipe is refused without being opened: a writer that waits for its reader goes on waiting.
// A file that the user may not read is started by an unprivileged user: root may read any.
TEST(Application, AFileThatCannotBeOpenedIsReportedAndNoWindowShows)
{
    QTemporaryDir folder;
    const QString pipe = folder.filePath("pipe.qel");
    ASSERT_TRUE(MakeFifo(pipe));
    const QString loop = folder.filePath("loop.qel");
    ASSERT_EQ(::symlink("loop.qel", NativePath(loop).constData()), 0);
    // Root's file that nobody else may read, in a folder that others may pass through.
    const QString secret = folder.filePath("secret.qel");
    ASSERT_TRUE(QFile(secret).open(QIODevice::WriteOnly));
    ASSERT_EQ(::chmod(NativePath(secret).constData(), 0600), 0);
    ASSERT_EQ(::chmod(NativePath(folder.path()).constData(), 0711), 0);
    const FailureCase cases[] = {
        {"missing file", folder.filePath("missing.qel"), "Die Datei wurde nicht gefunden."},
        {"missing folder", folder.filePath("gone/missing.qel"), "Die Datei wurde nicht gefunden."},
        {"a folder", folder.path(), "Der Pfad nennt einen Ordner, keine Datei."},
        {"a file used as folder", QApplication::applicationFilePath() + "/x.qel", "Der Pfad ist ungültig."},
        {"a named pipe whose writer waits", pipe, "Der Pfad nennt keine gewöhnliche Datei."},
        {"a device", QStringLiteral("/dev/null"), "Der Pfad nennt keine gewöhnliche Datei."},
        {"a symbolic link to itself", loop, "Der Pfad ist ungültig."},
        {"a file that the user may not read", secret, "Der Zugriff wurde verweigert.", true},
    };
    for (const FailureCase& c : cases) {
        SCOPED_TRACE(c.Name);
        if (c.ByNobody) {
            K4M_NEEDS(privilege::OtherUsersMapped(), privilege::OtherUsers);
        }
        std::optional<WaitingWriter> writer;
        if (c.Path == pipe)
            writer.emplace(pipe);
        CQelApp app;
        bool windowShown = false;
        ModalAnswer<QMessageBox> modal([&](QMessageBox& box) {
            EXPECT_EQ(box.text(), CannotOpenText(c.Path, c.Reason));
            EXPECT_EQ(box.windowTitle(), Title);
            EXPECT_EQ(box.icon(), QMessageBox::Warning);
            EXPECT_EQ(box.standardButtons(), QMessageBox::Ok);
            for (QWidget* top : QApplication::topLevelWidgets())
                windowShown |= qobject_cast<CMainFrame*>(top) && top->isVisible();
            ClickButton(box.button(QMessageBox::Ok));
        });
        std::optional<AsNobody> user;
        if (c.ByNobody) {
            user.emplace();
            ASSERT_TRUE(user->Changed) << "cannot become an unprivileged user";
        }
        EXPECT_FALSE(app.InitInstance({"k4m-editor", c.Path}));
        user.reset();
        EXPECT_TRUE(modal.Answered());
        EXPECT_FALSE(windowShown);
        EXPECT_EQ(app.MainFrame(), nullptr);
        if (writer) {
            EXPECT_FALSE(writer->Released()) << "the pipe was opened";
        }
    }
}

// "Beenden" and the close box end the program at once: no question, the window closes.
TEST(Application, ExitClosesTheWindowWithoutAQuestion)
{
    for (bool closeBox : {false, true}) {
        SCOPED_TRACE(closeBox ? "close box" : "Beenden");
        NoMessageBox noQuestion;
        EditorWindow window;
        window.View().Device.Layers[LAYER_DEFAULT][0] = 0x0004;  // an edit that is not saved
        if (closeBox)
            window.Frame.close();
        else
            ChooseMenuItem(window.Frame, ID_APP_EXIT);
        QApplication::processEvents();
        EXPECT_FALSE(window.Frame.isVisible());
        EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    }
}

struct AboutCase {
    const char* Name;
    std::function<void(CAboutDlg&)> Close;
    int Result;
};

// The "Hilfe" menu's one item opens the About dialog; OK, Enter and Escape close it.
TEST(Application, AboutDialogOpensFromTheHelpMenuAndClosesByOkEnterOrEscape)
{
    const AboutCase cases[] = {
        {"OK", [](CAboutDlg& dialog) { ClickButton(dialog.OkButton); }, QDialog::Accepted},
        {"Enter", [](CAboutDlg& dialog) { QTest::keyClick(&dialog, Qt::Key_Return); }, QDialog::Accepted},
        {"Escape", [](CAboutDlg& dialog) { QTest::keyClick(&dialog, Qt::Key_Escape); }, QDialog::Rejected},
    };
    EditorWindow window;
    for (const AboutCase& c : cases) {
        SCOPED_TRACE(c.Name);
        int result = -1;
        ModalAnswer<CAboutDlg> modal([&](CAboutDlg& dialog) {
            EXPECT_EQ(dialog.windowTitle(), "");
            // An empty title would make the window system put the program's name there.
            // Checked without returning, so that the dialog is still closed below.
            const QWindow* handle = dialog.windowHandle();
            EXPECT_NE(handle, nullptr);
            EXPECT_EQ(handle ? handle->title() : QStringLiteral("<no window>"), " ");
            EXPECT_FALSE(dialog.windowFlags() & Qt::WindowCloseButtonHint);
            EXPECT_FALSE(dialog.windowFlags() & Qt::WindowSystemMenuHint);
            EXPECT_EQ(dialog.focusWidget(), dialog.OkButton);
            EXPECT_EQ(dialog.OkButton->text(), "OK");
            QObject::connect(&dialog, &QDialog::finished, [&](int r) { result = r; });
            c.Close(dialog);
        });
        ChooseMenuItem(window.Frame, ID_APP_ABOUT);
        EXPECT_TRUE(modal.Answered());
        EXPECT_EQ(result, c.Result);
    }
}

TEST(Application, AboutDialogShowsThePictureAndOneLineOfNotice)
{
    CAboutDlg dialog;
    QLabel* picture = nullptr;
    QLabel* notice = nullptr;
    for (QLabel* label : dialog.findChildren<QLabel*>())
        (label->pixmap().isNull() ? notice : picture) = label;
    ASSERT_NE(picture, nullptr);
    ASSERT_NE(notice, nullptr);
    EXPECT_EQ(picture->pixmap().size(), QSize(160, 102));
    EXPECT_FALSE(notice->text().isEmpty());
    EXPECT_FALSE(notice->text().contains(u'\n'));
    const QFontMetrics metrics(notice->font());
    EXPECT_LE(metrics.horizontalAdvance(notice->text()), notice->width());
    EXPECT_TRUE(dialog.rect().contains(picture->geometry()));
    EXPECT_TRUE(dialog.rect().contains(notice->geometry()));
    EXPECT_TRUE(dialog.rect().contains(dialog.OkButton->geometry()));
}

}  // namespace

// The standard buttons of the editor's message boxes speak the system's language, not the
// editor's: on a German system the question of New offers "Abbrechen".
TEST(Application, PlatformTextsFollowTheSystemLanguage)
{
    const auto cancelText = [] {
        QMessageBox box(QMessageBox::NoIcon, QString(), QString(), QMessageBox::Ok | QMessageBox::Cancel);
        return box.button(QMessageBox::Cancel)->text().remove(u'&');
    };
    EXPECT_EQ(cancelText(), QStringLiteral("Cancel"));
    {
        const auto german = CQelApp::InstallPlatformTexts(QLocale(QLocale::German, QLocale::Germany));
        ASSERT_NE(german, nullptr) << "the system's Qt translations are missing";
        EXPECT_EQ(cancelText(), QStringLiteral("Abbrechen"));
    }
    EXPECT_EQ(cancelText(), QStringLiteral("Cancel"));
    EXPECT_EQ(CQelApp::InstallPlatformTexts(QLocale(QLocale::Zulu, QLocale::SouthAfrica)), nullptr);
}
