#include "window/main_frame.h"

#include "language/language.h"
#include "resources/menu_resource.h"
#include "resources/resource_ids.h"
#include "resources/resource_images.h"
#include "resources/toolbar_resource.h"
#include "window/qel_app.h"
#include "window/qel_view.h"

#include <QAction>
#include <QHelpEvent>
#include <QLayout>
#include <QMenu>
#include <QMenuBar>
#include <QStatusBar>
#include <QStatusTipEvent>
#include <QToolBar>
#include <QToolButton>
#include <QToolTip>

#include <algorithm>
#include <iterator>

namespace {

constexpr int ToolTipMaxLength = 63;

// The menu items whose text is the string of their own command id.
constexpr unsigned LanguageMenuItems[] = {
    ID_FILE_NEW, ID_FILE_OPEN, ID_FILE_SAVE_AS, ID_APP_EXIT, ID_LANGUAGE_GERMAN, ID_LANGUAGE_ENGLISH,
};

// The commands whose toolbar button shows its string as a tool tip; any other button shows none.
constexpr unsigned ToolTipCommands[] = {
    ID_FILE_NEW, ID_FILE_OPEN, ID_FILE_SAVE_AS, ID_DEVICE_UPLOAD, ID_DEVICE_DOWNLOAD, ID_DEVICE_ERASE, ID_DEVICE_INFO,
};

bool IsToolTipCommand(unsigned id)
{
    return std::ranges::find(ToolTipCommands, id) != std::end(ToolTipCommands);
}

unsigned CommandOf(const QAction* action)
{
    return action ? action->data().toUInt() : 0;
}

}  // namespace

CMainFrame::CMainFrame()
{
    OnCreate(new CQelView(this));
    MainView->OnInitialUpdate();
}

CMainFrame::CMainFrame(HidPlatform& platform)
{
    OnCreate(new CQelView(platform, this));
    MainView->OnInitialUpdate();
}

CMainFrame::~CMainFrame() = default;

void CMainFrame::OnCreate(CQelView* view)
{
    // A caption with the system menu, minimise and close; no maximise, and no sizing border
    // since the size is fixed.
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                   | Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint);
    setWindowIcon(LoadIconResource(IDR_MAINFRAME));
    MainView = view;
    setCentralWidget(MainView);
    CreateMenuBar();
    CreateToolBar();

    StatusBar = new QStatusBar(this);
    StatusBar->setSizeGripEnabled(false);
    setStatusBar(StatusBar);
    StatusBar->showMessage(BuiltInString(IDS_IDLE_MESSAGE));

    LanguageCode = LANGUAGE_GERMAN;
    SetLanguage(LanguageCode);
    OnUpdateFrameTitle();
    UpdateCommandUI(ToolBar->actions());
}

void CMainFrame::CreateMenuBar()
{
    const MenuResource* menu = FindMenuResource(IDR_MAINFRAME);
    for (const MenuPopupResource& popup : menu->popups) {
        QMenu* dropDown = menuBar()->addMenu(popup.title.toString());
        for (const MenuItemResource& item : popup.items) {
            if (item.commandId == 0)
                dropDown->addSeparator();
            else
                dropDown->addAction(AddCommand(item.commandId, item.text.toString()));
        }
        connect(dropDown, &QMenu::aboutToShow, this, [this, dropDown] { UpdateCommandUI(dropDown->actions()); });
    }
}

void CMainFrame::CreateToolBar()
{
    const ToolbarResource* toolbar = FindToolbarResource(IDR_TOOLBAR);

    ToolBar = new QToolBar(this);
    ToolBar->setObjectName(QStringLiteral("ToolBar"));
    ToolBar->setIconSize(QSize(toolbar->buttonWidth, toolbar->buttonHeight));
    ToolBar->setToolButtonStyle(Qt::ToolButtonIconOnly);
    ToolBar->setMovable(true);
    ToolBar->setFloatable(true);
    ToolBar->setAllowedAreas(Qt::AllToolBarAreas);
    for (std::size_t i = 0; i < toolbar->commands.size(); ++i) {
        const unsigned id = toolbar->commands[i];
        QAction* action = CommandAction(id);
        if (!action)
            action = AddCommand(id, QString());
        action->setIcon(QIcon(QPixmap::fromImage(ToolbarButtonImage(IDR_TOOLBAR, int(i)))));
        ToolBar->addAction(action);
        ToolBar->widgetForAction(action)->installEventFilter(this);
    }
    addToolBar(Qt::TopToolBarArea, ToolBar);
    ToolBar->installEventFilter(this);
    // The keyboard commands are on the toolbar only: it can be moved and floated, never hidden.
    ToolBar->toggleViewAction()->setEnabled(false);
}

QAction* CMainFrame::AddCommand(unsigned id, const QString& text)
{
    auto* action = new QAction(text, this);
    action->setData(id);
    // The prompt of a command is its built-in string, in every language.
    action->setStatusTip(BuiltInString(id));
    connect(action, &QAction::triggered, this, [this, id] { OnCommand(id); });
    Commands[id] = action;
    return action;
}

QAction* CMainFrame::CommandAction(unsigned id) const
{
    const auto found = Commands.find(id);
    return found == Commands.end() ? nullptr : found->second;
}

void CMainFrame::OnCommand(unsigned id)
{
    if (!MainView->OnCmdMsg(id)) {
        if (id == ID_APP_ABOUT)
            CQelApp::OnAppAbout();
        else if (id == ID_APP_EXIT)
            close();
    }
    UpdateCommandUI(ToolBar->actions());
}

void CMainFrame::UpdateCommandUI(const QList<QAction*>& actions)
{
    for (QAction* action : actions) {
        if (const unsigned id = CommandOf(action))
            MainView->OnUpdateCmdUI(id, action);
    }
}

void CMainFrame::OnUpdateFrameTitle()
{
    setWindowTitle(BuiltInString(IDS_APP_TITLE));
}

void CMainFrame::SetLanguage(QString code)
{
    LanguageCode = code;
    const QList<QAction*> titles = menuBar()->actions();
    for (int i = 0; i < titles.size(); ++i)
        titles[i]->setText(LoadLanguageString(IDS_FIRST_MENU_TITLE + unsigned(i), LanguageCode));
    for (unsigned id : LanguageMenuItems)
        Commands.at(id)->setText(LoadLanguageString(id, LanguageCode));
    Commands.at(ID_APP_ABOUT)->setText(QStringLiteral("Version ") + GetVersionString());
}

void CMainFrame::OnToolTipText(int toolId, QString& text) const
{
    const QList<QAction*> buttons = ToolBar->actions();
    const int index = toolId - 1;
    const unsigned id = index >= 0 && index < buttons.size() ? CommandOf(buttons[index]) : 0;
    const std::optional<QString> tip = LoadBundleString(id, LanguageCode);
    if (!tip)
        return;
    text = IsToolTipCommand(id) ? tip->left(ToolTipMaxLength) : QString();
}

QString CMainFrame::GetVersionString()
{
    return FormatFileVersion(ResourceFileVersion());
}

void CMainFrame::FitToForm()
{
    setMinimumSize(0, 0);
    setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    layout()->invalidate();  // its size hint may still count the toolbar where it was
    setFixedSize(sizeHint());
}

void CMainFrame::ShowPrompt(const QString& tip)
{
    // The one message pane: the prompt of what is highlighted, else the idle text.
    StatusBar->showMessage(tip.isEmpty() ? BuiltInString(IDS_IDLE_MESSAGE) : tip);
}

QMenu* CMainFrame::createPopupMenu()
{
    // The frame has no context menu: a right click on its bars opens nothing.
    return nullptr;
}

bool CMainFrame::event(QEvent* event)
{
    if (event->type() == QEvent::StatusTip) {
        ShowPrompt(static_cast<QStatusTipEvent*>(event)->tip());
        return true;
    }
    // Docked at another side or floated, the toolbar takes another share of the window: once the
    // layout has settled, the window fits the form and the bars again.
    const bool handled = QMainWindow::event(event);
    if (event->type() == QEvent::LayoutRequest && MainView && size() != sizeHint())
        QMetaObject::invokeMethod(this, &CMainFrame::FitToForm, Qt::QueuedConnection);
    return handled;
}

bool CMainFrame::eventFilter(QObject* watched, QEvent* event)
{
    // A toolbar that leaves its dock or comes back changes the window's layout without always
    // asking the window for a new one.
    if (watched == ToolBar && (event->type() == QEvent::ParentChange || event->type() == QEvent::Show
                               || event->type() == QEvent::Hide))
        QMetaObject::invokeMethod(this, &CMainFrame::FitToForm, Qt::QueuedConnection);
    // Floating, the toolbar is a window of its own: the prompts of its buttons go no further up
    // than the toolbar, and the window manager may ask it alone to close. It closes only with the
    // frame.
    if (watched == ToolBar && event->type() == QEvent::StatusTip) {
        ShowPrompt(static_cast<QStatusTipEvent*>(event)->tip());
        return true;
    }
    if (watched == ToolBar && event->type() == QEvent::Close && isVisible()) {
        event->ignore();
        return true;
    }
    if (event->type() == QEvent::ToolTip) {
        if (auto* button = qobject_cast<QToolButton*>(watched)) {
            const int toolId = int(ToolBar->actions().indexOf(button->defaultAction())) + 1;
            QString text;
            OnToolTipText(toolId, text);
            if (text.isEmpty())
                QToolTip::hideText();
            else
                QToolTip::showText(static_cast<QHelpEvent*>(event)->globalPos(), text, button);
            return true;
        }
    }
    return QMainWindow::eventFilter(watched, event);
}

CMainFrame* MainFrameOf(const QWidget* widget)
{
    return qobject_cast<CMainFrame*>(NearestMainWindow(widget));
}

QString FormatFileVersion(const FileVersion& version)
{
    return QString::asprintf("%X.%X.%X.%X", version[0], version[1], version[2], version[3]);
}
