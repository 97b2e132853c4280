// The main view: its tabs and pages after start, the tab rules, the language switch, New, and
// the pages wired to the device object.

#include "controls/dialog_builder.h"
#include "helpers/configuration_snapshot.h"
#include "helpers/editor_window.h"
#include "helpers/modal_helper.h"
#include "pages/form_view_custom.h"
#include "pages/form_view_layer_default.h"
#include "pages/form_view_layer_fn1.h"
#include "pages/form_view_layer_fn2.h"
#include "pages/form_view_macro.h"
#include "pages/form_view_mouse.h"
#include "resources/resource_ids.h"
#include "window/tab_views.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QTabBar>
#include <QWheelEvent>

#include <gtest/gtest.h>

namespace {

// The captions in tab order as the view shows them under de-DE; Default, FN1, FN2 and Macros read
// the same in both lists, so only the fourth and fifth tabs tell the languages apart.
const QStringList GermanTabs = {"Default", "FN1", "FN2", "Mausoptionen", "Verschiedenes", "Macros"};
const QStringList EnglishTabs = {"Default", "FN1", "FN2", "Mouse Options", "Miscellaneous", "Macros"};

// The captions are read off the tab bar rather than from the view, so a test checks the texts the
// user sees, with one entry for each tab the bar has.
QStringList TabCaptions(CTabViews& tabs)
{
    const QTabBar* row = tabs.TabRow();
    QStringList captions;
    for (int i = 0; i < row->count(); ++i)
        captions << row->tabText(i);
    return captions;
}

// The index of every page that is shown.
std::vector<int> ShownPages(CTabViews& tabs)
{
    std::vector<int> shown;
    // Each of the PageCount pages is judged by isVisible, so two pages shown at once, or none,
    // gives a vector other than a single index and fails ExpectShown.
    for (int i = 0; i < tabs.PageCount; ++i) {
        if (tabs.Pages[i]->isVisible())
            shown.push_back(i);
    }
    return shown;
}

// The page and the tab that the user sees: one page shown, its tab selected.
void ExpectShown(CTabViews& tabs, int page)
{
    // The shown widgets, the view's CurrentPage field and the selected tab are checked separately,
    // so a page shown while either of the others lags behind fails.
    EXPECT_EQ(ShownPages(tabs), std::vector<int>{page});
    EXPECT_EQ(tabs.CurrentPage, page);
    EXPECT_EQ(tabs.GetCurSel(), page);
}

TEST(MainView, AfterStartTheDefaultPageIsShownUnderGermanTabs)
{
    EditorWindow window;
    CQelView& view = window.View();
    CTabViews& tabs = window.Tabs();
    EXPECT_EQ(TabCaptions(tabs), GermanTabs);
    ExpectShown(tabs, 0);
    // The view starts in de-DE, which matches the German captions checked above.
    EXPECT_EQ(view.LanguageCode, "de-DE");
    EXPECT_EQ(view.SelectedTab, 0);

    // The pages in tab order, each wired to the view's device object on the given platform.
    const std::vector<QWidget*> pages = {view.DefaultPage, view.Fn1Page, view.Fn2Page,
                                         view.MousePage, view.CustomPage, view.MacroPage};
    // Pointers are compared, so each page must be the very object the view holds, in tab order.
    EXPECT_EQ(std::vector<QWidget*>(tabs.Pages.begin(), tabs.Pages.end()), pages);
    EXPECT_EQ(view.DefaultPage->Device, &view.Device);
    EXPECT_EQ(view.Fn1Page->Device, &view.Device);
    EXPECT_EQ(view.Fn2Page->Device, &view.Device);
    EXPECT_EQ(view.MousePage->Device, &view.Device);
    EXPECT_EQ(view.CustomPage->Device, &view.Device);
    EXPECT_EQ(view.MacroPage->Device, &view.Device);
    // Besides the device object, the default page also holds both FN pages.
    EXPECT_EQ(view.DefaultPage->Fn1Page, view.Fn1Page);
    EXPECT_EQ(view.DefaultPage->Fn2Page, view.Fn2Page);
    // Addresses are compared, so the device object must refer to the window's own platform object.
    EXPECT_EQ(&view.Device.Platform(), &window.Platform);
    // Every command flag starts on; all_of is also true on an empty CommandEnabled.
    EXPECT_TRUE(std::all_of(view.CommandEnabled.begin(), view.CommandEnabled.end(), [](bool on) { return on; }));
}

// Every page fills the pane below the tabs and shows all of its controls.
TEST(MainView, EveryPageShowsAllOfItsControlsInsideThePane)
{
    EditorWindow window;
    CTabViews& tabs = window.Tabs();
    const QRect tab0 = tabs.GetItemRect(0);
    for (int i = 0; i < tabs.PageCount; ++i) {
        QWidget* page = tabs.Pages[i];
        SCOPED_TRACE(page->metaObject()->className());
        // The page rectangle comes from the first tab: it starts one pixel below the tab row at
        // the tab's x and stops TAB_PANE_INSET short of the right and bottom edges. With tab0 at
        // (2, 2) sized 60x20 in a 400x300 control and an inset of 4, the page is at (2, 23) and is
        // 394x274.
        EXPECT_EQ(page->geometry(),
                  QRect(tab0.x(), tab0.y() + tab0.height() + 1, tabs.width() - tab0.x() - TAB_PANE_INSET,
                        tabs.height() - tab0.y() - tab0.height() - TAB_PANE_INSET));
        // Only direct children are checked, and top-level windows among them are skipped, as they
        // are not laid out inside the page.
        for (QWidget* control : page->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
            if (!control->isWindow()) {
                // A control's geometry is in the page's coordinates, so it is compared with
                // page->rect(); one pixel outside fails, named by ControlIdOf.
                EXPECT_TRUE(page->rect().contains(control->geometry())) << ControlIdOf(control);
            }
        }
    }
}

// One row of the tab table: the page chosen first, the action under test, the page expected after
// it, and where the focus must end.
struct TabCase {
    const char* Name;
    int ShownBefore;  // chosen with a left click first
    std::function<void(CTabViews&)> Act;
    int ShownAfter;
    enum { Stays, OnThePage } Focus;  // where the keyboard focus is after
};

TEST(MainView, OnlyALeftClickOnAnotherTabChangesThePage)
{
    // click(tab, button) builds an Act that clicks the tab with that button; the left button is
    // the default.
    const auto click = [](int tab, Qt::MouseButton button = Qt::LeftButton) {
        return [tab, button](CTabViews& tabs) { ClickTab(tabs, tab, button); };
    };
    const TabCase cases[] = {
        {"click on another tab", 0, click(3), 3, TabCase::OnThePage},
        {"click on the shown tab", 2, click(2), 2, TabCase::Stays},
        {"click on the last tab", 0, click(5), 5, TabCase::OnThePage},
        {"click beside the last tab", 1,
         [](CTabViews& tabs) {
             QTabBar* row = tabs.TabRow();
             // Ten pixels right of the last tab, at its vertical centre, lies a point on the tab
             // row but on no tab.
             const QRect last = row->tabRect(5);
             QTest::mouseClick(row, Qt::LeftButton, {}, QPoint(last.right() + 10, last.center().y()));
         },
         1, TabCase::Stays},
        {"click in the pane", 1,
         [](CTabViews& tabs) { QTest::mouseClick(&tabs, Qt::LeftButton, {}, QPoint(1, tabs.height() - 2)); }, 1,
         TabCase::Stays},
        {"right click on another tab", 0, click(4, Qt::RightButton), 0, TabCase::Stays},
        {"middle click on another tab", 0, click(4, Qt::MiddleButton), 0, TabCase::Stays},
        {"wheel over the tabs", 2,
         [](CTabViews& tabs) {
             QTabBar* row = tabs.TabRow();
             const QPointF at = row->tabRect(2).center();
             // Three wheel notches of 120, alternating in direction, go straight to the tab row
             // over the shown tab; page 2 must still be shown after all of them.
             for (int delta : {-120, 120, -120}) {
                 QWheelEvent wheel(at, row->mapToGlobal(at), {}, {0, delta}, Qt::NoButton, {}, Qt::NoScrollPhase, false);
                 QApplication::sendEvent(row, &wheel);
             }
         },
         2, TabCase::Stays},
        {"keys on the page", 1,
         [](CTabViews&) {
             // Ctrl+Tab, Right, Ctrl+PageDown, Escape, Return and Enter each go to whichever
             // widget has the focus at that moment; afterwards page 1 is still shown and the focus
             // is on one of its controls.
             for (auto [key, modifiers] : std::vector<std::pair<Qt::Key, Qt::KeyboardModifiers>>{
                      {Qt::Key_Tab, Qt::ControlModifier}, {Qt::Key_Right, {}}, {Qt::Key_PageDown, Qt::ControlModifier},
                      {Qt::Key_Escape, {}}, {Qt::Key_Return, {}}, {Qt::Key_Enter, {}}})
                 QTest::keyClick(QApplication::focusWidget(), key, modifiers);
         },
         1, TabCase::OnThePage},
    };
    // Each case gets a new window, so the state one case leaves cannot reach the next.
    for (const TabCase& c : cases) {
        SCOPED_TRACE(c.Name);
        EditorWindow window;
        CTabViews& tabs = window.Tabs();
        ClickTab(tabs, c.ShownBefore);
        // The setup is confirmed before the act, so a failure after the act belongs to the act.
        ExpectShown(tabs, c.ShownBefore);
        // The focus on a control of the page, where a click on the page's own tab must leave it.
        if (auto* control = tabs.Pages[c.ShownBefore]->findChild<QPushButton*>())
            control->setFocus();
        // Kept to compare with in the Stays cases.
        QWidget* focusBefore = QApplication::focusWidget();
        c.Act(tabs);
        ExpectShown(tabs, c.ShownAfter);
        QWidget* focus = QApplication::focusWidget();
        QWidget* page = tabs.Pages[c.ShownAfter];
        if (c.Focus == TabCase::Stays)
            EXPECT_EQ(focus, focusBefore);
        else  // on a control of the new page, as a dialog that takes the focus hands it on
            EXPECT_TRUE(page->isAncestorOf(focus) && focus->focusPolicy() & Qt::TabFocus);
        // No case may leave the focus on the tab row itself, including the clicks that change the
        // page.
        EXPECT_NE(focus, tabs.TabRow());
    }
}

TEST(MainView, LanguageSwitchKeepsTheShownTab)
{
    EditorWindow window;
    CTabViews& tabs = window.Tabs();
    // Tab 4's caption differs between the languages, so the relabelled tab can be seen to stay
    // selected.
    ClickTab(tabs, 4);
    ChooseMenuItem(window.Frame, ID_LANGUAGE_ENGLISH);
    EXPECT_EQ(TabCaptions(tabs), EnglishTabs);
    ExpectShown(tabs, 4);
    EXPECT_EQ(window.View().SelectedTab, 4);
    // The view and the frame both take the new code.
    EXPECT_EQ(window.View().LanguageCode, "en-EN");
    EXPECT_EQ(window.Frame.LanguageCode, "en-EN");

    // Tab 1's caption is the same in both languages, and the switch goes back to German, so the
    // shown tab is kept in either direction.
    ClickTab(tabs, 1);
    ChooseMenuItem(window.Frame, ID_LANGUAGE_GERMAN);
    EXPECT_EQ(TabCaptions(tabs), GermanTabs);
    ExpectShown(tabs, 1);
}

// A language command relabels the three pages that carry texts in the language just chosen,
// which they read from the frame.
TEST(MainView, LanguageCommandsRelabelThePages)
{
    struct Case {
        unsigned Command;
        QString Mouse;   // control 1056
        QString Custom;  // control 1029
        QString Macro;   // control 1071
    };
    const Case cases[] = {
        {ID_LANGUAGE_ENGLISH, "Function", "Defaults", "Mode"},
        {ID_LANGUAGE_GERMAN, "Funktion", "Standardwerte", "Modus"},
    };
    // The text is read through the Qt property system, so this works for any control type that has
    // a text property.
    const auto text = [](QWidget* page, int id) { return FindControl(page, id)->property("text").toString(); };
    EditorWindow window;
    CQelView& view = window.View();
    // English comes first and German second, so the second row shows that the pages go back, not
    // only that they left their start texts.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Command);
        ChooseMenuItem(window.Frame, c.Command);
        EXPECT_EQ(text(view.MousePage, 1056), c.Mouse);
        EXPECT_EQ(text(view.CustomPage, 1029), c.Custom);
        EXPECT_EQ(text(view.MacroPage, 1071), c.Macro);
    }
}

TEST(MainView, TabCaptionsFollowTheBundleStringByString)
{
    EditorWindow window;
    window.View().SetLanguage("xx-XX");  // 101 empty, 102 with a tab, 103 and 105 missing
    EXPECT_EQ(TabCaptions(window.Tabs()), QStringList({"???", "xx FN2\ttab", "???", "xx Maus", "???", "???"}));
}

TEST(MainView, NewAnsweredWithOkEmptiesEveryPageAndTheDeviceObject)
{
    EditorWindow window;
    // The state at start, which every page control must return to after New.
    const Snapshot started(window);
    // The configuration is made to differ from the start, so a New that did nothing would fail.
    ChangeConfiguration(window);
    {
        // The handler runs while the box is modal, checks its texts, icon and buttons, then
        // presses OK.
        ModalAnswer<QMessageBox> modal([](QMessageBox& box) {
            EXPECT_EQ(box.text(), "Möchten Sie ein neues Projekt erstellen?");
            EXPECT_EQ(box.windowTitle(), "Neues Projekt");
            EXPECT_EQ(box.icon(), QMessageBox::NoIcon);
            EXPECT_EQ(box.standardButtons(), QMessageBox::Ok | QMessageBox::Cancel);
            ClickButton(box.button(QMessageBox::Ok));
        });
        // New is reached through the toolbar button here and through the menu in the Cancel test.
        QTest::mouseClick(ToolButtonOf(window.Frame, ID_FILE_NEW), Qt::LeftButton);
        // Checked so that a box that never opened cannot pass silently.
        EXPECT_TRUE(modal.Answered());
    }

    const Snapshot after(window);
    // The layers are filled with KEYCODE_NONE, and the macros and the image with 0xFF bytes.
    for (std::size_t i = 0; i < after.Layers.size(); ++i)
        EXPECT_TRUE(SameEntries(after.Layers[i], KeyLayer(LAYER_ENTRIES, KEYCODE_NONE))) << "layer " << i;
    for (std::size_t i = 0; i < after.Macros.size(); ++i)
        EXPECT_TRUE(SameEntries(after.Macros[i], MacroRecord(MACRO_BYTES, 0xFF))) << "macro " << i;
    EXPECT_TRUE(SameEntries(after.Image, ConfigImage(IMAGE_BYTES, 0xFF)));
    EXPECT_EQ(after.LockCode, (LockCodeBytes{1, 2, 3, 4, 5, 6, 7, 8}));  // kept
    // Key codes, captions and enabled flags each hold 3 times KEY_BUTTON_COUNT entries, reset to
    // none, empty and on.
    EXPECT_TRUE(SameEntries(after.KeyCodes, std::vector<KeyCode>(3 * KEY_BUTTON_COUNT, KEYCODE_NONE)));
    EXPECT_TRUE(SameEntries(after.KeyCaptions, QStringList(3 * KEY_BUTTON_COUNT, QString())));
    EXPECT_TRUE(SameEntries(after.KeysEnabled, std::vector<bool>(3 * KEY_BUTTON_COUNT, true)));
    EXPECT_EQ(after.ShownMacro, (std::array<std::uint8_t, 32>{}));
    // Every control of every page as right after start.
    EXPECT_TRUE(SameEntries(after.PageControls, started.PageControls));
    // After New the page at index 2 is shown, both in the snapshot and on screen.
    EXPECT_EQ(after.Shown, 2);
    ExpectShown(window.Tabs(), 2);
}

TEST(MainView, NewAnsweredWithCancelOrClosedChangesNothing)
{
    // QMessageBox::Escape serves only as a marker here: it picks the Escape key press instead of a
    // button click.
    for (auto answer : {QMessageBox::Cancel, QMessageBox::Escape}) {
        SCOPED_TRACE(int(answer));
        EditorWindow window;
        ChangeConfiguration(window);
        ChooseMenuItem(window.Frame, ID_LANGUAGE_ENGLISH);  // New asks in the view's language
        const Snapshot before(window);
        {
            ModalAnswer<QMessageBox> modal([answer](QMessageBox& box) {
                EXPECT_EQ(box.text(), "Do you want to create a new project?");
                EXPECT_EQ(box.windowTitle(), "New Project");
                if (answer == QMessageBox::Escape)
                    QTest::keyClick(&box, Qt::Key_Escape);
                else
                    ClickButton(box.button(answer));
            });
            ChooseMenuItem(window.Frame, ID_FILE_NEW);
            EXPECT_TRUE(modal.Answered());
        }
        // The whole snapshot must compare equal, so neither Cancel nor Escape may change any part
        // of the state.
        EXPECT_TRUE(Snapshot(window) == before);
    }
}

}  // namespace
