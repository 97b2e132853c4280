// The four keyboard commands of the main view, run from their toolbar buttons against the
// in-process keyboard: the message boxes each path shows (text, caption, icon, buttons, owner, in
// both languages), the requests that reach the keyboard, what the editor and the keyboard hold
// afterwards, and that the keyboard is closed again on every path.

#include "controls/hex_edit.h"
#include "controls/qt_text.h"
#include "dialogs/dialog_device_info.h"
#include "helpers/configuration_snapshot.h"
#include "helpers/editor_window.h"
#include "helpers/modal_helper.h"
#include "pages/form_view_custom.h"
#include "pages/form_view_mouse.h"
#include "resources/resource_ids.h"

#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <map>
#include <random>
#include <set>
#include <span>

namespace {

using Answers = std::vector<QMessageBox::StandardButton>;

// Each kind of message box a keyboard command can show. BoxOf finds a kind's texts, icon and
// buttons by looking it up in Messages.
enum class Message { NoKeyboard, UploadQuestion, EraseQuestion, ExchangeFailed, UploadDone, EraseDone, EraseRefused };

// One row per Message kind. It holds the German and the English text and caption, plus the icon
// and buttons, which are the same in both languages. BoxOf picks the text pair by its english
// flag.
struct MessageTexts {
    Message Kind;
    const char* GermanText;
    const char* GermanCaption;
    const char* EnglishText;
    const char* EnglishCaption;
    QMessageBox::Icon Icon;
    QMessageBox::StandardButtons Buttons;
};

// BoxOf searches this table in order and takes the first row whose Kind matches, so each kind
// needs exactly one row. If a kind has no row, BoxOf returns an empty ShownMessageBox, and that
// never equals a box the view really showed.
const MessageTexts Messages[] = {
    {Message::NoKeyboard, "Es wurde kein passendes USB-Gerät gefunden.", "Kein Gerät", "No matching USB device was found.",
     "No Device", QMessageBox::Information, QMessageBox::Ok},
    {Message::UploadQuestion, "Möchten Sie die vorhandenen Einstellungen des Geräte überschreiben?",
     "Einstellungen Übertragen", "Do you want to overwrite the settings on the device?", "Transfer Settings",
     QMessageBox::NoIcon, QMessageBox::Ok | QMessageBox::Cancel},
    {Message::EraseQuestion, "Möchten Sie die Daten auf dem Gerät wirklich löschen?", "Zurücksetzten",
     "Do you really want to erase the data on the device?", "Reset", QMessageBox::NoIcon,
     QMessageBox::Ok | QMessageBox::Cancel},
    {Message::ExchangeFailed, "Es ist ein Fehler bei der USB-Kommunikation aufgetreten.", "USB-Fehler",
     "An error occurred during USB communication.", "USB Error", QMessageBox::Information, QMessageBox::Ok},
    {Message::UploadDone, "Die Daten wurde erfolgreich übertragen.", "Übertragung", "The data was transferred successfully.",
     "Transfer", QMessageBox::Information, QMessageBox::Ok},
    {Message::EraseDone, "Der Vorgang wurde erfolgreich abgeschlossen.", "Meldung", "The operation completed successfully.",
     "Message", QMessageBox::Information, QMessageBox::Ok},
    // The reason follows the text.
    {Message::EraseRefused, "Es ist ein Fehler aufgetreten.: ", "Fehler", "An error occurred.: ", "Error",
     QMessageBox::Critical, QMessageBox::Ok},
};

// A message box as the view must show it; reason only for the erase-refused message.
struct Expected {
    // Selects the row of Messages that supplies the text, caption, icon and buttons.
    Message Kind;
    // Appended to the text exactly as given. With the empty default, an EraseRefused box for an
    // unknown reason code ends in ".: " and nothing follows.
    const char* Reason = "";
};

// Builds the box the view must show: the table text plus Reason, the caption, icon and buttons of
// the row, and the given owner. For example, German {EraseRefused, "Error: Device is locked"}
// gives "Es ist ein Fehler aufgetreten.: Error: Device is locked", captioned "Fehler", Critical,
// with OK only.
ShownMessageBox BoxOf(const Expected& expected, bool english, const QWidget* owner)
{
    // A linear search; the table has only seven rows.
    for (const MessageTexts& m : Messages) {
        if (m.Kind == expected.Kind)
            return {QString::fromUtf8(english ? m.EnglishText : m.GermanText) + QLatin1String(expected.Reason),
                    QString::fromUtf8(english ? m.EnglishCaption : m.GermanCaption), m.Icon, m.Buttons, owner};
    }
    // Reached only for a kind without a row; the empty box then makes the comparison in the caller
    // fail.
    return {};
}

// The requests the keyboard received, runs of block requests in a row shortened:
// "erase write 0-247", "read 0-247 mouse info lockkeys".
std::string RequestSummary(const std::vector<ConfigReport>& requests)
{
    // Words are joined by single spaces. No requests give an empty string, which is what the cases
    // without any exchange expect.
    std::string summary;
    for (std::size_t i = 0; i < requests.size(); ++i) {
        // Every report carries its command byte at REPORT_COMMAND, and that byte alone picks the
        // word.
        const std::uint8_t command = requests[i][REPORT_COMMAND];
        std::string word;
        switch (command) {
        case CMD_GET_INFO: word = "info"; break;
        case CMD_READ_BLOCK: word = "read"; break;
        case CMD_WRITE_BLOCK: word = "write"; break;
        case CMD_ERASE: word = "erase"; break;
        case CMD_GET_LOCK_KEYS: word = "lockkeys"; break;
        case CMD_GET_MOUSE: word = "mouse"; break;
        // An unknown command still shows up, by its number, so an unexpected request makes the
        // summary differ visibly.
        default: word = "command" + std::to_string(command); break;
        }
        // Only block reads and writes carry a block number, so only they are merged into ranges.
        if (command == CMD_READ_BLOCK || command == CMD_WRITE_BLOCK) {
            const int first = requests[i][REPORT_BLOCK_NUMBER];
            int last = first;
            // The run grows while the next request has the same command and exactly the next block
            // number. Writes of blocks 0, 1 and 2 followed by a read of 3 give "write 0-2 read 3".
            // A repeated block number ends the run, so 5 then 5 reads "write 5 write 5".
            while (i + 1 < requests.size() && requests[i + 1][REPORT_COMMAND] == command
                   && requests[i + 1][REPORT_BLOCK_NUMBER] == last + 1) {
                // Moving i here consumes the merged request, so the outer loop does not print it
                // again.
                ++i;
                ++last;
            }
            // A single block prints as just its number, as in "read 0"; a run prints as
            // first-last, as in "read 0-100".
            word += " " + std::to_string(first) + (last != first ? "-" + std::to_string(last) : "");
        }
        // A space goes before every word except the first.
        summary += (summary.empty() ? "" : " ") + word;
    }
    return summary;
}

// Clicks the toolbar button of command id and answers the modals that come, in turn; with
// openWhileShown, keeps how many handles of the keyboard were open while each modal showed.
std::vector<ShownMessageBox> RunCommand(EditorWindow& window, unsigned id, Answers answers = {},
                                        std::function<void(QDialog&)> onDialog = {}, int* dialogs = nullptr,
                                        std::vector<std::size_t>* openWhileShown = nullptr)
{
    // ModalAnswers takes the answers in the order the modals appear, together with the dialog
    // callback. Its Boxes and Dialogs are read only after the click has returned.
    ModalAnswers modals(std::move(answers), std::move(onDialog));
    // The hook is installed only on request. It counts the open handles at the moment each modal
    // shows, before that modal is answered.
    if (openWhileShown)
        modals.OnShown = [&window, openWhileShown](QWidget&) {
            // One entry is pushed per modal shown, so the vector is as long as the list of boxes
            // the caller compares it with.
            openWhileShown->push_back(window.Platform.OpenHandles().size());
        };
    // The command runs inside this click: every modal it raises is shown and answered before the
    // click returns, so the results can be read right after.
    QTest::mouseClick(ToolButtonOf(window.Frame, id), Qt::LeftButton);
    // Copied out here because modals, and its count with it, end when the function returns.
    if (dialogs)
        *dialogs = modals.Dialogs;
    return modals.Boxes;
}

// Finds the fake interface whose product string is the configuration interface's. It throws when
// there is none, for example after NoKeyboard has emptied the list, so a setup that uses it must
// not remove that interface first.
FakeInterface& ConfigInterfaceOf(EditorWindow& window)
{
    for (FakeInterface& f : window.Platform.Interfaces) {
        if (f.ProductString == InterfaceProductStrings[IF_CONFIG])
            return f;
    }
    throw std::logic_error("no configuration interface");
}

// The same seed always gives the same bytes, so a failure repeats from run to run. Different
// seeds, such as 1 and 2, give two keyboards with different contents.
std::vector<std::uint8_t> RandomImage(unsigned seed)
{
    // The standard 32-bit Mersenne Twister, seeded with the given value.
    std::mt19937 random(seed);
    std::vector<std::uint8_t> image(IMAGE_BYTES);
    // Each 32-bit output is cut down to its low byte.
    for (std::uint8_t& byte : image)
        byte = static_cast<std::uint8_t>(random());
    // The vector is exactly IMAGE_BYTES long, the size the model's flash and the editor's image
    // are compared at.
    return image;
}

// With no interface left, discovery finds no keyboard and the command shows NoKeyboard without
// sending any request.
const auto NoKeyboard = [](EditorWindow& w) { w.Platform.Interfaces.clear(); };
// The keyboard is found, but no request reaches it: the cases expect ExchangeFailed and an empty
// request summary.
const auto QueriesOnly = [](EditorWindow& w) { ConfigInterfaceOf(w).RefusesReadWrite = true; };
// Returns a setup that makes the model stop answering from exchange number n on. Counting starts
// at 0, so for an upload NoReplyFrom(11) lets the erase and blocks 0 to 9 through.
const auto NoReplyFrom = [](int exchange) { return [exchange](EditorWindow& w) { w.Model.NoReplyFrom = exchange; }; };
// Returns a setup that makes the model refuse the erase with this reason code. In the cases, codes
// 1 to 4 add a reason text to the box, while codes such as 5, 9 and 255 add none.
const auto RefuseErase = [](std::uint8_t reason) { return [reason](EditorWindow& w) { w.Model.RefuseErase = reason; }; };

// What a command leaves of the editor's configuration.
enum class Effect {
    Nothing,     // every layer, macro, image byte and page control as before
    ImageBuilt,  // the same, but the image built from the layers and macros
    Loaded,      // loaded from the keyboard (checked on its own below)
};

// One path of one command. Setup runs after the language switch; Boxes lists the expected boxes in
// order; Requests is the expected RequestSummary of everything the model received.
struct CommandCase {
    const char* Name;
    unsigned Command;
    std::function<void(EditorWindow&)> Setup;
    Answers Replies;  // to the message boxes, in turn
    std::vector<Expected> Boxes;
    // Empty when nothing reached the keyboard, as on every path without a keyboard.
    std::string Requests;
    Effect Leaves;
    // When set, the editor is switched to English through its menu before the setup and the
    // snapshot.
    bool English = false;
};

// Each case starts from a fresh window. The keyboard holds RandomImage(3) and the editor a changed
// configuration, so that any unwanted write or load shows up as a difference.
TEST(KeyboardCommands, EachPathShowsItsMessagesSendsItsRequestsAndClosesTheKeyboard)
{
    // A short name for the OK answer, used in the Replies column.
    const auto ok = QMessageBox::Ok;
    const CommandCase cases[] = {
        {"upload", ID_DEVICE_UPLOAD, {}, {ok}, {{Message::UploadQuestion}, {Message::UploadDone}}, "erase write 0-247",
         Effect::ImageBuilt},
        {"upload without a keyboard", ID_DEVICE_UPLOAD, NoKeyboard, {ok},
         {{Message::UploadQuestion}, {Message::NoKeyboard}}, "", Effect::Nothing},
        {"upload with one interface of six gone", ID_DEVICE_UPLOAD,
         [](EditorWindow& w) { w.Platform.Interfaces.erase(w.Platform.Interfaces.begin() + IF_GPIO); }, {ok},
         {{Message::UploadQuestion}, {Message::NoKeyboard}}, "", Effect::Nothing},
        {"upload, configuration interface for queries only", ID_DEVICE_UPLOAD, QueriesOnly, {ok},
         {{Message::UploadQuestion}, {Message::ExchangeFailed}}, "", Effect::Nothing},
        {"upload, no reply to the erase", ID_DEVICE_UPLOAD, NoReplyFrom(0), {ok},
         {{Message::UploadQuestion}, {Message::ExchangeFailed}}, "erase", Effect::Nothing},
        {"upload, erase refused: locked", ID_DEVICE_UPLOAD, RefuseErase(ERASE_ERROR_LOCKED), {ok},
         {{Message::UploadQuestion}, {Message::EraseRefused, "Error: Device is locked"}}, "erase", Effect::Nothing},
        {"upload, erase refused for reason 9", ID_DEVICE_UPLOAD, RefuseErase(9), {ok},
         {{Message::UploadQuestion}, {Message::EraseRefused}}, "erase", Effect::Nothing},
        // Exchange 0 is the erase, exchange b + 1 block b.
        {"upload, no reply to block 10", ID_DEVICE_UPLOAD, NoReplyFrom(11), {ok},
         {{Message::UploadQuestion}, {Message::ExchangeFailed}}, "erase write 0-10", Effect::ImageBuilt},
        {"upload, unplugged after 50 exchanges", ID_DEVICE_UPLOAD, [](EditorWindow& w) { w.Model.UnplugAfter = 50; },
         {ok}, {{Message::UploadQuestion}, {Message::ExchangeFailed}}, "erase write 0-48", Effect::ImageBuilt},
        {"download", ID_DEVICE_DOWNLOAD, {}, {}, {}, "read 0-247 mouse info lockkeys", Effect::Loaded},
        {"download without a keyboard", ID_DEVICE_DOWNLOAD, NoKeyboard, {}, {{Message::NoKeyboard}}, "", Effect::Nothing},
        {"download, no reply to block 100", ID_DEVICE_DOWNLOAD, NoReplyFrom(100), {}, {{Message::ExchangeFailed}},
         "read 0-100", Effect::Nothing},
        {"download, no reply to block 0", ID_DEVICE_DOWNLOAD, NoReplyFrom(0), {}, {{Message::ExchangeFailed}}, "read 0",
         Effect::Nothing},
        {"download, configuration interface for queries only", ID_DEVICE_DOWNLOAD, QueriesOnly, {},
         {{Message::ExchangeFailed}}, "", Effect::Nothing},
        {"erase", ID_DEVICE_ERASE, {}, {ok}, {{Message::EraseQuestion}, {Message::EraseDone}}, "erase", Effect::Nothing},
        {"erase without a keyboard", ID_DEVICE_ERASE, NoKeyboard, {ok}, {{Message::EraseQuestion}, {Message::NoKeyboard}},
         "", Effect::Nothing},
        {"erase refused: block range", ID_DEVICE_ERASE, RefuseErase(1), {ok},
         {{Message::EraseQuestion}, {Message::EraseRefused, "Error: Block numer is out of range"}}, "erase",
         Effect::Nothing},
        {"erase refused: erase count", ID_DEVICE_ERASE, RefuseErase(2), {ok},
         {{Message::EraseQuestion}, {Message::EraseRefused, "Error: Erasecount could not written"}}, "erase",
         Effect::Nothing},
        {"erase refused: erase or write", ID_DEVICE_ERASE, RefuseErase(3), {ok},
         {{Message::EraseQuestion}, {Message::EraseRefused, "Error: Erase/Write failed"}}, "erase", Effect::Nothing},
        {"erase refused: locked", ID_DEVICE_ERASE, RefuseErase(4), {ok},
         {{Message::EraseQuestion}, {Message::EraseRefused, "Error: Device is locked"}}, "erase", Effect::Nothing},
        {"erase refused for reason 5", ID_DEVICE_ERASE, RefuseErase(5), {ok},
         {{Message::EraseQuestion}, {Message::EraseRefused}}, "erase", Effect::Nothing},
        {"erase refused for reason 9", ID_DEVICE_ERASE, RefuseErase(9), {ok},
         {{Message::EraseQuestion}, {Message::EraseRefused}}, "erase", Effect::Nothing},
        {"erase refused for reason 255", ID_DEVICE_ERASE, RefuseErase(255), {ok},
         {{Message::EraseQuestion}, {Message::EraseRefused}}, "erase", Effect::Nothing},
        // The reply buffer as it was filled then reads as a refusal without a reason.
        {"erase, no reply", ID_DEVICE_ERASE, NoReplyFrom(0), {ok},
         {{Message::EraseQuestion}, {Message::ExchangeFailed}, {Message::EraseRefused}}, "erase", Effect::Nothing},
        {"erase, configuration interface for queries only", ID_DEVICE_ERASE, QueriesOnly, {ok},
         {{Message::EraseQuestion}, {Message::ExchangeFailed}, {Message::EraseRefused}}, "", Effect::Nothing},
        {"device information without a keyboard", ID_DEVICE_INFO, NoKeyboard, {}, {{Message::NoKeyboard}}, "",
         Effect::Nothing},
        // In English the texts come from the English bundle; the reasons stay as they are.
        {"upload in English", ID_DEVICE_UPLOAD, {}, {ok}, {{Message::UploadQuestion}, {Message::UploadDone}},
         "erase write 0-247", Effect::ImageBuilt, true},
        {"upload, no reply to block 10, in English", ID_DEVICE_UPLOAD, NoReplyFrom(11), {ok},
         {{Message::UploadQuestion}, {Message::ExchangeFailed}}, "erase write 0-10", Effect::ImageBuilt, true},
        {"download without a keyboard in English", ID_DEVICE_DOWNLOAD, NoKeyboard, {}, {{Message::NoKeyboard}}, "",
         Effect::Nothing, true},
        {"erase in English", ID_DEVICE_ERASE, {}, {ok}, {{Message::EraseQuestion}, {Message::EraseDone}}, "erase",
         Effect::Nothing, true},
        {"erase refused: locked, in English", ID_DEVICE_ERASE, RefuseErase(4), {ok},
         {{Message::EraseQuestion}, {Message::EraseRefused, "Error: Device is locked"}}, "erase", Effect::Nothing, true},
        {"erase, no reply, in English", ID_DEVICE_ERASE, NoReplyFrom(0), {ok},
         {{Message::EraseQuestion}, {Message::ExchangeFailed}, {Message::EraseRefused}}, "erase", Effect::Nothing, true},
        {"upload, erase refused: erase count, in English", ID_DEVICE_UPLOAD, RefuseErase(2), {ok},
         {{Message::UploadQuestion}, {Message::EraseRefused, "Error: Erasecount could not written"}}, "erase",
         Effect::Nothing, true},
        {"device information without a keyboard in English", ID_DEVICE_INFO, NoKeyboard, {}, {{Message::NoKeyboard}}, "",
         Effect::Nothing, true},
    };
    // Each case gets its own window, model and platform, so no case inherits handles, requests or
    // late replies from another.
    for (const CommandCase& c : cases) {
        SCOPED_TRACE(c.Name);
        EditorWindow window;
        CQelView& view = window.View();
        // The keyboard starts with non-blank content, so an erase or a write visibly changes
        // Flash.
        window.Model.Flash = RandomImage(3);
        ChangeConfiguration(window);  // sets a lock code that is not the blank one
        // The language is switched before the snapshot, so the switch itself does not count as a
        // change made by the command.
        if (c.English)
            ChooseMenuItem(window.Frame, ID_LANGUAGE_ENGLISH);
        // An empty Setup, as for the plain paths, leaves the keyboard complete and answering.
        if (c.Setup)
            c.Setup(window);
        // Taken after the setup and the language switch, so the later comparison sees only what
        // the command did.
        const Snapshot before(window);
        // Kept so the check at the end can show that paths without an erase left the keyboard as
        // it was.
        const std::vector<std::uint8_t> flashBefore = window.Model.Flash;

        std::vector<std::size_t> openWhileShown;
        // No dialog callback and no dialog count are given, because none of these paths opens
        // anything but message boxes.
        const std::vector<ShownMessageBox> shown = RunCommand(window, c.Command, c.Replies, {}, nullptr, &openWhileShown);

        std::vector<ShownMessageBox> expected;
        // Every expected box is owned by the view, in the language the case chose.
        for (const Expected& e : c.Boxes)
            expected.push_back(BoxOf(e, c.English, &view));
        // The comparison covers the number and order of the boxes as well as each box's text,
        // caption, icon, buttons and owner.
        EXPECT_EQ(shown, expected);
        // The question comes before the keyboard is opened; every message after it while the
        // discovery's two handles of each interface found are still open: the keyboard is
        // closed after the command's last message, not before.
        const bool asks = c.Command == ID_DEVICE_UPLOAD || c.Command == ID_DEVICE_ERASE;
        // The interface count is read after the setup, so a removed interface lowers it and
        // NoKeyboard makes it 0. With six interfaces every box expects 12 open handles; an upload
        // with its question expects {0, 12}.
        std::vector<std::size_t> expectedOpen(expected.size(), 2 * window.Platform.Interfaces.size());
        // Upload and erase ask their question before opening anything, so their first box sees no
        // handle open. Download and device information ask nothing, so every box they show expects
        // the full count.
        if (asks && !expectedOpen.empty())
            expectedOpen.front() = 0;
        EXPECT_EQ(openWhileShown, expectedOpen) << "open handles while each message showed";
        EXPECT_EQ(RequestSummary(window.Model.Requests), c.Requests);
        // This holds on every path, including the failures and the refusals.
        EXPECT_TRUE(window.Platform.OpenHandles().empty()) << "the keyboard was left open";
        // The blank lock code before the first exchange, in every request that carries one.
        for (const ConfigReport& request : window.Model.Requests) {
            // Info requests are skipped; every other request must carry the blank lock code.
            if (request[REPORT_COMMAND] != CMD_GET_INFO) {
                // Compares the bytes of BLANK_LOCK_CODE with the request starting at
                // REPORT_LOCK_CODE, even though ChangeConfiguration gave the editor a different
                // lock code.
                EXPECT_TRUE(std::equal(BLANK_LOCK_CODE.begin(), BLANK_LOCK_CODE.end(), request.begin() + REPORT_LOCK_CODE));
            }
        }

        // Cases marked Loaded are left out here; ADownloadFillsTheDeviceObjectAndEveryPage checks
        // what a successful download leaves.
        if (c.Leaves != Effect::Loaded) {
            // Not const, because the lock code, and for ImageBuilt the image, are overwritten
            // before the comparison.
            Snapshot after(window);
            // The lock code is left out of this comparison; the requests were checked against the
            // blank code above.
            after.LockCode = before.LockCode;
            if (c.Leaves == Effect::ImageBuilt) {
                // Builds the image the editor's current layers and macros give. The upload must
                // have left exactly this image behind.
                view.Device.BuildImage();
                EXPECT_EQ(after.Image, view.Device.Image) << "the image was not built from the layers and macros";
                // Guards the case itself: if building changed nothing, ImageBuilt could not be
                // told apart from Nothing.
                EXPECT_NE(after.Image, before.Image) << "the case does not show the build";
                // Once the built image is accepted, everything else must still equal the snapshot.
                after.Image = before.Image;
            }
            EXPECT_TRUE(after == before) << "the editor's configuration changed";
        }
        // Only an erase or a written block changes the keyboard.
        if (c.Requests.find("erase") == std::string::npos) {
            // A case whose summary has no "erase" sent no write either, since every upload that
            // writes starts with the erase.
            EXPECT_EQ(window.Model.Flash, flashBefore);
        }
    }
}

// A question command, the answer given to its question, and the language it is asked in.
struct DeclineCase {
    unsigned Command;
    QMessageBox::StandardButton Answer;
    bool English;
};

TEST(KeyboardCommands, AQuestionAnsweredOtherwiseThanOkOpensNothingAndSaysNothingMore)
{
    // Cancel and Escape for both questions, in German and in English.
    const DeclineCase cases[] = {
        {ID_DEVICE_UPLOAD, QMessageBox::Cancel, false},
        {ID_DEVICE_UPLOAD, QMessageBox::Escape, false},
        {ID_DEVICE_UPLOAD, QMessageBox::Cancel, true},
        {ID_DEVICE_ERASE, QMessageBox::Cancel, false},
        {ID_DEVICE_ERASE, QMessageBox::Escape, false},
        {ID_DEVICE_ERASE, QMessageBox::Escape, true},
    };
    for (const DeclineCase& c : cases) {
        // The trace names the command id and the answer by number, and adds the language when it
        // is English.
        SCOPED_TRACE(std::to_string(c.Command) + " answered " + std::to_string(int(c.Answer)) + (c.English ? " in English" : ""));
        EditorWindow window;
        // No Flash is set here, so the keyboard keeps the blank all-0xFF image checked at the end.
        ChangeConfiguration(window);
        if (c.English)
            ChooseMenuItem(window.Frame, ID_LANGUAGE_ENGLISH);
        const Snapshot before(window);
        // Opens counts every open the platform has seen, so it must not move at all after a
        // declined question.
        const int opensBefore = window.Platform.Opens;

        // Only the question gets an answer. A second modal would find no answer left for it.
        const auto shown = RunCommand(window, c.Command, {c.Answer});
        const Expected question{c.Command == ID_DEVICE_UPLOAD ? Message::UploadQuestion : Message::EraseQuestion};
        // Exactly one box is shown, the question owned by the view, and nothing after it.
        EXPECT_EQ(shown, std::vector<ShownMessageBox>{BoxOf(question, c.English, &window.View())});
        EXPECT_EQ(window.Platform.Opens, opensBefore) << "the keyboard was opened";
        EXPECT_TRUE(window.Model.Requests.empty());
        EXPECT_TRUE(Snapshot(window) == before);
        // The keyboard is still blank because nothing was ever written to it.
        EXPECT_EQ(window.Model.Flash, ConfigImage(IMAGE_BYTES, 0xFF));
    }
}

// The matrix position of a key button in its layer.
std::size_t EntryOf(const KeyButton& key)
{
    // Each row of a layer holds 16 entries, so row 2, column 3 is entry 35.
    return std::size_t(key.Row) * 16 + key.Column;
}

// A download over a changed configuration must replace the image, the layers, the macros and every
// page control with the keyboard's contents.
TEST(KeyboardCommands, ADownloadFillsTheDeviceObjectAndEveryPage)
{
    EditorWindow window;
    CQelView& view = window.View();
    window.Model.Flash = RandomImage(11);
    window.Model.MouseSettings = {0x00, 0x05, 0x0A, 0xF0, 0x03, 0x04, 0x01, 1, 2, 3, 4, 5, 6, 7, 8, 0xFF};
    window.Model.CustomBytes = {0x00, 0x11, 0x22, 0x33, 0x44, 0x55, 0x66, 0x77, 0x88, 0x99, 0xAA, 0xBB, 0xCC, 0xDD, 0xEE, 0xFF};
    // The low nibble, 3, is FN1's lock-key index and the high nibble, 5, is FN2's, as the list
    // indexes checked at the end show.
    window.Model.LockKeys = 0x53;  // FN2 Kana, FN1 Scroll
    ChangeConfiguration(window);
    // The macro page shows macro 7 from before.
    ActivateItem(view.MacroPage->MacroNumberList, 7);
    // Precondition: before the download the page shows the old macro 7, compared at its byte 1.
    ASSERT_EQ(view.MacroPage->ShownMacro[1], view.Device.Macros[7][1]);

    // A successful download shows no message box at all.
    EXPECT_TRUE(RunCommand(window, ID_DEVICE_DOWNLOAD).empty());

    EXPECT_EQ(view.Device.Image, window.Model.Flash);
    for (std::size_t layer = 0; layer < LAYER_COUNT; ++layer) {
        for (std::size_t i = 0; i < LAYER_ENTRIES; ++i) {
            // Each layer takes 768 bytes of the image, with two bytes per entry. Layer 2, entry 5
            // therefore sits at 1536 + 10 and 1536 + 11, the bytes the upload test edits.
            const std::size_t at = 768 * layer + 2 * i;
            // The low byte comes first: bytes 0x34 then 0x12 make the entry 0x1234.
            ASSERT_EQ(view.Device.Layers[layer][i], window.Model.Flash[at] | window.Model.Flash[at + 1] << 8);
        }
    }
    // Macro m starts MACRO_BYTES * m bytes after MACRO_IMAGE_OFFSET in the image.
    for (std::size_t m = 0; m < MACRO_COUNT; ++m)
        ASSERT_TRUE(std::equal(view.Device.Macros[m].begin(), view.Device.Macros[m].end(),
                               window.Model.Flash.begin() + std::ptrdiff_t(MACRO_IMAGE_OFFSET + MACRO_BYTES * m)));

    // The three layer pages, each paired with the layer it must show.
    const std::array<std::pair<CFormViewLayer*, LayerIndex>, 3> pages = {
        {{view.DefaultPage, LAYER_DEFAULT}, {view.Fn1Page, LAYER_FN1}, {view.Fn2Page, LAYER_FN2}}};
    for (const auto& [page, layer] : pages) {
        for (const KeyButton& key : page->Keys) {
            EXPECT_EQ(key.Code, view.Device.Layers[layer][EntryOf(key)]);
            EXPECT_EQ(key.Button->text(), ButtonCaption(KeyCaption(key.Code)));
            // After a load, no key button is left disabled.
            EXPECT_TRUE(key.Button->isEnabled()) << "a loaded layer links nothing";
        }
    }
    // The macro page shows the downloaded macro 7.
    EXPECT_EQ(view.MacroPage->MacroNumberList->currentIndex(), 7);
    EXPECT_TRUE(std::equal(view.MacroPage->ShownMacro.begin(), view.MacroPage->ShownMacro.end(), view.Device.Macros[7].begin()));

    MouseSettings mouse;
    // Reads the mouse page's controls back into a MouseSettings record.
    view.MousePage->StoreSettings(mouse);
    const std::array mouseBytes = {mouse.AxisMin, mouse.AxisMax, mouse.DeadZoneXY, mouse.DeadZoneZ,
                                   mouse.BallisticOptions, mouse.BallisticTable[0], mouse.BallisticTable[1],
                                   mouse.BallisticTable[2], mouse.BallisticTable[3], mouse.BallisticTable[4],
                                   mouse.BallisticTable[5], mouse.BallisticTable[6], mouse.BallisticTable[7]};
    // The fields from AxisMin on must equal the model's bytes from offset 2 on; byte 0 is not
    // compared.
    EXPECT_TRUE(std::equal(mouseBytes.begin(), mouseBytes.end(), window.Model.MouseSettings.begin() + 2));
    // Options comes from byte 1 of the model's record, 0x05.
    EXPECT_EQ(mouse.Options, 0x05);

    QStringList custom;
    for (CHexEdit* edit : view.CustomPage->CustomByteEdits)
        custom << edit->text();
    // Each edit shows its byte as two uppercase hex digits.
    EXPECT_EQ(custom.join(u' '), "00 11 22 33 44 55 66 77 88 99 AA BB CC DD EE FF");
    // FN1's index is the low nibble of 0x53, that is 3.
    EXPECT_EQ(view.CustomPage->Fn1LockKeyList->currentIndex(), LOCK_KEY_SCROLL);
    // FN2's index is the high nibble of 0x53, that is 5.
    EXPECT_EQ(view.CustomPage->Fn2LockKeyList->currentIndex(), LOCK_KEY_KANA);
}

// The settings a download reads, as the pages show them and a save stores them.
struct Settings {
    std::string Mouse;   // the pointing-device record, in hexadecimal
    std::string Custom;  // the custom bytes' edits
    int LockKeys;        // FN2 in bits 4 to 7, FN1 in bits 0 to 3

    // The defaulted comparison checks all three members; the last check of the overdue test relies
    // on it.
    bool operator==(const Settings&) const = default;
};

// Lets gtest print a Settings in a failure message, with the lock keys in hexadecimal.
void PrintTo(const Settings& s, std::ostream* os)
{
    *os << "mouse " << s.Mouse << ", custom " << s.Custom << ", lock keys " << std::hex << s.LockKeys;
}

// Writes each byte as two uppercase hex digits with no separator, so {0x0A, 0xF0} gives "0AF0".
std::string Hex(std::span<const std::uint8_t> bytes)
{
    std::string text;
    for (std::uint8_t byte : bytes)
        text += QStringLiteral("%1").arg(byte, 2, 16, QLatin1Char('0')).toUpper().toStdString();
    return text;
}

// Reads what the pages show: the mouse page through StoreSettings and MouseSettingsToBytes, the
// custom edits joined with no separator, and the two lock-key list indexes.
Settings SettingsOf(CQelView& view)
{
    MouseSettings mouse;
    view.MousePage->StoreSettings(mouse);
    std::string custom;
    for (CHexEdit* edit : view.CustomPage->CustomByteEdits)
        custom += edit->text().toStdString();
    // The FN2 index goes into bits 4 to 7 and the FN1 index into bits 0 to 3, so indexes 2 and 1
    // give 0x21.
    return {Hex(MouseSettingsToBytes(mouse)), custom,
            view.CustomPage->Fn2LockKeyList->currentIndex() << 4 | view.CustomPage->Fn1LockKeyList->currentIndex()};
}

struct OverdueDownloadCase {
    const char* Name;
    std::map<int, std::chrono::milliseconds> Overdue;  // exchange 248 the pointing device, 249 the device
                                                       // information, 250 the lock keys
    int NoReplyFrom;
    bool MouseRead, CustomRead, LockKeysRead;  // the keyboard's own, else as before
    std::chrono::milliseconds Waited;          // the whole download waited, at most
    std::set<int> NoReplyAt{};                 // exchanges the keyboard never answers
};

// A keyboard works off its requests in order: a settings reply that comes after its limit holds
// back the replies behind it. No setting takes another exchange's reply: each stays as it was or
// becomes the keyboard's own, and a download right after it reads everything.
TEST(KeyboardCommands, ADownloadTakesNoReplyThatCameAfterItsLimit)
{
    using std::chrono::milliseconds;
    // Waited is an upper bound on the fake clock, so each case also limits how long the download
    // may wait in all.
    const OverdueDownloadCase cases[] = {
        {"the pointing-device reply 20 ms after its limit", {{248, milliseconds(20)}}, -1, false, true, true,
         milliseconds(1020)},
        {"the device-information reply 50 ms after its limit", {{249, milliseconds(50)}}, -1, true, false, true,
         milliseconds(1050)},
        {"both", {{248, milliseconds(20)}, {249, milliseconds(50)}}, -1, false, false, true, milliseconds(2070)},
        {"the lock-keys reply 50 ms after its limit", {{250, milliseconds(50)}}, -1, true, true, false,
         milliseconds(1000)},
        // Three limits, and one more before each of the last two for the reply missed before it.
        {"silent from the pointing-device request on", {}, 248, false, false, false,
         milliseconds(5 * REPLY_TIMEOUT_MS)},
        // The device-information request waits out the reply that never comes, then misses its
        // own: the lock-keys request waits for that one and drops it.
        {"no reply to the pointing device, the device-information reply 20 ms after its limit",
         {{249, milliseconds(20)}}, -1, false, false, true, milliseconds(3020), {248}},
        {"no reply to the pointing device, the device-information reply 500 ms after its limit",
         {{249, milliseconds(500)}}, -1, false, false, true, milliseconds(3500), {248}},
        // The lock-keys reply, still owed when the download ends, goes to the next command.
        {"no reply to the device information, the lock-keys reply 20 ms after its limit",
         {{250, milliseconds(20)}}, -1, true, false, false, milliseconds(3000), {249}},
        {"no reply to the device information, the lock-keys reply 500 ms after its limit",
         {{250, milliseconds(500)}}, -1, true, false, false, milliseconds(3000), {249}},
    };
    for (const OverdueDownloadCase& c : cases) {
        SCOPED_TRACE(c.Name);
        EditorWindow window;
        CQelView& view = window.View();
        // Seed 7 gives a keyboard image unlike the one the editor holds.
        window.Model.Flash = RandomImage(7);
        window.Model.MouseSettings = {0x01, 0x29, 0x3C, 0xB9, 0x1E, 0x0A, 0x00, 0x03, 0x05, 0x08, 0x0A, 0x0D, 0x0F, 0x12, 0x14, 0xFF};
        for (std::size_t i = 0; i < CUSTOM_BYTE_COUNT; ++i)
            window.Model.CustomBytes[i] = std::uint8_t(0xF0 + i);
        window.Model.LockKeys = 0x21;
        window.Model.OverdueReplies = c.Overdue;
        window.Model.NoReplyFrom = c.NoReplyFrom;
        window.Model.NoReplyAt = c.NoReplyAt;
        // What SettingsOf must read after a full read of this keyboard: the 16 mouse bytes above
        // in hex, the custom bytes, and lock keys 0x21.
        const Settings own = {"01293CB91E0A000305080A0D0F1214FF", "F0F1F2F3F4F5F6F7F8F9FAFBFCFDFEFF", 0x21};
        ChangeConfiguration(window);
        // Read after ChangeConfiguration, so that "as before" and "read" can be told apart in each
        // setting.
        const Settings before = SettingsOf(view);
        // These preconditions make sure every setting differs between the editor and the keyboard
        // before the download.
        ASSERT_NE(before.Mouse, own.Mouse);
        ASSERT_NE(before.Custom, own.Custom);
        ASSERT_NE(before.LockKeys, own.LockKeys);

        // A late or missing settings reply shows no message box.
        EXPECT_TRUE(RunCommand(window, ID_DEVICE_DOWNLOAD).empty()) << "the settings exchanges show nothing";
        // Every request is still sent, in order, even when a reply is late or never comes.
        EXPECT_EQ(RequestSummary(window.Model.Requests), "read 0-247 mouse info lockkeys");
        // The blocks themselves were answered in time, so the image still matches the keyboard.
        EXPECT_TRUE(SameEntries(view.Device.Image, window.Model.Flash));
        const Settings after = SettingsOf(view);
        EXPECT_EQ(after.Mouse, c.MouseRead ? own.Mouse : before.Mouse);
        EXPECT_EQ(after.Custom, c.CustomRead ? own.Custom : before.Custom);
        EXPECT_EQ(after.LockKeys, c.LockKeysRead ? own.LockKeys : before.LockKeys);
        // The fake clock only moves by waiting, so this bounds the whole time the download waited.
        EXPECT_LE(window.Platform.Clock, c.Waited);

        // The keyboard answers in time again; a reply still owed is dropped by the next command.
        window.Model.NoReplyFrom = -1;
        window.Model.NoReplyAt.clear();
        window.Model.OverdueReplies.clear();
        window.Model.Flash = RandomImage(8);
        // Cleared so the summary below covers only the second download.
        window.Model.Requests.clear();
        EXPECT_TRUE(RunCommand(window, ID_DEVICE_DOWNLOAD).empty());
        EXPECT_EQ(RequestSummary(window.Model.Requests), "read 0-247 mouse info lockkeys");
        // A reply left over from the first download must not be taken as block 0's.
        EXPECT_TRUE(SameEntries(view.Device.Image, window.Model.Flash)) << "a block took the reply that came late";
        // The second download reads all three settings as the keyboard holds them.
        EXPECT_EQ(SettingsOf(view), own);
    }
}

// A download with replies missing or late, followed right away by the device information.
struct DownloadThenInfoCase {
    const char* Name;
    std::set<int> NoReplyAt;                           // in the download
    std::map<int, std::chrono::milliseconds> Overdue;  // in the download
};

// The device information, asked for at once after a download whose last reply is still owed,
// drops that reply and shows the keyboard's own.
TEST(KeyboardCommands, TheDeviceInformationRightAfterADownloadTakesNoReplyOfTheDownload)
{
    using std::chrono::milliseconds;
    const DownloadThenInfoCase cases[] = {
        {"no reply to the device information, the lock-keys reply 20 ms after its limit", {249},
         {{250, milliseconds(20)}}},
        {"no reply to the device information, the lock-keys reply 500 ms after its limit", {249},
         {{250, milliseconds(500)}}},
        {"no reply to the pointing device, the device-information reply 20 ms after its limit", {248},
         {{249, milliseconds(20)}}},
    };
    for (const DownloadThenInfoCase& c : cases) {
        SCOPED_TRACE(c.Name);
        EditorWindow window;
        window.Model.Flash = RandomImage(9);
        // The dialog's "Erase count" line must show this value.
        window.Model.EraseCount = 261;
        // The dialog's "Serialnumber" line must show this as eight lowercase hex digits.
        window.Model.SerialNumber = 0x00C0FFEE;
        window.Model.NoReplyAt = c.NoReplyAt;
        window.Model.OverdueReplies = c.Overdue;
        // The download itself shows no message even with replies missing.
        EXPECT_TRUE(RunCommand(window, ID_DEVICE_DOWNLOAD).empty());

        // The keyboard answers in time again.
        window.Model.NoReplyAt.clear();
        window.Model.OverdueReplies.clear();
        QStringList lines;
        // The callback reads every line of the information list and then closes the dialog through
        // control 1044.
        const auto shown = RunCommand(window, ID_DEVICE_INFO, {}, [&](QDialog& dialog) {
            auto* info = dynamic_cast<CDialogDeviceInfo*>(&dialog);
            ASSERT_NE(info, nullptr);
            for (int i = 0; i < info->InfoList->count(); ++i)
                lines << info->InfoList->item(i)->text();
            ClickButton(qobject_cast<QPushButton*>(FindControl(info, 1044)));
        });
        EXPECT_TRUE(shown.empty());
        // What the keyboard itself reports; a reply owed by the download would put other values in
        // these lines.
        const QStringList own = {
            "Custom data: C0 C1 C2 C3 C4 C5 C6 C7 C8 C9 CA CB CC CD CE CF ",
            "Lock Status: Unlocked",
            "Erase count: 261",
            "Serialnumber: 00c0ffee",
            "Firmware version: 0102",
            "VendorID: 0x07C0 (1984)",
            "ProductID: 0x0181 (385)",
        };
        EXPECT_EQ(lines, own);
        // The device information sends one info request of its own; the reply still owed from the
        // download is not counted as a request.
        EXPECT_EQ(RequestSummary(window.Model.Requests), "read 0-247 mouse info lockkeys info");
    }
}

// Only the image travels from one keyboard to the other; the erase count stays with the keyboard.
TEST(KeyboardCommands, DownloadThenUploadToAnotherKeyboardCarriesTheImageAndNothingElse)
{
    EditorWindow window;
    CQelView& view = window.View();
    const std::vector<std::uint8_t> first = RandomImage(1);
    window.Model.Flash = first;
    // Loads the first keyboard's image into the editor.
    EXPECT_TRUE(RunCommand(window, ID_DEVICE_DOWNLOAD).empty());

    // Another keyboard with another configuration is plugged in.
    window.Model.Flash = RandomImage(2);
    window.Model.EraseCount = 41;
    window.Model.Requests.clear();
    // The upload question is answered with OK.
    RunCommand(window, ID_DEVICE_UPLOAD, {QMessageBox::Ok});
    EXPECT_EQ(window.Model.Flash, first);
    // The upload's erase raises the keyboard's own count by one, from 41 to 42.
    EXPECT_EQ(window.Model.EraseCount, 42);
    ASSERT_EQ(RequestSummary(window.Model.Requests), "erase write 0-247");
    // Each block request: the block number, the blank lock code, the block's bytes, the rest 0.
    for (std::size_t b = 0; b < BLOCK_COUNT; ++b) {
        // Request 0 is the erase, so block b is request b + 1.
        const ConfigReport& request = window.Model.Requests[b + 1];
        // Value-initialised: every byte not set below must be 0.
        ConfigReport expected{};
        expected[REPORT_COMMAND] = CMD_WRITE_BLOCK;
        expected[REPORT_BLOCK_NUMBER] = std::uint8_t(b);
        std::copy(BLANK_LOCK_CODE.begin(), BLANK_LOCK_CODE.end(), expected.begin() + REPORT_LOCK_CODE);
        // Block b's bytes start at BLOCK_BYTES * b in the downloaded image.
        std::copy_n(first.begin() + std::ptrdiff_t(BLOCK_BYTES * b), BLOCK_BYTES, expected.begin() + REPORT_BLOCK_DATA);
        ASSERT_EQ(request, expected) << "block " << b;
    }

    // An edit on a page goes up with the next upload: the image is built from the layers.
    view.Device.Layers[LAYER_FN2][5] = 0x1234;
    window.Model.Requests.clear();
    RunCommand(window, ID_DEVICE_UPLOAD, {QMessageBox::Ok});
    std::vector<std::uint8_t> edited = first;
    // Entry 5 lies two bytes per entry past the layer's offset of 1536, low byte first.
    edited[1536 + 10] = 0x34;
    edited[1536 + 11] = 0x12;
    EXPECT_EQ(window.Model.Flash, edited);
}

// An erase blanks the keyboard and leaves the editor's configuration untouched.
TEST(KeyboardCommands, AnEraseEmptiesTheKeyboardOnly)
{
    EditorWindow window;
    window.Model.Flash = RandomImage(5);
    ChangeConfiguration(window);
    const Snapshot before(window);
    RunCommand(window, ID_DEVICE_ERASE, {QMessageBox::Ok});
    // All IMAGE_BYTES bytes become 0xFF.
    EXPECT_EQ(window.Model.Flash, ConfigImage(IMAGE_BYTES, 0xFF));
    // One erase leaves the keyboard's erase count at 1.
    EXPECT_EQ(window.Model.EraseCount, 1);
    Snapshot after(window);
    // Every part of the editor except the lock code must equal the snapshot.
    after.LockCode = before.LockCode;
    EXPECT_TRUE(after == before);
}

// Runs seen once, at the first event that a T gets: while it is being built, so before anything
// that it does when it opens.
template <class T>
class FirstEventOf : public QObject {
public:
    // Filters every event of the application from construction on, so it must be created before
    // the T is built.
    explicit FirstEventOf(std::function<void()> seen)
        : Seen(std::move(seen))
    {
        qApp->installEventFilter(this);
    }
    // Removing the filter here means no event reaches Seen, or what it captured, after this object
    // is gone.
    ~FirstEventOf() override { qApp->removeEventFilter(this); }

    bool Happened() const { return Done; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // Done is set before Seen runs, so events that Seen itself causes do not call it a second
        // time.
        if (!Done && qobject_cast<T*>(watched)) {
            Done = true;
            Seen();
        }
        // Events are always passed on; the filter never consumes one.
        return QObject::eventFilter(watched, event);
    }

private:
    std::function<void()> Seen;
    bool Done = false;
};

TEST(KeyboardCommands, DeviceInformationChecksForTheKeyboardThenItsDialogReadsIt)
{
    for (bool english : {false, true}) {
        SCOPED_TRACE(english ? "English" : "German");
        EditorWindow window;
        if (english)
            ChooseMenuItem(window.Frame, ID_LANGUAGE_ENGLISH);
        QStringList lines;
        QString caption;
        // The values of 99 cannot be real counts here, so a callback that never ran makes its
        // check fail.
        std::size_t openWhileShown = 99;
        int opensBeforeDialog = 0;
        int dialogs = 0;
        // The dialog's own open would close what the view's check left open: look before it.
        std::size_t openWhenBuilt = 99;
        int opensWhenBuilt = 0;
        // A CDialogDeviceInfo gets its first event while it is being built, which is before its
        // own open of the keyboard.
        FirstEventOf<CDialogDeviceInfo> built([&] {
            openWhenBuilt = window.Platform.OpenHandles().size();
            opensWhenBuilt = window.Platform.Opens;
        });
        const auto shown = RunCommand(
            window, ID_DEVICE_INFO, {},
            [&](QDialog& dialog) {
                auto* info = dynamic_cast<CDialogDeviceInfo*>(&dialog);
                ASSERT_NE(info, nullptr);
                // The dialog must read into the view's own device object, not into a copy of it.
                EXPECT_EQ(info->Device, &window.View().Device);
                caption = info->windowTitle();
                for (int i = 0; i < info->InfoList->count(); ++i)
                    lines << info->InfoList->item(i)->text();
                // Taken while the dialog is showing, after its own reads.
                openWhileShown = window.Platform.OpenHandles().size();
                opensBeforeDialog = window.Platform.Opens;
                // Control 1044 of the dialog closes it.
                ClickButton(qobject_cast<QPushButton*>(FindControl(info, 1044)));
            },
            &dialogs);
        EXPECT_TRUE(shown.empty());
        // The device information opens its dialog exactly once and shows no message box.
        EXPECT_EQ(dialogs, 1);
        EXPECT_EQ(caption, english ? "Device Information" : "Geräteinformationen");
        EXPECT_EQ(lines.value(0), "Custom data: C0 C1 C2 C3 C4 C5 C6 C7 C8 C9 CA CB CC CD CE CF ");
        EXPECT_EQ(lines.value(4), "Firmware version: 0102");
        EXPECT_EQ(lines.size(), 7);
        EXPECT_TRUE(built.Happened());
        // By the time the dialog is built, the view's check has already opened the keyboard 18
        // times.
        EXPECT_EQ(opensWhenBuilt, 18) << "the view's check opened the keyboard before the dialog";
        // All of those handles were closed again before the dialog was built.
        EXPECT_EQ(openWhenBuilt, 0u) << "the view's check left the keyboard open for the dialog";
        // The dialog has closed its own handles again by the time it shows.
        EXPECT_EQ(openWhileShown, 0u);
        // The view's check and the dialog each opened the keyboard: twice the 18 opens of six interfaces.
        EXPECT_EQ(opensBeforeDialog, 2 * 18);
        // Only the dialog sent a request; the view's check of the keyboard sent none.
        EXPECT_EQ(RequestSummary(window.Model.Requests), "info");
        EXPECT_TRUE(window.Platform.OpenHandles().empty());
    }
}

}  // namespace
