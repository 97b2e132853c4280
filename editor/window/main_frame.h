#pragma once
// The editor's one top-level window: the menu bar of menu IDR_MAINFRAME, toolbar IDR_TOOLBAR, a
// status bar with one message pane, and the main view. It is fixed at the size that shows the
// whole form with its bars, and fits itself again when the toolbar is docked at another side or
// floated.

#include "language/language_holder.h"
#include "resources/version_resource.h"

#include <QMainWindow>
#include <QString>

#include <map>

class CQelView;
class HidPlatform;
class QAction;
class QMenu;
class QStatusBar;
class QToolBar;

class CMainFrame : public QMainWindow, public LanguageHolder {
    Q_OBJECT

public:
    CMainFrame();                                // the view's device object on the system's HID interfaces
    explicit CMainFrame(HidPlatform& platform);  // ... on another platform (the tests' keyboard stand-ins)
    ~CMainFrame() override;

    QString LanguageCode;  // the frame's copy of the language; "de-DE" from creation on
    QToolBar* ToolBar = nullptr;
    QStatusBar* StatusBar = nullptr;

    // Stores the code and retitles the menus in it.
    void SetLanguage(QString code);
    // The tool tip of toolbar button toolId (1 for the first) from the bundle of LanguageCode, at
    // most 63 characters, into text: empty when the bundle lacks the string or the id names no
    // button; text is left as it is when the bundle cannot be loaded.
    void OnToolTipText(int toolId, QString& text) const;
    QString HeldLanguageCode() const override { return LanguageCode; }
    // The program's file version, "%X.%X.%X.%X".
    static QString GetVersionString();

    // Makes the window just large enough for the form and the bars where they are now.
    void FitToForm();

    CQelView* View() const { return MainView; }
    // The action of command id, shared by its menu item and its toolbar button; nullptr for none.
    QAction* CommandAction(unsigned id) const;

protected:
    QMenu* createPopupMenu() override;
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void OnCreate(CQelView* view);
    void CreateMenuBar();
    void CreateToolBar();
    QAction* AddCommand(unsigned id, const QString& text);
    void OnCommand(unsigned id);
    void OnUpdateFrameTitle();
    void UpdateCommandUI(const QList<QAction*>& actions);
    // The status bar's prompt of a command, or the idle text for an empty tip.
    void ShowPrompt(const QString& tip);

    CQelView* MainView = nullptr;
    std::map<unsigned, QAction*> Commands;
};

// The main frame above widget: its nearest main window, when that is the main frame; else nullptr.
CMainFrame* MainFrameOf(const QWidget* widget);

// A file version as "%X.%X.%X.%X": each part in upper-case hexadecimal without leading zeros.
QString FormatFileVersion(const FileVersion& version);
