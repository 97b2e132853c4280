// The main frame: its menus in both languages, the status bar's prompts, the toolbar and its tool
// tips, the version, the title and the window's fixed size.

#include "helpers/editor_window.h"
#include "resources/resource_ids.h"

#include <QApplication>
#include <QHelpEvent>
#include <QMenu>
#include <QMenuBar>
#include <QStatusBar>
#include <QToolButton>
#include <QToolTip>
#include <QWindow>

#include <gtest/gtest.h>

#include <functional>

namespace {

const QString Title = QStringLiteral("Varnolt - K4M Editor");
const QString ProjectVersion = FormatFileVersion(FileVersion{K4M_VERSION_PARTS});
const QString HelpItem = QStringLiteral("Version ") + ProjectVersion;

// The menu bar as the user reads it: each title, then its items ("-" a separator).
QStringList MenuTexts(CMainFrame& frame)
{
    QStringList texts;
    for (QAction* title : frame.menuBar()->actions()) {
        texts << title->text() + u':';
        for (QAction* item : title->menu()->actions())
            texts << (item->isSeparator() ? QStringLiteral("-") : item->text());
    }
    return texts;
}

// A point on the toolbar's handle, which leads its row or column of buttons.
QPoint HandleOf(const QToolBar& toolbar)
{
    return toolbar.orientation() == Qt::Horizontal ? QPoint(4, toolbar.height() / 2) : QPoint(toolbar.width() / 2, 4);
}

// Drags the toolbar by its handle to the point at (in the frame), as the user moves it. Once it
// floats, the toolbar moves with the pointer.
void DragToolBar(CMainFrame& frame, QPoint at)
{
    QToolBar* toolbar = frame.ToolBar;
    const QPoint handle = HandleOf(*toolbar);
    const QPoint from = toolbar->mapToGlobal(handle);
    const QPoint to = frame.mapToGlobal(at);
    QTest::mousePress(toolbar, Qt::LeftButton, {}, handle);
    for (int step = 1; step <= 30; ++step)
        QTest::mouseMove(toolbar, toolbar->mapFromGlobal(from + (to - from) * step / 30));
    QTest::mouseRelease(toolbar, Qt::LeftButton, {}, toolbar->mapFromGlobal(to));
}

// Drags the docked toolbar away by its handle to the right of the window, as the user floats it.
void FloatToolBar(CMainFrame& frame)
{
    DragToolBar(frame, QPoint(frame.width() + 40, 100));
}

struct LanguageCase {
    const char* Name;
    unsigned Command;  // chosen from the menu before the check; 0: right after start
    QStringList Menu;
};

TEST(MainFrame, MenuTextsAfterStartAndEachLanguageSwitch)
{
    const QStringList german = {"Datei:", "Neu", "Öffnen", "Speichern", "-", "Beenden",
                                "Sprache:", "Deutsch", "Englisch", "Hilfe:", HelpItem};
    const QStringList english = {"File:", "New", "Open", "Save", "-", "Exit",
                                 "Language:", "German", "English", "Help:", HelpItem};
    const LanguageCase cases[] = {
        {"start", 0, german},
        {"English", ID_LANGUAGE_ENGLISH, english},
        {"English again", ID_LANGUAGE_ENGLISH, english},
        {"German", ID_LANGUAGE_GERMAN, german},
    };
    EditorWindow window;
    for (const LanguageCase& c : cases) {
        SCOPED_TRACE(c.Name);
        if (c.Command)
            ChooseMenuItem(window.Frame, c.Command);
        EXPECT_EQ(MenuTexts(window.Frame), c.Menu);
        EXPECT_EQ(window.Frame.windowTitle(), Title);
        const QString code = c.Command == ID_LANGUAGE_ENGLISH ? "en-EN" : "de-DE";
        EXPECT_EQ(window.Frame.LanguageCode, code);
        EXPECT_EQ(window.View().LanguageCode, code);
    }
}

TEST(MainFrame, MissingStringsShowAsQuestionMarksButTheHelpItemStays)
{
    EditorWindow window;
    window.Frame.SetLanguage("xx-XX");  // a bundle that holds none of the menu's strings
    const QStringList expected = {"???:", "???", "???", "???", "-", "???", "???:", "???", "???", "???:", HelpItem};
    EXPECT_EQ(MenuTexts(window.Frame), expected);
    EXPECT_EQ(window.Frame.LanguageCode, "xx-XX");
}

// No command has a shortcut key, and the hints of the menu resource are gone.
TEST(MainFrame, NoKeyRunsACommand)
{
    EditorWindow window;
    for (QAction* action : window.Frame.findChildren<QAction*>())
        EXPECT_TRUE(action->shortcuts().isEmpty()) << action->text().toStdString();
    for (const QString& text : MenuTexts(window.Frame)) {
        EXPECT_FALSE(text.contains(u'&')) << text.toStdString();
        EXPECT_FALSE(text.contains(u'\t')) << text.toStdString();
    }
    // Ctrl+N would ask for a new project, Ctrl+O open a file dialog: nothing opens.
    for (Qt::Key key : {Qt::Key_N, Qt::Key_O}) {
        QTest::keyClick(&window.Frame, key, Qt::ControlModifier);
        QTest::keyClick(QApplication::focusWidget(), key, Qt::ControlModifier);
        QApplication::processEvents();
        EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    }
}

TEST(MainFrame, VersionIsTheFileVersionInUpperCaseHexadecimal)
{
    EXPECT_EQ(CMainFrame::GetVersionString(), ProjectVersion);
    struct Case {
        FileVersion Version;
        const char* Text;
    };
    const Case cases[] = {
        {{1, 0, 0, 0}, "1.0.0.0"},
        {{10, 255, 0, 1}, "A.FF.0.1"},
        {{0xFFFF, 0x1000, 16, 9}, "FFFF.1000.10.9"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FormatFileVersion(c.Version), c.Text);
}

TEST(MainFrame, ToolbarHoldsTheSevenCommandsAtTheTop)
{
    EditorWindow window;
    QToolBar* toolbar = window.Frame.ToolBar;
    const std::vector<unsigned> expected = {32772, 32773, 32774, 32775, 32776, 32777, 32778};
    std::vector<unsigned> commands;
    for (QAction* action : toolbar->actions()) {
        commands.push_back(action->data().toUInt());
        EXPECT_FALSE(action->icon().isNull());
        EXPECT_TRUE(action->isEnabled());
    }
    EXPECT_EQ(commands, expected);
    EXPECT_EQ(toolbar->iconSize(), QSize(24, 24));
    EXPECT_EQ(window.Frame.toolBarArea(toolbar), Qt::TopToolBarArea);
    EXPECT_TRUE(toolbar->isMovable());
    EXPECT_TRUE(toolbar->isFloatable());
    EXPECT_EQ(toolbar->allowedAreas(), Qt::AllToolBarAreas);
    // The keyboard commands are on the toolbar only; the file commands in the menu too.
    for (unsigned id : {32775u, 32776u, 32777u, 32778u})
        EXPECT_EQ(MenuOf(window.Frame, id), nullptr) << id;
    for (unsigned id : {32772u, 32773u, 32774u})
        EXPECT_NE(MenuOf(window.Frame, id), nullptr) << id;
}

struct RightClickCase {
    const char* Name;
    bool Floating;  // the toolbar floated first
    std::function<QWidget*(CMainFrame&)> Bar;
    std::function<QPoint(QWidget&)> At;  // on the bar
};

// The frame has no context menu: a right click on either bar opens nothing, and the toolbar, the
// only way to the keyboard commands, stays.
TEST(MainFrame, RightClickOnTheBarsOpensNothingAndTheToolbarStays)
{
    const auto menuBar = [](CMainFrame& frame) -> QWidget* { return frame.menuBar(); };
    const auto toolBar = [](CMainFrame& frame) -> QWidget* { return frame.ToolBar; };
    const auto uploadButton = [](QWidget& bar) {
        auto& toolbar = static_cast<QToolBar&>(bar);
        return toolbar.widgetForAction(toolbar.actions()[3])->geometry().center();
    };
    const auto besideTheTitles = [](QWidget& bar) { return QPoint(bar.width() - 5, bar.height() / 2); };
    const RightClickCase cases[] = {
        {"menu title", false, menuBar,
         [](QWidget& bar) {
             auto& menus = static_cast<QMenuBar&>(bar);
             return menus.actionGeometry(menus.actions()[0]).center();
         }},
        {"menu bar beside the titles", false, menuBar, besideTheTitles},
        {"toolbar button", false, toolBar, uploadButton},
        {"toolbar handle", false, toolBar, [](QWidget& bar) { return HandleOf(static_cast<QToolBar&>(bar)); }},
        // A right click on the floating toolbar stays in its own window and never reaches the
        // frame's menu; the frame's bar still does, and that menu would list the floating toolbar,
        // which once hidden has no handle left to dock it back by.
        {"menu bar while the toolbar floats", true, menuBar, besideTheTitles},
    };
    for (const RightClickCase& c : cases) {
        SCOPED_TRACE(c.Name);
        EditorWindow window;
        if (c.Floating) {
            FloatToolBar(window.Frame);
            ASSERT_TRUE(window.Frame.ToolBar->isFloating());
        }
        QWidget* bar = c.Bar(window.Frame);
        // Through the bar's window, as the window system delivers it: only then does a right
        // button press also ask for a context menu.
        QTest::mouseClick(bar->window()->windowHandle(), Qt::RightButton, {}, bar->mapTo(bar->window(), c.At(*bar)));
        QApplication::processEvents();
        QWidget* popup = QApplication::activePopupWidget();
        EXPECT_EQ(popup, nullptr) << "a " << popup->metaObject()->className() << " opened";
        if (auto* menu = qobject_cast<QMenu*>(popup)) {
            // What the user would do next: take its one item.
            QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(menu->actions().value(0)).center());
            if (QWidget* still = QApplication::activePopupWidget())
                still->close();
        }
        EXPECT_TRUE(window.Frame.ToolBar->isVisible());
        EXPECT_EQ(window.Frame.ToolBar->isFloating(), c.Floating);
    }
}

// Nor can Qt's other ways hide the toolbar: its view action, or a window manager's close request
// to it while it floats.
TEST(MainFrame, ToolbarCannotBeHidden)
{
    EditorWindow window;
    QToolBar* toolbar = window.Frame.ToolBar;
    toolbar->toggleViewAction()->trigger();
    EXPECT_TRUE(toolbar->isVisible());

    FloatToolBar(window.Frame);
    ASSERT_TRUE(toolbar->isFloating());
    toolbar->toggleViewAction()->trigger();
    EXPECT_TRUE(toolbar->isVisible());
    toolbar->windowHandle()->close();
    QApplication::processEvents();
    EXPECT_TRUE(toolbar->isVisible());
}

TEST(MainFrame, EveryCommandStaysEnabled)
{
    EditorWindow window;
    OpenMenuOf(window.Frame, ID_FILE_NEW)->close();
    for (unsigned id = ID_FILE_NEW; id <= ID_DEVICE_INFO; ++id)
        EXPECT_TRUE(window.Frame.CommandAction(id)->isEnabled()) << id;
}

// The status bar shows the built-in string of what the mouse is on, in every language, and
// "Bereit" when it is on nothing; for the toolbar's buttons docked and floating alike.
TEST(MainFrame, StatusBarShowsTheBuiltInPromptOfWhatIsHighlighted)
{
    struct Prompt {
        unsigned Command;
        const char* Text;
    };
    const Prompt toolbar[] = {
        {32772, "Neu"}, {32773, "Öffnen"}, {32774, "Speichern"}, {32775, "Einstellungen Hochladen"},
        {32776, "Einstellungen Herunterladen"}, {32777, "Gerät Leeren"}, {32778, "Geräteinformationen"},
    };
    const Prompt menu[] = {{32772, "Neu"}, {57665, "Beenden"}, {32781, "Englisch"}, {57664, "Über"}};

    EditorWindow window;
    QStatusBar* status = window.Frame.StatusBar;
    EXPECT_EQ(status->currentMessage(), "Bereit");
    for (const bool floating : {false, true}) {
        if (floating) {
            FloatToolBar(window.Frame);
            ASSERT_TRUE(window.Frame.ToolBar->isFloating());
        }
        for (unsigned language : {ID_LANGUAGE_GERMAN, ID_LANGUAGE_ENGLISH}) {
            SCOPED_TRACE(std::string(floating ? "floating " : "docked ") + std::to_string(language));
            ChooseMenuItem(window.Frame, language);
            QToolBar* bar = window.Frame.ToolBar;
            QTest::mouseMove(bar, HandleOf(*bar));  // the pointer comes to the buttons over the toolbar
            for (const Prompt& p : toolbar) {
                QTest::mouseMove(ToolButtonOf(window.Frame, p.Command));
                EXPECT_EQ(status->currentMessage(), QString::fromUtf8(p.Text)) << p.Command;
                // Off the button onto the toolbar's handle, in the toolbar's own window when it floats.
                QTest::mouseMove(bar, HandleOf(*bar));
                EXPECT_EQ(status->currentMessage(), "Bereit") << p.Command;
            }
            // From a button straight to the form.
            QTest::mouseMove(ToolButtonOf(window.Frame, ID_DEVICE_INFO));
            QTest::mouseMove(window.View().Tabs);
            EXPECT_EQ(status->currentMessage(), "Bereit");
            for (const Prompt& p : menu) {
                QMenu* dropDown = OpenMenuOf(window.Frame, p.Command);
                QTest::mouseMove(dropDown, dropDown->actionGeometry(window.Frame.CommandAction(p.Command)).center());
                EXPECT_EQ(status->currentMessage(), QString::fromUtf8(p.Text)) << p.Command;
                dropDown->close();
            }
        }
    }
}

struct ToolTipCase {
    const char* Language;
    int ToolId;
    const char* Expected;  // the text after the call, which starts as "before"
};

TEST(MainFrame, ToolTipsComeOnlyFromTheBundleOfTheFramesLanguage)
{
    const QString longTip(63, u'x');  // the bundle's string has 70 characters
    const ToolTipCase cases[] = {
        {"en-EN", 4, "Write settings to keyboard"},
        {"en-EN", 1, "New"},
        {"en-EN", 7, "Device information"},
        {"en-EN", 0, ""},      // names no button: no text, though the bundle is there
        {"en-EN", 8, ""},
        {"xx-XX", 4, "63 x"},  // cut to 63 characters
        {"xx-XX", 1, ""},      // the bundle lacks the string
        {"de-DE", 4, "before"},      // no bundle: the tool tip keeps its text
        {"broken-XX", 4, "before"},  // a file that is no bundle
    };
    EditorWindow window;
    for (const ToolTipCase& c : cases) {
        SCOPED_TRACE(std::string(c.Language) + " " + std::to_string(c.ToolId));
        window.Frame.LanguageCode = c.Language;
        QString text = "before";
        window.Frame.OnToolTipText(c.ToolId, text);
        EXPECT_EQ(text, std::string(c.Expected) == "63 x" ? longTip : QString::fromUtf8(c.Expected));
    }
}

// What the user sees when the mouse rests on a button: the bundle's tip in English, none in
// German, on a button whose command is in the menu too (whose action Qt would give its own tip)
// as on one of the toolbar only.
TEST(MainFrame, ToolTipShowsOnAToolbarButton)
{
    struct Case {
        unsigned Language;
        unsigned Command;
        const char* Tip;  // empty: no tool tip shows
    };
    const Case cases[] = {
        {ID_LANGUAGE_ENGLISH, ID_FILE_NEW, "New"},
        {ID_LANGUAGE_ENGLISH, ID_DEVICE_UPLOAD, "Write settings to keyboard"},
        {ID_LANGUAGE_GERMAN, ID_FILE_NEW, ""},
        {ID_LANGUAGE_GERMAN, ID_DEVICE_UPLOAD, ""},
    };
    EditorWindow window;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.Language) + " " + std::to_string(c.Command));
        ChooseMenuItem(window.Frame, c.Language);
        QToolTip::hideText();
        ASSERT_TRUE(QTest::qWaitFor([] { return !QToolTip::isVisible(); }));
        // The event that Qt sends once the mouse has rested on the button.
        QWidget* button = ToolButtonOf(window.Frame, c.Command);
        const QPoint at = button->rect().center();
        QHelpEvent help(QEvent::ToolTip, at, button->mapToGlobal(at));
        QApplication::sendEvent(button, &help);
        if (*c.Tip) {
            EXPECT_TRUE(QTest::qWaitFor([] { return QToolTip::isVisible(); }));
            EXPECT_EQ(QToolTip::text(), c.Tip);
        } else {
            EXPECT_FALSE(QToolTip::isVisible()) << QToolTip::text().toStdString();
        }
    }
}

// Checks that the window is fixed at the size that shows the whole form beside the bars, once it
// has settled; that size.
QSize ExpectWholeForm(EditorWindow& window, const char* where)
{
    SCOPED_TRACE(where);
    const QSize form(444, 585);  // template 101: 296 x 360 dialog units
    CMainFrame& frame = window.Frame;
    // The window fits itself once the layout has settled.
    EXPECT_TRUE(QTest::qWaitFor([&] { return frame.size() == frame.sizeHint(); }, 2000));
    EXPECT_EQ(frame.minimumSize(), frame.maximumSize());
    EXPECT_EQ(frame.size(), frame.minimumSize());
    CQelView& view = window.View();
    EXPECT_EQ(view.size(), form);
    EXPECT_TRUE(frame.rect().contains(view.geometry()));
    const QRect bars[] = {frame.menuBar()->geometry(), frame.StatusBar->geometry(),
                          frame.ToolBar->isWindow() ? QRect() : frame.ToolBar->geometry()};
    for (const QRect& bar : bars)
        EXPECT_FALSE(bar.intersects(view.geometry()));
    return frame.size();
}

// The window is fixed at the size that shows the whole form with its bars, wherever the toolbar is.
TEST(MainFrame, WindowIsFixedAtTheSizeThatShowsTheWholeForm)
{
    EditorWindow window;
    CMainFrame& frame = window.Frame;
    const Qt::WindowFlags flags = frame.windowFlags();
    EXPECT_FALSE(flags & Qt::WindowMaximizeButtonHint);
    EXPECT_TRUE(flags & Qt::WindowMinimizeButtonHint);
    EXPECT_TRUE(flags & Qt::WindowCloseButtonHint);

    const auto expectWholeForm = [&](const char* where) { return ExpectWholeForm(window, where); };

    const QSize top = expectWholeForm("top");
    frame.addToolBar(Qt::LeftToolBarArea, frame.ToolBar);
    const QSize left = expectWholeForm("left");
    EXPECT_GT(left.width(), top.width());
    EXPECT_LT(left.height(), top.height());
    frame.addToolBar(Qt::BottomToolBarArea, frame.ToolBar);
    EXPECT_EQ(expectWholeForm("bottom"), top);
    frame.addToolBar(Qt::RightToolBarArea, frame.ToolBar);
    EXPECT_EQ(expectWholeForm("right"), left);
    frame.addToolBar(Qt::TopToolBarArea, frame.ToolBar);
    EXPECT_EQ(expectWholeForm("top again"), top);

    // Dragged away by its handle, the toolbar floats and the window gives up its row.
    QToolBar* toolbar = frame.ToolBar;
    FloatToolBar(frame);
    ASSERT_TRUE(toolbar->isFloating());
    const QSize floating = expectWholeForm("floating");
    EXPECT_EQ(floating.width(), top.width());
    EXPECT_LT(floating.height(), top.height());
    frame.addToolBar(Qt::TopToolBarArea, toolbar);
    expectWholeForm("docked again");
}

struct DockCase {
    const char* Name;
    Qt::ToolBarArea Area;
    std::function<QPoint(CMainFrame&)> At;  // where the handle is dragged to, in the frame
};

// Dragged back by its handle to an edge of the window, a floating toolbar docks there, and the
// window fits the whole form again.
TEST(MainFrame, AFloatingToolbarDraggedToAnEdgeDocksThere)
{
    const DockCase cases[] = {
        {"under the menu bar", Qt::TopToolBarArea,
         [](CMainFrame& frame) { return QPoint(frame.width() / 2, frame.menuBar()->geometry().bottom() + 8); }},
        {"at the left edge", Qt::LeftToolBarArea, [](CMainFrame& frame) { return QPoint(8, frame.height() / 2); }},
        {"above the status bar", Qt::BottomToolBarArea,
         [](CMainFrame& frame) { return QPoint(frame.width() / 2, frame.StatusBar->geometry().top() - 8); }},
        {"at the right edge", Qt::RightToolBarArea,
         [](CMainFrame& frame) { return QPoint(frame.width() - 8, frame.height() / 2); }},
    };
    QSize docked[2];  // at the top, at the left
    for (const DockCase& c : cases) {
        SCOPED_TRACE(c.Name);
        EditorWindow window;
        CMainFrame& frame = window.Frame;
        FloatToolBar(frame);
        ASSERT_TRUE(frame.ToolBar->isFloating());
        ExpectWholeForm(window, "floating");
        DragToolBar(frame, c.At(frame));
        // It slides into its place.
        EXPECT_TRUE(QTest::qWaitFor([&] { return !frame.ToolBar->isFloating(); }, 5000));
        EXPECT_EQ(frame.toolBarArea(frame.ToolBar), c.Area);
        QSize& same = docked[c.Area == Qt::TopToolBarArea || c.Area == Qt::BottomToolBarArea ? 0 : 1];
        const QSize size = ExpectWholeForm(window, "docked");
        if (same.isValid()) {
            EXPECT_EQ(size, same);
        }
        same = size;
    }
}

}  // namespace
