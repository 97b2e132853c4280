#include "window/qel_view.h"

#include "controls/dialog_builder.h"
#include "controls/message_box.h"
#include "language/language.h"
#include "pages/form_view_custom.h"
#include "pages/form_view_layer_default.h"
#include "pages/form_view_layer_fn1.h"
#include "pages/form_view_layer_fn2.h"
#include "pages/form_view_macro.h"
#include "pages/form_view_mouse.h"
#include "resources/resource_ids.h"
#include "window/main_frame.h"
#include "window/tab_views.h"

#include <QAction>

namespace {

// Stand until the first language setting replaces them, before the window is first drawn.
const char* const ProvisionalTabCaptions[] = {
    "Layout Default", "Layout FN1", "Layout FN2", "Mausoptionen", "Other", "Macros",
};
static_assert(std::size(ProvisionalTabCaptions) == TAB_PAGE_COUNT, "one caption for each page");

// The view's message map: each command with its handler and its update handler. A command that
// it does not hold goes on to the main frame (About and exit, CMainFrame::OnCommand).
//
// A new command of the menu or the toolbar takes these steps:
// 1. its id in resources/resource_ids.h, among the commands;
// 2. its item in the menu (resources/menu_resource.cpp), or its button in the toolbar
//    (resources/toolbar_resource.cpp, with its picture in resources/images/, named in
//    resources/CMakeLists.txt and in resources/tools/render_pictures.cpp in button order), or both;
// 3. the string of its id in resources/strings/de-DE.txt (the built-in table: the status-bar
//    prompt in every language, and the German text) and in en-EN.txt (the English text);
// 4. its handler and its update handler in qel_view.h, and its flag in CommandFlag there, in the
//    order of the update handlers below, not of the ids;
// 5. the handler in the view's file of its kind (here, qel_view_file_commands.cpp or
//    qel_view_device_commands.cpp), the update handler with the others below;
// 6. its row here;
// 7. in main_frame.cpp: in ToolTipCommands when its button shows its string as a tool tip, in
//    LanguageMenuItems when its menu item takes its text from the language.
struct CommandEntry {
    unsigned Id;
    void (CQelView::*Handler)();
    void (CQelView::*Update)(QAction*);
};

constexpr CommandEntry MessageMap[] = {
    {ID_FILE_NEW, &CQelView::OnNewProject, &CQelView::OnUpdateNewProject},
    {ID_FILE_OPEN, &CQelView::OnOpenKeytable, &CQelView::OnUpdateOpenKeytable},
    {ID_FILE_SAVE_AS, &CQelView::OnSaveKeytableAs, &CQelView::OnUpdateSaveKeytableAs},
    {ID_DEVICE_UPLOAD, &CQelView::OnUploadSettings, &CQelView::OnUpdateUploadSettings},
    {ID_DEVICE_DOWNLOAD, &CQelView::OnDownloadSettings, &CQelView::OnUpdateDownloadSettings},
    {ID_DEVICE_ERASE, &CQelView::OnClearDevice, &CQelView::OnUpdateClearDevice},
    {ID_DEVICE_INFO, &CQelView::OnDeviceInfo, &CQelView::OnUpdateDeviceInfo},
    {ID_LANGUAGE_GERMAN, &CQelView::OnLanguageGerman, nullptr},
    {ID_LANGUAGE_ENGLISH, &CQelView::OnLanguageEnglish, nullptr},
};

const CommandEntry* FindCommand(unsigned id)
{
    for (const CommandEntry& entry : MessageMap) {
        if (entry.Id == id)
            return &entry;
    }
    return nullptr;
}

}  // namespace

CQelView::CQelView(QWidget* parent)
    : QWidget(parent)
{
    OnCreate();
}

CQelView::CQelView(HidPlatform& platform, QWidget* parent)
    : QWidget(parent)
    , Device(platform)
{
    OnCreate();
}

CQelView::~CQelView() = default;

void CQelView::OnCreate()
{
    BuildDialog(this, IDD_MAIN_FORM, [](const DialogControl& control, QWidget* parent) -> QWidget* {
        return control.Id == IDC_TABS ? new CTabViews(parent) : nullptr;
    });
    DoDataExchange();
    // The frame around the form keeps it at its own size. Only while a toolbar is dragged to an
    // edge does the frame's layout take the toolbar's room from the form, to show where it would
    // dock (it docks nowhere without that room); docked, the frame fits itself to the form again.
    FormSize = size();
    setMinimumSize(0, 0);
}

void CQelView::DoDataExchange()
{
    Tabs = BindControl<CTabViews>(this, IDC_TABS);
}

void CQelView::OnInitialUpdate()
{
    if (auto* frame = MainFrameOf(this))
        frame->FitToForm();
    for (int i = 0; i < Tabs->PageCount; ++i)
        Tabs->InsertItem(i, QString::fromLatin1(ProvisionalTabCaptions[i]));
    Tabs->CreatePages();
    Tabs->SetCurSel(PAGE_DEFAULT);

    DefaultPage = Tabs->PageAt<CFormViewDefault>(PAGE_DEFAULT);
    Fn1Page = Tabs->PageAt<CFormViewFn1>(PAGE_FN1);
    Fn2Page = Tabs->PageAt<CFormViewFn2>(PAGE_FN2);
    MousePage = Tabs->PageAt<CFormViewMouse>(PAGE_MOUSE);
    CustomPage = Tabs->PageAt<CFormViewCustom>(PAGE_CUSTOM);
    MacroPage = Tabs->PageAt<CFormViewMacro>(PAGE_MACRO);

    DefaultPage->Device = &Device;
    Fn1Page->Device = &Device;
    Fn2Page->Device = &Device;
    MacroPage->Device = &Device;
    MousePage->Device = &Device;
    CustomPage->Device = &Device;
    DefaultPage->Fn1Page = Fn1Page;
    DefaultPage->Fn2Page = Fn2Page;

    MousePage->SetDefaults();
    CustomPage->SetDefaults();
    SetLanguage(LANGUAGE_GERMAN);
}

void CQelView::SetLanguage(QString code)
{
    SelectedTab = Tabs->GetCurSel();
    Tabs->DeleteAllItems();
    for (int i = 0; i < Tabs->PageCount; ++i)
        Tabs->InsertItem(i, LoadLanguageString(IDS_FIRST_TAB_CAPTION + unsigned(i), code));
    Tabs->SetCurSel(SelectedTab);

    if (auto* frame = MainFrameOf(this))
        frame->SetLanguage(code);
    MousePage->ApplyLanguage();
    CustomPage->ApplyLanguage();
    MacroPage->ApplyLanguage();
    LanguageCode = code;
}

bool CQelView::OnCmdMsg(unsigned id)
{
    const CommandEntry* entry = FindCommand(id);
    if (!entry)
        return false;
    (this->*entry->Handler)();
    return true;
}

bool CQelView::OnUpdateCmdUI(unsigned id, QAction* cmdUI)
{
    const CommandEntry* entry = FindCommand(id);
    if (!entry || !entry->Update)
        return false;
    (this->*entry->Update)(cmdUI);
    return true;
}

void CQelView::EnableByFlag(QAction* cmdUI, CommandFlag flag) const
{
    cmdUI->setEnabled(CommandEnabled[flag]);
}

void CQelView::OnUpdateNewProject(QAction* cmdUI) { EnableByFlag(cmdUI, FLAG_NEW_PROJECT); }
void CQelView::OnUpdateSaveKeytableAs(QAction* cmdUI) { EnableByFlag(cmdUI, FLAG_SAVE_KEYTABLE_AS); }
void CQelView::OnUpdateOpenKeytable(QAction* cmdUI) { EnableByFlag(cmdUI, FLAG_OPEN_KEYTABLE); }
void CQelView::OnUpdateUploadSettings(QAction* cmdUI) { EnableByFlag(cmdUI, FLAG_UPLOAD_SETTINGS); }
void CQelView::OnUpdateDownloadSettings(QAction* cmdUI) { EnableByFlag(cmdUI, FLAG_DOWNLOAD_SETTINGS); }
void CQelView::OnUpdateClearDevice(QAction* cmdUI) { EnableByFlag(cmdUI, FLAG_CLEAR_DEVICE); }
void CQelView::OnUpdateDeviceInfo(QAction* cmdUI) { EnableByFlag(cmdUI, FLAG_DEVICE_INFO); }

QMessageBox::StandardButton CQelView::ShowViewMessage(unsigned textId, unsigned captionId,
                                                      QMessageBox::StandardButtons buttons,
                                                      QMessageBox::Icon icon, const QString& suffix)
{
    const MessageById message = {
        .TextId = textId, .CaptionId = captionId, .Buttons = buttons, .Icon = icon, .Suffix = suffix};
    return ShowMessageById(this, message, MessageTexts(LanguageCode));
}

void CQelView::LoadPagesFromImage()
{
    Device.LoadLayersFromImage();
    Device.LoadMacrosFromImage();
    DefaultPage->LoadLayer();
    Fn1Page->LoadLayer();
    Fn2Page->LoadLayer();
    // The macro page's copy of its macro belongs to the configuration that was just replaced.
    MacroPage->ShowSelectedMacro();
}

void CQelView::OnNewProject()
{
    if (ShowViewMessage(IDS_NEW_PROJECT_TEXT, IDS_NEW_PROJECT_CAPTION, QMessageBox::Ok | QMessageBox::Cancel)
        != QMessageBox::Ok)
        return;

    DefaultPage->ResetKeys();
    Fn1Page->ResetKeys();
    Fn2Page->ResetKeys();
    MousePage->SetDefaults();
    CustomPage->SetDefaults();
    MacroPage->SetEmptyState();

    Device.ClearImage();
    Device.ClearLayers();
    Device.ClearMacros();
}

void CQelView::OnLanguageGerman()
{
    SetLanguage(LANGUAGE_GERMAN);
}

void CQelView::OnLanguageEnglish()
{
    SetLanguage(LANGUAGE_ENGLISH);
}
