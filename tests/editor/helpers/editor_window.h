#pragma once
// The whole editor window (frame, view, pages) on an in-process keyboard stand-in, shown and
// active, with the user's ways into it: menu items, tabs, toolbar buttons.

#include "tests/support/fake_hid_platform.h"
#include "tests/support/keyboard_model.h"
#include "window/main_frame.h"
#include "window/qel_view.h"
#include "window/tab_views.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QTabBar>
#include <QTest>
#include <QToolBar>

#include <gtest/gtest.h>

struct EditorWindow {
    KeyboardModel Model;
    FakeHidPlatform Platform;
    CMainFrame Frame{Platform};

    EditorWindow()
    {
        Platform.AddKeyboard(Model, "/dev/hidraw");
        Frame.show();
        Frame.activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(&Frame));
    }

    CQelView& View() { return *Frame.View(); }
    CTabViews& Tabs() { return *Frame.View()->Tabs; }
};

// The drop-down menu of the menu bar that holds command id; nullptr when none does.
inline QMenu* MenuOf(CMainFrame& frame, unsigned id)
{
    for (QAction* title : frame.menuBar()->actions()) {
        if (title->menu() && title->menu()->actions().contains(frame.CommandAction(id)))
            return title->menu();
    }
    return nullptr;
}

// Opens the drop-down menu that holds command id with a click on its title.
inline QMenu* OpenMenuOf(CMainFrame& frame, unsigned id)
{
    QMenu* menu = MenuOf(frame, id);
    EXPECT_NE(menu, nullptr) << "no menu holds command " << id;
    if (!menu)
        return nullptr;
    QMenuBar* bar = frame.menuBar();
    QTest::mouseClick(bar, Qt::LeftButton, {}, bar->actionGeometry(menu->menuAction()).center());
    EXPECT_TRUE(QTest::qWaitFor([menu] { return menu->isVisible(); })) << "menu did not open";
    return menu;
}

// Chooses the menu item of command id as the user does: a click on the menu's title, then one on
// the item.
inline void ChooseMenuItem(CMainFrame& frame, unsigned id)
{
    if (QMenu* menu = OpenMenuOf(frame, id))
        QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(frame.CommandAction(id)).center());
}

// A mouse button press and release on tab index of the row.
inline void ClickTab(CTabViews& tabs, int index, Qt::MouseButton button = Qt::LeftButton)
{
    QTabBar* row = tabs.TabRow();
    QTest::mouseClick(row, button, {}, row->tabRect(index).center());
}

inline QWidget* ToolButtonOf(CMainFrame& frame, unsigned id)
{
    return frame.ToolBar->widgetForAction(frame.CommandAction(id));
}
