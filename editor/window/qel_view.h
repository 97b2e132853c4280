#pragma once
// The main view: the form in the main frame's client area. It owns the device object and the tab
// control with the six configuration pages, and handles every command of the menu and the toolbar
// but About and exit: New and the language commands here, the Keytable file commands in
// qel_view_file_commands.cpp, the keyboard commands in qel_view_device_commands.cpp.

#include "device/usb_device.h"

#include <QMessageBox>
#include <QString>
#include <QWidget>

#include <array>

class CFormViewCustom;
class CFormViewDefault;
class CFormViewFn1;
class CFormViewFn2;
class CFormViewMacro;
class CFormViewMouse;
class CTabViews;
class QAction;

class CQelView : public QWidget {
    Q_OBJECT

public:
    explicit CQelView(QWidget* parent = nullptr);                      // the system's HID interfaces
    explicit CQelView(HidPlatform& platform, QWidget* parent = nullptr);  // another platform (tests)
    ~CQelView() override;

    // The place of each command's flag in CommandEnabled, named by its update handler: New, Save
    // As, Open, then the keyboard commands in the order of their ids. Save As (ID_FILE_SAVE_AS)
    // comes before Open (ID_FILE_OPEN), unlike their ids.
    enum CommandFlag : std::size_t {
        FLAG_NEW_PROJECT,
        FLAG_SAVE_KEYTABLE_AS,
        FLAG_OPEN_KEYTABLE,
        FLAG_UPLOAD_SETTINGS,
        FLAG_DOWNLOAD_SETTINGS,
        FLAG_CLEAR_DEVICE,
        FLAG_DEVICE_INFO,
        COMMAND_FLAG_COUNT
    };

    // One enable flag per command; all on from construction on, never changed.
    std::array<bool, COMMAND_FLAG_COUNT> CommandEnabled = AllCommandsEnabled();
    CTabViews* Tabs = nullptr;  // control IDC_TABS of the form
    int SelectedTab = -1;       // the tab selection kept across SetLanguage
    // Copies of the page pointers of Tabs, set by the first update; not owned.
    CFormViewDefault* DefaultPage = nullptr;
    CFormViewFn1* Fn1Page = nullptr;
    CFormViewFn2* Fn2Page = nullptr;
    CFormViewMouse* MousePage = nullptr;
    CFormViewCustom* CustomPage = nullptr;
    CFormViewMacro* MacroPage = nullptr;
    CUsbDevice Device;
    QString LanguageCode;  // empty until the first update

    // The first update, once: tabs and pages, the pages wired to Device, the language German.
    void OnInitialUpdate();
    // Relabels the tabs, the main frame and the pages that carry texts; the shown page stays.
    void SetLanguage(QString code);

    // Runs the handler of command id; false when the view has none.
    bool OnCmdMsg(unsigned id);
    // Runs the update handler of command id on the command's action; false when it has none.
    bool OnUpdateCmdUI(unsigned id, QAction* cmdUI);

    // A message box owned by the view: string textId, then suffix, with caption captionId, both in
    // the view's language. Returns the button that closed it.
    QMessageBox::StandardButton ShowViewMessage(unsigned textId, unsigned captionId,
                                                QMessageBox::StandardButtons buttons = QMessageBox::Ok,
                                                QMessageBox::Icon icon = QMessageBox::NoIcon,
                                                const QString& suffix = {});

    void OnNewProject();
    void OnOpenKeytable();
    void OnSaveKeytableAs();
    void OnUploadSettings();
    void OnDownloadSettings();
    void OnClearDevice();
    void OnDeviceInfo();
    void OnLanguageGerman();
    void OnLanguageEnglish();

    void OnUpdateNewProject(QAction* cmdUI);
    void OnUpdateOpenKeytable(QAction* cmdUI);
    void OnUpdateSaveKeytableAs(QAction* cmdUI);
    void OnUpdateUploadSettings(QAction* cmdUI);
    void OnUpdateDownloadSettings(QAction* cmdUI);
    void OnUpdateClearDevice(QAction* cmdUI);
    void OnUpdateDeviceInfo(QAction* cmdUI);

    // The form's own size, which the main frame fits itself to.
    QSize sizeHint() const override { return FormSize; }

private:
    QSize FormSize;

    void OnCreate();
    void DoDataExchange();
    void EnableByFlag(QAction* cmdUI, CommandFlag flag) const;
    static constexpr std::array<bool, COMMAND_FLAG_COUNT> AllCommandsEnabled()
    {
        std::array<bool, COMMAND_FLAG_COUNT> flags = {};
        flags.fill(true);
        return flags;
    }
    // After Device's image was replaced: its layers and macros, and the pages that show them.
    void LoadPagesFromImage();
};
