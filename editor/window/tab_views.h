#pragma once
// The tab control of the main view: a row of tabs above a pane, and the six configuration pages,
// which it creates and owns. One page is shown at a time, and the shown page changes only when
// the left mouse button is pressed on another tab: the row takes no focus, no keys and no wheel.

#include <QRect>
#include <QWidget>

#include <array>

class QTabBar;

// A page ends this many pixels short of the control's right edge, and of its bottom edge counted
// from the bottom of tab 0, inside the pane's frame.
inline constexpr int TAB_PANE_INSET = 3;

// The pages in tab order: index = tab = position in Pages.
enum TabPage : int {
    PAGE_DEFAULT,
    PAGE_FN1,
    PAGE_FN2,
    PAGE_MOUSE,
    PAGE_CUSTOM,
    PAGE_MACRO,
    TAB_PAGE_COUNT
};

class CTabViews : public QWidget {
    Q_OBJECT

public:
    // Creates the six pages, hidden, in tab order: Default, FN1, FN2, pointing device, other
    // settings, macros.
    explicit CTabViews(QWidget* parent = nullptr);

    std::array<QWidget*, TAB_PAGE_COUNT> Pages = {};  // in tab order; owned (children of the control)
    int CurrentPage = 0;                              // the page that is shown
    int PageCount = TAB_PAGE_COUNT;

    // Page index as the class it was created as.
    template <class Page>
    Page* PageAt(TabPage index) const
    {
        return static_cast<Page*>(Pages[index]);
    }

    // Places every page in the pane below tab 0 and shows page 0 alone. Tab 0 must exist.
    void CreatePages();
    // Runs after the row has handled a left button press: a press that selected another tab
    // shows that tab's page and gives it the keyboard focus.
    void OnLButtonDown();

    // The items of the row.
    void InsertItem(int index, const QString& text);
    void DeleteAllItems();
    int GetCurSel() const;
    void SetCurSel(int index);  // selects a tab; the shown page does not change
    int GetCurFocus() const;
    // The rectangle of tab index in the control's coordinates; empty when there is no such tab.
    QRect GetItemRect(int index) const;

    QTabBar* TabRow() const { return Row; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void PlaceRow();
    void FocusPage(QWidget* page);

    QTabBar* Row;
};
