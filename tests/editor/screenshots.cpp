// k4m_screenshots: pictures of the pages, dialogs and window for a person to look at, written to
// the folder K4M_SHOT_DIR names (./shots without it). A tool, not a test: ctest does not run it.
// Each set of pictures is one case of its own, so --gtest_filter takes some of them:
//   K4M_SHOT_DIR=/tmp/shots build-test/tests/editor/k4m_screenshots --gtest_filter='Screenshots.Key*'

#include "dialogs/dialog_cell_time.h"
#include "dialogs/dialog_device_info.h"
#include "dialogs/dialog_key_select.h"
#include "dialogs/dialog_key_select_macro.h"
#include "helpers/editor_window.h"
#include "helpers/file_dialog_answer.h"
#include "helpers/modal_helper.h"
#include "helpers/page_in_frame.h"
#include "language/language.h"
#include "pages/form_view_custom.h"
#include "pages/form_view_layer_default.h"
#include "pages/form_view_layer_fn1.h"
#include "pages/form_view_layer_fn2.h"
#include "pages/form_view_macro.h"
#include "pages/form_view_mouse.h"
#include "resources/resource_ids.h"
#include "resources/resource_images.h"
#include "tests/support/fake_hid_platform.h"
#include "window/about_dlg.h"
#include "window/main_frame.h"

#include <QComboBox>
#include <QDir>
#include <QMessageBox>
#include <QTemporaryDir>
#include <QPixmap>

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <optional>

namespace {

// Takes the folder from K4M_SHOT_DIR, or "shots" relative to the working directory. mkpath creates
// it and any missing parents on each call and does nothing when it already exists.
QString ShotPath(const QString& name)
{
    const QString folder = qEnvironmentVariable("K4M_SHOT_DIR", QStringLiteral("shots"));
    QDir().mkpath(folder);
    return folder + u'/' + name;
}

// grab renders the widget as it stands now; a file that cannot be written fails the case and names
// its path.
void Save(QWidget* widget, const QString& name)
{
    const QString path = ShotPath(name);
    EXPECT_TRUE(widget->grab().save(path)) << path.toStdString();
}

TEST(Screenshots, DefaultPage)
{
    CUsbDevice device;
    CFormViewDefault page;
    CFormViewFn1 fn1;
    CFormViewFn2 fn2;
    // All three pages share one device, so links made on the FN1 page read the same layers as the
    // Default page.
    page.Device = fn1.Device = fn2.Device = &device;
    page.Fn1Page = &fn1;
    page.Fn2Page = &fn2;

    // A plain key, modifier combinations, macros, media and mouse keys, the longest labels.
    const std::array<KeyCode, KEY_BUTTON_COUNT> codes = {
        0x0004, 0xE204, 0x020C, 0x0105, 0x0310,  //
        0x00FF, 0xE0FE, 0x02AF, 0x0106, 0x0312,  //
        0xE5F5, 0x00F5, 0x0113, 0x0103, 0x0401,  //
        0x0507, 0xE7DA, 0x00D9, 0x00B5, 0x0031,  //
        0x0034, 0x001F, 0x00C8, 0x0029, 0x002C,  //
        0xE128, 0x0065, 0x0046, 0x0000, 0xFFFF,
    };
    // The layer is addressed as rows of 16 codes, so a key at row 2, column 3 takes index 2 × 16 +
    // 3 = 35. Every key button gets its code from the list in order.
    for (int i = 0; i < KEY_BUTTON_COUNT; ++i)
        device.Layers[LAYER_DEFAULT][page.Keys[i].Row * 16 + page.Keys[i].Column] = codes[i];
    // LoadLayer runs after the codes are written, so the buttons show them in the picture.
    page.LoadLayer();
    page.show();
    Save(&page, QStringLiteral("default-page.png"));

    // The FN1 page with two keys that the Default page links there.
    fn1.LinkKey(page.Keys[5].Column, page.Keys[5].Row, 0x00FF, 5);
    fn1.LinkKey(page.Keys[6].Column, page.Keys[6].Row, 0xE0FF, 6);
    fn1.show();
    Save(&fn1, QStringLiteral("fn1-page.png"));
}

void ShootKeyDialog(const QString& language, const QString& name)
{
    // Without a parent the dialog has no frame to give it a language, so the handler sets its
    // button texts and title from the language table itself.
    CDialogKeySelect dialog(nullptr);
    dialog.SelectedCode = 0xE5F5;
    // The answer is registered before DoModal, because DoModal blocks until the handler clicks
    // Cancel.
    ModalAnswer<CDialogKeySelect> modal([&](CDialogKeySelect& shown) {
        // The main frame's language, as a frame in that language would give it.
        for (unsigned id : {1044u, 1028u, 1047u, 1070u, 1067u})
            SetItemTextFromLanguage(&shown, id, language);
        shown.setWindowTitle(LoadLanguageString(1048, language));
        Save(&shown, name + QStringLiteral(".png"));

        // A popup list is a window of its own, so the picture is taken of the view's top-level
        // window and the popup is closed again before the next picture.
        shown.KeyList->showPopup();
        Save(shown.KeyList->view()->window(), name + QStringLiteral("-key-list.png"));
        shown.KeyList->hidePopup();
        shown.MacroList->setCurrentIndex(176);
        Save(&shown, name + QStringLiteral("-macro.png"));
        // Prints the title to standard output so the run log holds the text the picture shows.
        std::printf("%s title: %s\n", qPrintable(name), qPrintable(shown.windowTitle()));
        ClickButton(shown.CancelButton);
    });
    dialog.DoModal();
}

TEST(Screenshots, KeyDialog)
{
    ShootKeyDialog(LANGUAGE_GERMAN, QStringLiteral("key-dialog-de"));
    ShootKeyDialog(LANGUAGE_ENGLISH, QStringLiteral("key-dialog-en"));
}

TEST(Screenshots, MacroPage)
{
    CUsbDevice device;
    // A full "Typing" macro of the longest labels, and a "Cell" macro with a time in step 1.
    const std::uint8_t full[MACRO_STEP_COUNT] = {0x86, 0xB5, 0xCD, 0xD9, 0xBB, 0x47, 0xB1, 0xBA, 0xC2, 0xD7, 0xD8,
                                   0xDA, 0xDB, 0xDC, 0xDD, 0x2A, 0x58, 0x84, 0xB0, 0xB2, 0xB3, 0xC8,
                                   0xCA, 0xC7, 0xE5, 0xE7, 0x36, 0x04, 0xE8, 0x1F, 0x28};
    // Macro 1 gets the Typing mode in byte 0 and its 31 steps from full in bytes 1 onward.
    device.Macros[1][0] = MACRO_MODE_TYPING;
    std::copy(std::begin(full), std::end(full), device.Macros[1].begin() + 1);
    // Five bytes are assigned, then resized to MACRO_BYTES with MACRO_STEP_EMPTY. Step 1 holds
    // 254, the last time, shown as 25400 ms.
    device.Macros[2] = {MACRO_MODE_CELL, 254, 0x04, 0x05, 0x06};
    device.Macros[2].resize(MACRO_BYTES, MACRO_STEP_EMPTY);

    for (const QString& language : {LANGUAGE_GERMAN, LANGUAGE_ENGLISH}) {
        PageInFrame<CFormViewMacro> framed(language, &device);
        CFormViewMacro* page = framed.Shown;
        framed.Frame.show();
        for (int macro : {1, 2}) {
            // The index is set directly and ShowSelectedMacro then renews the page from the
            // device's record.
            page->MacroNumberList->setCurrentIndex(macro);
            page->ShowSelectedMacro();
            Save(page, QStringLiteral("macro-page-%1-%2.png").arg(language).arg(macro));
        }
        // The mode list is opened to picture its items, then closed so the next language starts
        // with no popup.
        page->ModeList->showPopup();
        Save(page->ModeList->view()->window(), QStringLiteral("macro-page-%1-modes.png").arg(language));
        page->ModeList->hidePopup();
    }
}

TEST(Screenshots, MacroStepDialogs)
{
    for (const QString& language : {LANGUAGE_GERMAN, LANGUAGE_ENGLISH}) {
        // A frame in the language is the dialogs' parent, so they take their texts from it.
        CMainFrame frame;
        frame.LanguageCode = language;
        {
            CDialogKeySelectMacro dialog(&frame);
            ModalAnswer<CDialogKeySelectMacro> modal([&](CDialogKeySelectMacro& shown) {
                Save(&shown, QStringLiteral("step-key-%1.png").arg(language));
                shown.KeyList->setCurrentIndex(28);
                Save(&shown, QStringLiteral("step-key-%1-row28.png").arg(language));
                std::printf("%s title: %s\n", qPrintable(language), qPrintable(shown.windowTitle()));
                ClickButton(shown.CancelButton);
            });
            dialog.DoModal();
        }
        {
            CDialogCellTime dialog(&frame);
            ModalAnswer<CDialogCellTime> modal([&](CDialogCellTime& shown) {
                Save(&shown, QStringLiteral("step-time-%1.png").arg(language));
                shown.TimeList->showPopup();
                Save(shown.TimeList->view()->window(), QStringLiteral("step-time-%1-list.png").arg(language));
                shown.TimeList->hidePopup();
                std::printf("%s title: %s\n", qPrintable(language), qPrintable(shown.windowTitle()));
                // reject closes the time dialog without clicking any of its buttons.
                shown.reject();
            });
            dialog.DoModal();
        }
    }
}

// The device-information dialog as the main frame in language opens it, with the stand-in's lines.
void ShootDeviceInfoDialog(const QString& language, const QString& name)
{
    // The keyboard model is registered on a fake HID platform, and the device reads it through
    // that platform, so the dialog has lines to show.
    KeyboardModel keyboard;
    FakeHidPlatform platform;
    platform.AddKeyboard(keyboard, "/dev/hidraw");
    CUsbDevice device(platform);
    CMainFrame frame;
    frame.LanguageCode = language;
    // The parent is a child widget of the frame, not the frame itself.
    CDialogDeviceInfo dialog(new QWidget(&frame));
    dialog.Device = &device;
    ModalAnswer<CDialogDeviceInfo> modal([&](CDialogDeviceInfo& shown) {
        Save(&shown, name + QStringLiteral(".png"));
        std::printf("%s title: %s\n", qPrintable(name), qPrintable(shown.windowTitle()));
        shown.accept();
    });
    dialog.DoModal();
}

TEST(Screenshots, DeviceInfoDialog)
{
    ShootDeviceInfoDialog(LANGUAGE_GERMAN, QStringLiteral("device-info-de"));
    ShootDeviceInfoDialog(LANGUAGE_ENGLISH, QStringLiteral("device-info-en"));
}

// A settings page with its defaults, relabelled as the main frame in language has it.
template <class Page>
void ShootSettingsPage(const QString& language, const QString& name)
{
    // PageInFrame builds the frame in the language and shows the page with its defaults.
    PageInFrame<Page> framed(language);
    framed.Frame.show();
    Save(framed.Shown, name + QStringLiteral(".png"));
}

TEST(Screenshots, SettingsPages)
{
    for (const QString& language : {LANGUAGE_GERMAN, LANGUAGE_ENGLISH}) {
        ShootSettingsPage<CFormViewMouse>(language, QStringLiteral("mouse-page-") + language);
        ShootSettingsPage<CFormViewCustom>(language, QStringLiteral("custom-page-") + language);
    }
}

TEST(Screenshots, Pictures)
{
    // The toolbar strip is saved as is and again at four times its size for a closer look.
    const QImage strip = LoadBitmapResource(328);
    EXPECT_TRUE(strip.save(ShotPath(QStringLiteral("toolbar.png"))));
    EXPECT_TRUE(strip.scaled(strip.size() * 4).save(ShotPath(QStringLiteral("toolbar-x4.png"))));
    EXPECT_TRUE(LoadBitmapResource(330).save(ShotPath(QStringLiteral("about.png"))));
    const QIcon icon = LoadIconResource(128);
    // The same icon is saved at four pixel sizes.
    for (int size : {16, 32, 48, 256})
        EXPECT_TRUE(icon.pixmap(size).save(ShotPath(QStringLiteral("icon-%1.png").arg(size))));
}

// The whole window on each of its six tabs, in German and in English.
TEST(Screenshots, MainWindow)
{
    EditorWindow window;
    for (unsigned language : {ID_LANGUAGE_GERMAN, ID_LANGUAGE_ENGLISH}) {
        // The language is chosen through the menu as a user would, and the code saved in the file
        // names is read back from the frame.
        ChooseMenuItem(window.Frame, language);
        const QString code = window.Frame.LanguageCode;
        for (int tab = 0; tab < window.Tabs().PageCount; ++tab) {
            ClickTab(window.Tabs(), tab);
            Save(&window.Frame, QStringLiteral("main-window-%1-tab%2.png").arg(code).arg(tab));
        }
    }
}

// The two Keytable file dialogs over the whole window, and the message for a file that is not
// taken, in German and in English.
TEST(Screenshots, KeytableDialogs)
{
    // The temporary folder and the file in it are removed when folder goes out of scope.
    QTemporaryDir folder;
    const QString refused = folder.filePath(QStringLiteral("empty.qel"));
    // Opening for writing creates an empty file, which the open command does not take, so it
    // raises the error message.
    QFile(refused).open(QIODevice::WriteOnly);
    EditorWindow window;
    for (unsigned language : {ID_LANGUAGE_GERMAN, ID_LANGUAGE_ENGLISH}) {
        ChooseMenuItem(window.Frame, language);
        const QString code = window.Frame.LanguageCode;
        {
            // The message answer is created inside the file dialog's handler, so it waits only for
            // the box that the refused file raises. optional lets it be built there and stay alive
            // past the click.
            std::optional<ModalAnswer<QMessageBox>> message;
            ModalAnswer<QFileDialog> dialog([&](QFileDialog& shown) {
                Save(&shown, QStringLiteral("keytable-open-%1.png").arg(code));
                std::printf("%s open title: %s\n", qPrintable(code), qPrintable(shown.windowTitle()));
                AnswerFileDialog(shown, refused);
                message.emplace([&](QMessageBox& box) {
                    Save(&box, QStringLiteral("keytable-error-%1.png").arg(code));
                    std::printf("%s message title: %s\n", qPrintable(code), qPrintable(box.windowTitle()));
                    ClickButton(box.button(QMessageBox::Ok));
                });
            });
            // The click runs the open command, which shows the file dialog; both modals are
            // answered before it returns.
            QTest::mouseClick(ToolButtonOf(window.Frame, ID_FILE_OPEN), Qt::LeftButton);
        }
        ModalAnswer<QFileDialog> dialog([&](QFileDialog& shown) {
            Save(&shown, QStringLiteral("keytable-save-%1.png").arg(code));
            std::printf("%s save title: %s\n", qPrintable(code), qPrintable(shown.windowTitle()));
            AnswerFileDialog(shown, QString());
        });
        QTest::mouseClick(ToolButtonOf(window.Frame, ID_FILE_SAVE_AS), Qt::LeftButton);
    }
}

TEST(Screenshots, AboutDialog)
{
    CAboutDlg dialog;
    dialog.show();
    Save(&dialog, QStringLiteral("about-dialog.png"));
}

}  // namespace

// Every message box of the keyboard commands and the device-information dialog opened from its
// toolbar button, in German and in English, as the commands show them.
TEST(Screenshots, KeyboardCommandMessages)
{
    // Each path is a toolbar command, with an optional setup that places a fault on the window
    // before the click.
    struct Path {
        const char* Name;
        unsigned Command;
        std::function<void(EditorWindow&)> Setup;
    };
    const Path paths[] = {
        {"upload", ID_DEVICE_UPLOAD, {}},
        {"upload-failed", ID_DEVICE_UPLOAD, [](EditorWindow& w) { w.Model.NoReplyFrom = 11; }},
        {"upload-refused", ID_DEVICE_UPLOAD, [](EditorWindow& w) { w.Model.RefuseErase = ERASE_ERROR_ERASE_COUNT; }},
        {"download-no-keyboard", ID_DEVICE_DOWNLOAD, [](EditorWindow& w) { w.Platform.Interfaces.clear(); }},
        {"erase", ID_DEVICE_ERASE, {}},
        {"erase-locked", ID_DEVICE_ERASE, [](EditorWindow& w) { w.Model.RefuseErase = ERASE_ERROR_LOCKED; }},
        {"erase-failed", ID_DEVICE_ERASE, [](EditorWindow& w) { w.Model.NoReplyFrom = 0; }},
        {"device-info", ID_DEVICE_INFO, {}},
    };
    for (unsigned language : {ID_LANGUAGE_GERMAN, ID_LANGUAGE_ENGLISH}) {
        for (const Path& path : paths) {
            // A new window for each path and language, so a fault set up for one path does not
            // carry into the next.
            EditorWindow window;
            ChooseMenuItem(window.Frame, language);
            if (path.Setup)
                path.Setup(window);
            int shot = 0;
            // Up to three message boxes are answered with Ok, and any other dialog is accepted.
            ModalAnswers modals({QMessageBox::Ok, QMessageBox::Ok, QMessageBox::Ok},
                                [](QDialog& dialog) { dialog.accept(); });
            // Each modal is saved as it appears, numbered from 1 in the order the command shows
            // them.
            modals.OnShown = [&](QWidget& modal) {
                Save(&modal, QStringLiteral("command-%1-%2-%3.png").arg(path.Name).arg(window.Frame.LanguageCode).arg(++shot));
            };
            QTest::mouseClick(ToolButtonOf(window.Frame, path.Command), Qt::LeftButton);
        }
    }
}
