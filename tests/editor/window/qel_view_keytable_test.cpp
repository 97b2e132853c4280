// The Keytable file commands through the whole window: the file dialogs answered as a user
// answers them, the configuration gathered from and applied to the pages and the device object,
// and the error message for a file that cannot be written or is refused.

#include "helpers/cannot_open.h"
#include "helpers/configuration_snapshot.h"
#include "helpers/debug_capture.h"
#include "helpers/editor_window.h"
#include "helpers/file_bytes.h"
#include "helpers/file_dialog_answer.h"
#include "helpers/modal_helper.h"
#include "helpers/special_files.h"
#include "helpers/tmpfs_mount.h"
#include "keytable/keytable_cases.h"
#include "resources/resource_ids.h"
#include "tests/support/privilege.h"

#include <QMessageBox>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <vector>

namespace {

enum class Way { Menu, Toolbar };

struct ErrorMessage {
    QString Text;
    QString Caption;
    QMessageBox::Icon Icon = QMessageBox::Critical;
    bool OfTheWindow = false;  // a message of the main window, else of the view
};
const ErrorMessage GermanError = {QStringLiteral("Es ist ein Fehler aufgetreten."), QStringLiteral("Fehler")};
const ErrorMessage EnglishError = {QStringLiteral("An error occurred."), QStringLiteral("Error")};

// The message of a file that cannot be opened, as the command line shows it too.
ErrorMessage CannotOpen(const QString& path, const char* reason, const QString& code = LANGUAGE_GERMAN)
{
    return {CannotOpenText(path, reason, code), QStringLiteral("Varnolt - K4M Editor"), QMessageBox::Warning, true};
}

// Runs command id the given way, answers its file dialog with answer and then, when error is
// given, the message that must follow; with none, a message fails.
void RunFileCommand(EditorWindow& window, unsigned id, Way way, const std::function<void(QFileDialog&)>& answer,
                    const ErrorMessage* error = nullptr)
{
    std::optional<ModalAnswer<QMessageBox>> message;
    std::optional<NoMessageBox> noMessage;
    {
        ModalAnswer<QFileDialog> dialog([&](QFileDialog& shown) {
            answer(shown);
            // The dialog has closed; what comes now comes from the command.
            if (!error) {
                noMessage.emplace();
                return;
            }
            message.emplace([&window, error](QMessageBox& box) {
                EXPECT_EQ(box.text(), error->Text);
                EXPECT_EQ(box.windowTitle(), error->Caption);
                EXPECT_EQ(box.icon(), error->Icon);
                EXPECT_EQ(box.standardButtons(), QMessageBox::Ok);
                EXPECT_EQ(box.parentWidget(), error->OfTheWindow ? static_cast<QWidget*>(&window.Frame) : &window.View());
                ClickButton(box.button(QMessageBox::Ok));
            });
        });
        if (way == Way::Menu)
            ChooseMenuItem(window.Frame, id);
        else
            QTest::mouseClick(ToolButtonOf(window.Frame, id), Qt::LeftButton);
        EXPECT_TRUE(dialog.Answered());
    }
    if (message) {
        EXPECT_TRUE(message->Answered()) << "no error message";
    }
}

// The same, the file dialog answered with name (Escape for an empty one).
void RunFileCommand(EditorWindow& window, unsigned id, Way way, const QString& name,
                    const ErrorMessage* error = nullptr)
{
    RunFileCommand(window, id, way, [&name](QFileDialog& dialog) { AnswerFileDialog(dialog, name); }, error);
}

// The device object's image holds its layers and macros, as building it gives them.
void ExpectImageHoldsLayersAndMacros(const CUsbDevice& device)
{
    CUsbDevice fromImage;
    fromImage.SetImage(device.Image);
    fromImage.LoadLayersFromImage();
    fromImage.LoadMacrosFromImage();
    EXPECT_EQ(fromImage.Layers, device.Layers);
    EXPECT_EQ(fromImage.Macros, device.Macros);
}

class KeytableCommands : public testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(Folder.isValid()); }

    QString Path(const QString& name) const { return Folder.filePath(name); }

    QTemporaryDir Folder;
};

TEST_F(KeytableCommands, SaveThenOpenGivesBackEveryFieldThroughThePages)
{
    const KeytableRecord sample = SampleRecord();
    const QString path = Path(QStringLiteral("layout.qel"));
    {
        EditorWindow window;
        CQelView& view = window.View();
        // The settings as the user enters them, the custom bytes typed in lower case.
        ClickTab(window.Tabs(), 4);
        for (std::size_t i = 0; i < CUSTOM_BYTE_COUNT; ++i) {
            CHexEdit* edit = view.CustomPage->CustomByteEdits[i];
            edit->clear();
            edit->setFocus();
            QTest::keyClicks(edit, sample.CustomByteTexts[i].toLower());
        }
        ActivateItem(view.CustomPage->Fn1LockKeyList, sample.Fn1LockKey);
        ActivateItem(view.CustomPage->Fn2LockKeyList, sample.Fn2LockKey);
        view.MousePage->LoadSettings(sample.Mouse);
        // Layers and macros edited since the image was last built.
        view.Device.Image = sample.Image;
        view.Device.LoadLayersFromImage();
        view.Device.LoadMacrosFromImage();
        view.Device.Image.assign(IMAGE_BYTES, 0xEE);

        DebugCapture debug;
        RunFileCommand(window, ID_FILE_SAVE_AS, Way::Toolbar, path);
        EXPECT_EQ(ReadAll(path), Utf16LeFile(SampleLines()));
        // Each edit's text as it stands goes to the debugger output.
        QStringList typed;
        for (const QString& text : sample.CustomByteTexts)
            typed << text.toLower();
        EXPECT_EQ(debug.Texts(), typed);
        EXPECT_EQ(view.Device.Image, sample.Image);
    }

    EditorWindow window;
    ChangeConfiguration(window);
    CQelView& view = window.View();
    ClickTab(window.Tabs(), 5);
    ActivateItem(view.MacroPage->MacroNumberList, 7);
    RunFileCommand(window, ID_FILE_OPEN, Way::Menu, path);

    for (std::size_t i = 0; i < CUSTOM_BYTE_COUNT; ++i)
        EXPECT_EQ(view.CustomPage->CustomByteEdits[i]->text(), sample.CustomByteTexts[i]) << "custom byte " << i;
    EXPECT_EQ(view.CustomPage->Fn1LockKeyList->currentIndex(), sample.Fn1LockKey);
    EXPECT_EQ(view.CustomPage->Fn2LockKeyList->currentIndex(), sample.Fn2LockKey);
    MouseSettings mouse;
    view.MousePage->StoreSettings(mouse);
    EXPECT_EQ(MouseSettingsToBytes(mouse), MouseSettingsToBytes(sample.Mouse));

    // The image, and the layers and macros taken from it, little-endian entries and 32-byte macros.
    EXPECT_EQ(view.Device.Image, sample.Image);
    for (std::size_t layer = 0; layer < LAYER_COUNT; ++layer) {
        for (std::size_t entry = 0; entry < LAYER_ENTRIES; ++entry) {
            const std::size_t at = 768 * layer + 2 * entry;
            ASSERT_EQ(view.Device.Layers[layer][entry], KeyCode(sample.Image[at] | sample.Image[at + 1] << 8))
                << "layer " << layer << ", entry " << entry;
        }
    }
    for (std::size_t m = 0; m < MACRO_COUNT; ++m) {
        const auto begin = sample.Image.begin() + std::ptrdiff_t(2304 + 32 * m);
        ASSERT_EQ(view.Device.Macros[m], MacroRecord(begin, begin + 32)) << "macro " << m;
    }
    // Every key button redrawn from its layer, the FN key linked before free again.
    const std::pair<CFormViewLayer*, LayerIndex> pages[] = {
        {view.DefaultPage, LAYER_DEFAULT}, {view.Fn1Page, LAYER_FN1}, {view.Fn2Page, LAYER_FN2}};
    for (auto [page, layer] : pages) {
        for (const KeyButton& key : page->Keys) {
            const KeyCode code = view.Device.Layers[layer][key.Row * 16 + key.Column];
            EXPECT_EQ(key.Code, code) << "layer " << layer << ", key " << int(key.Number);
            EXPECT_EQ(key.Button->text(), KeyCaption(code)) << "layer " << layer << ", key " << int(key.Number);
            EXPECT_TRUE(key.Button->isEnabled()) << "layer " << layer << ", key " << int(key.Number);
        }
    }
    // The macro page shows the file's macro under the number the user had chosen.
    EXPECT_EQ(view.MacroPage->MacroNumberList->currentIndex(), 7);
    EXPECT_TRUE(std::equal(view.MacroPage->ShownMacro.begin(), view.MacroPage->ShownMacro.end(),
                           view.Device.Macros[7].begin()));
    EXPECT_EQ(window.Tabs().CurrentPage, 5);

    // What was opened goes out again as it came in.
    const QString again = Path(QStringLiteral("again.qel"));
    RunFileCommand(window, ID_FILE_SAVE_AS, Way::Menu, again);
    EXPECT_EQ(ReadAll(again), ReadAll(path));
}

// The lock-keys byte of a file selects the two lists by halves, a half of 6 to 15 selects nothing,
// and a save writes what the lists then hold.
TEST_F(KeytableCommands, LockKeysByteThroughTheLists)
{
    struct Case {
        QString Line;
        int Fn1;
        int Fn2;
        QString Saved;
    };
    const Case cases[] = {
        {QStringLiteral("21"), 1, 2, QStringLiteral("21")},
        {QStringLiteral("5"), 5, 0, QStringLiteral("05")},
        {QStringLiteral("F7"), -1, -1, QStringLiteral("FF")},
        {QStringLiteral("5F"), -1, 5, QStringLiteral("5F")},
        {QStringLiteral("1234"), 4, 3, QStringLiteral("34")},
        {QString(), 0, 0, QStringLiteral("00")},
    };
    EditorWindow window;
    ChangeConfiguration(window);
    CFormViewCustom& page = *window.View().CustomPage;
    const QString path = Path(QStringLiteral("locks.qel"));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Line.toStdString());
        QStringList lines = SampleLines();
        lines[2] = c.Line;
        ASSERT_TRUE(WriteAll(path, Utf16LeFile(lines)));
        RunFileCommand(window, ID_FILE_OPEN, Way::Toolbar, path);
        EXPECT_EQ(page.Fn1LockKeyList->currentIndex(), c.Fn1);
        EXPECT_EQ(page.Fn2LockKeyList->currentIndex(), c.Fn2);

        RunFileCommand(window, ID_FILE_SAVE_AS, Way::Toolbar, path);
        lines[2] = c.Saved;
        EXPECT_EQ(ReadAll(path), Utf16LeFile(lines));
    }
}

// A file that is not taken changes neither a page nor the device object, and says so in the
// view's language.
TEST_F(KeytableCommands, RefusedFileChangesNothingAndSaysSo)
{
    QStringList missingLine = SampleLines();
    missingLine.removeAt(4);
    const QByteArray sample = Utf16LeFile(SampleLines());
    const QByteArray large = Utf16LeFile({u'#' + QString(KEYTABLE_MAX_BYTES / 2, u'x')}) + sample;
    struct Case {
        const char* Name;
        QByteArray File;
        unsigned Language;
        const ErrorMessage* Error;
    };
    const Case cases[] = {
        {"carriage returns: 8184 image bytes", Utf16LeFile(SampleLines(), QStringLiteral("\r\n")),
         ID_LANGUAGE_ENGLISH, &EnglishError},
        {"a header line missing: 7904 image bytes", Utf16LeFile(missingLine), ID_LANGUAGE_GERMAN, &GermanError},
        {"larger than 1 MiB", large, ID_LANGUAGE_GERMAN, &GermanError},
        {"empty", QByteArray(), ID_LANGUAGE_ENGLISH, &EnglishError},
    };
    const QString path = Path(QStringLiteral("refused.qel"));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        ASSERT_TRUE(WriteAll(path, c.File));
        EditorWindow window;
        ChangeConfiguration(window);
        ChooseMenuItem(window.Frame, c.Language);
        const Snapshot before(window);
        RunFileCommand(window, ID_FILE_OPEN, Way::Menu, path, c.Error);
        EXPECT_TRUE(Snapshot(window) == before);
    }
}

// The open dialog takes only a file that is there: it refuses a name that is not, with its own
// question, and stays open; nothing is opened, and the editor shows no message of its own.
TEST_F(KeytableCommands, OpenDialogRefusesANameThatIsNotThere)
{
    EditorWindow window;
    ChangeConfiguration(window);
    const Snapshot before(window);
    QString question;
    bool stayed = false;
    RunFileCommand(window, ID_FILE_OPEN, Way::Toolbar, [&](QFileDialog& dialog) {
        question = TypeFileName(dialog, Path(QStringLiteral("missing.qel")));
        stayed = dialog.isVisible();
        AnswerFileDialog(dialog, QString());
    });
    EXPECT_TRUE(question.contains(QStringLiteral("missing.qel"))) << question.toStdString();
    EXPECT_TRUE(stayed);
    EXPECT_TRUE(Snapshot(window) == before);
}

// What is not a regular file is refused before it is opened, and never waited on: the message of
// a file that cannot be opened, with its reason, and nothing changes. Should the command wait all
// the same, the guard ends the wait (a waiting reader of a pipe then gets a whole file), so that
// the test fails, not hangs.
TEST_F(KeytableCommands, OpenRefusesWhatIsNotARegularFileWithoutWaiting)
{
    const QByteArray sample = Utf16LeFile(SampleLines());
    SpecialFiles special;
    ASSERT_TRUE(special.Make(Folder.path(), sample));
    const QString& waitedOn = special.EmptyPipe;

    struct Case {
        const char* Name;
        QString File;
        std::function<bool()> Release;
        const Descriptor* Holds;  // the pipe that must still hold the whole file afterwards
    };
    // Each row stands for its own fault: a pipe opened at all (its waiting writer goes on), a pipe
    // read as a file (its bytes stay), a device read as a file (the command would wait on its
    // input, were it not opened without waiting); the socket, which no open takes, shows that its
    // refusal gives the same message.
    const Case cases[] = {
        {"a named pipe whose writer waits for a reader", waitedOn, [] { return false; }, nullptr},
        {"a named pipe whose writer holds a whole file", special.FullPipe,
         [&] { special.FullPipeWriter.Close(); return true; }, &special.FullPipeWriter},
        // Under a name with the suffix, which the dialog would add to the device's own name.
        {"a terminal that nobody types on", special.TerminalLink, [&] { special.Tty.Controller.Close(); return true; },
         nullptr},
        {"a socket", special.Socket, [] { return false; }, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        EditorWindow window;
        ChangeConfiguration(window);
        const Snapshot before(window);
        std::optional<WaitingWriter> waiting;
        if (c.File == waitedOn)
            waiting.emplace(waitedOn);
        {
            WaitGuard guard(c.Release);
            const ErrorMessage refused = CannotOpen(c.File, "Der Pfad nennt keine gewöhnliche Datei.");
            RunFileCommand(window, ID_FILE_OPEN, Way::Menu, c.File, &refused);
            EXPECT_FALSE(guard.Released()) << "the command waited on the file";
        }
        EXPECT_TRUE(Snapshot(window) == before);
        if (waiting) {
            EXPECT_FALSE(waiting->Released()) << "the command opened the pipe";
        }
        if (c.Holds && c.Holds->IsOpen()) {
            EXPECT_EQ(BytesInPipe(c.Holds->Get()), sample.size()) << "the command read from the pipe";
        }
    }
}

// The warning speaks the window's language, its reason included, and follows a change back; its
// caption is the window's title in every language.
TEST_F(KeytableCommands, CannotOpenWarningFollowsTheLanguage)
{
    const QString pipe = Path(QStringLiteral("pipe.qel"));
    ASSERT_TRUE(MakeFifo(pipe));
    const ErrorMessage english = CannotOpen(pipe, "The path names no regular file.", LANGUAGE_ENGLISH);
    const ErrorMessage german = CannotOpen(pipe, "Der Pfad nennt keine gewöhnliche Datei.");
    struct Case {
        const char* Name;
        std::vector<unsigned> Languages;  // chosen in this order
        const ErrorMessage* Warning;
    };
    const Case cases[] = {
        {"English", {ID_LANGUAGE_ENGLISH}, &english},
        {"German again after English", {ID_LANGUAGE_ENGLISH, ID_LANGUAGE_GERMAN}, &german},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        EditorWindow window;
        for (unsigned language : c.Languages)
            ChooseMenuItem(window.Frame, language);
        RunFileCommand(window, ID_FILE_OPEN, Way::Menu, pipe, c.Warning);
    }
}

// A file that is gone when the command opens it, after the dialog took it: named, with the reason,
// as the command line names it; nothing changes.
TEST_F(KeytableCommands, OpenSaysWhyAFileCannotBeOpened)
{
    const QString path = Path(QStringLiteral("gone.qel"));
    ASSERT_TRUE(WriteAll(path, Utf16LeFile(SampleLines())));
    EditorWindow window;
    ChangeConfiguration(window);
    const Snapshot before(window);
    const ErrorMessage gone = CannotOpen(path, "Die Datei wurde nicht gefunden.");
    RunFileCommand(
        window, ID_FILE_OPEN, Way::Toolbar,
        [&](QFileDialog& dialog) {
            AnswerFileDialog(dialog, path);
            QFile::remove(path);
        },
        &gone);
    EXPECT_TRUE(Snapshot(window) == before);
}

// A save that cannot be written leaves the old file whole and says so; only the image is built.
TEST_F(KeytableCommands, SaveFailureKeepsTheOldFileAndSaysSo)
{
    struct Case {
        const char* Name;
        int SizeKiB;
        std::function<testing::AssertionResult(TmpfsMount&)> Break;
        unsigned Language;
        const ErrorMessage* Error;
    };
    const Case cases[] = {
        {"read-only mount", 256, [](TmpfsMount& tmpfs) { return tmpfs.RemountReadOnly(); }, ID_LANGUAGE_GERMAN,
         &GermanError},
        {"full file system", 64, [](TmpfsMount& tmpfs) { return tmpfs.FillUp(); }, ID_LANGUAGE_ENGLISH,
         &EnglishError},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        TmpfsMount tmpfs(Path(QStringLiteral("mnt")));
        K4M_NEEDS(tmpfs.Mount(c.SizeKiB), privilege::Mounts);
        const QString path = tmpfs.Folder + QStringLiteral("/old.qel");
        const QByteArray old = Utf16LeFile(SampleLines());
        ASSERT_TRUE(WriteAll(path, old));
        ASSERT_TRUE(c.Break(tmpfs));
        const QStringList entries = Entries(tmpfs.Folder);

        EditorWindow window;
        ChangeConfiguration(window);
        ChooseMenuItem(window.Frame, c.Language);
        const Snapshot before(window);
        RunFileCommand(window, ID_FILE_SAVE_AS, Way::Toolbar, path, c.Error);

        EXPECT_EQ(ReadAll(path), old);
        EXPECT_EQ(Entries(tmpfs.Folder), entries);
        const Snapshot after(window);
        EXPECT_NE(after.Image, before.Image);
        ExpectImageHoldsLayersAndMacros(window.View().Device);
        Snapshot expected = before;
        expected.Image = after.Image;
        EXPECT_TRUE(after == expected);
    }
}

TEST_F(KeytableCommands, CancelInEitherDialogChangesNothing)
{
    const std::pair<unsigned, Way> commands[] = {
        {ID_FILE_OPEN, Way::Toolbar}, {ID_FILE_OPEN, Way::Menu},
        {ID_FILE_SAVE_AS, Way::Toolbar}, {ID_FILE_SAVE_AS, Way::Menu},
    };
    for (auto [id, way] : commands) {
        SCOPED_TRACE(id);
        EditorWindow window;
        ChangeConfiguration(window);
        const Snapshot before(window);  // the image not built from the layers and macros
        RunFileCommand(window, id, way, QString());
        EXPECT_TRUE(Snapshot(window) == before);
    }
}

}  // namespace
