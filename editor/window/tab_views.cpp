#include "window/tab_views.h"

#include "pages/form_view_custom.h"
#include "pages/form_view_layer_default.h"
#include "pages/form_view_layer_fn1.h"
#include "pages/form_view_layer_fn2.h"
#include "pages/form_view_macro.h"
#include "pages/form_view_mouse.h"

#include <QMouseEvent>
#include <QStyleOptionTabWidgetFrame>
#include <QStylePainter>
#include <QTabBar>

namespace {

// The first tab starts this far from the control's left edge, as the pane's frame needs.
constexpr int RowInset = 2;

// The row of tabs: a press of the left button selects a tab as usual and then tells the control.
// Keys (the row never has the focus, and mnemonics of the captions are dropped) and the wheel
// select nothing.
class ClickOnlyTabBar : public QTabBar {
public:
    explicit ClickOnlyTabBar(CTabViews* owner)
        : QTabBar(owner)
        , Owner(owner)
    {
        setFocusPolicy(Qt::NoFocus);
        setExpanding(false);
        setDrawBase(false);
    }

protected:
    bool event(QEvent* event) override
    {
        if (event->type() == QEvent::Shortcut)
            return true;
        return QTabBar::event(event);
    }

    void mousePressEvent(QMouseEvent* event) override
    {
        QTabBar::mousePressEvent(event);
        if (event->button() == Qt::LeftButton)
            Owner->OnLButtonDown();
    }

    void wheelEvent(QWheelEvent* event) override { event->ignore(); }

private:
    CTabViews* Owner;
};

}  // namespace

CTabViews::CTabViews(QWidget* parent)
    : QWidget(parent)
    , Row(new ClickOnlyTabBar(this))
{
    Pages[PAGE_DEFAULT] = new CFormViewDefault(this);
    Pages[PAGE_FN1] = new CFormViewFn1(this);
    Pages[PAGE_FN2] = new CFormViewFn2(this);
    Pages[PAGE_MOUSE] = new CFormViewMouse(this);
    Pages[PAGE_CUSTOM] = new CFormViewCustom(this);
    Pages[PAGE_MACRO] = new CFormViewMacro(this);
    for (QWidget* page : Pages)
        page->hide();
}

void CTabViews::CreatePages()
{
    CurrentPage = PAGE_DEFAULT;
    for (int i = 0; i < PageCount; ++i)
        Pages[i]->hide();
    Pages[PAGE_DEFAULT]->show();

    // Every page takes the same place: the pane below tab 0, inside the frame.
    const QRect tab = GetItemRect(0);
    const int tabBottom = tab.y() + tab.height();
    const QRect place(tab.x(), tabBottom + 1, width() - tab.x() - TAB_PANE_INSET,
                      height() - tabBottom - TAB_PANE_INSET);
    for (int i = 0; i < PageCount; ++i) {
        Pages[i]->setFixedSize(place.size());
        Pages[i]->move(place.topLeft());
        Pages[i]->raise();
    }
}

void CTabViews::OnLButtonDown()
{
    const int focus = GetCurFocus();
    if (focus == CurrentPage || focus < 0 || focus >= PageCount)
        return;
    Pages[CurrentPage]->hide();
    CurrentPage = focus;
    Pages[CurrentPage]->show();
    FocusPage(Pages[CurrentPage]);
}

void CTabViews::FocusPage(QWidget* page)
{
    // A dialog that takes the focus hands it on to the control that had it last, else to its
    // first control that Tab reaches, so the keyboard works on the page at once.
    QWidget* target = page->focusWidget();
    const auto usable = [page](QWidget* control) {
        return control && control != page && page->isAncestorOf(control) && control->isVisible()
               && control->isEnabled() && (control->focusPolicy() & Qt::TabFocus);
    };
    // The focus chain is a ring through the whole window: it comes back to the page.
    for (QWidget* next = page->nextInFocusChain(); !usable(target) && next != page; next = next->nextInFocusChain())
        target = next;
    if (usable(target))
        target->setFocus(Qt::TabFocusReason);
    else
        page->setFocus();
}

void CTabViews::InsertItem(int index, const QString& text)
{
    Row->insertTab(index, text);
    PlaceRow();
}

void CTabViews::DeleteAllItems()
{
    while (Row->count() > 0)
        Row->removeTab(Row->count() - 1);
}

int CTabViews::GetCurSel() const
{
    return Row->currentIndex();
}

void CTabViews::SetCurSel(int index)
{
    Row->setCurrentIndex(index);
}

int CTabViews::GetCurFocus() const
{
    // The row never holds the keyboard focus, so the tab that has the focus is the selected one.
    return Row->currentIndex();
}

QRect CTabViews::GetItemRect(int index) const
{
    const QRect tab = Row->tabRect(index);
    return tab.isValid() ? tab.translated(Row->pos()) : QRect();
}

void CTabViews::paintEvent(QPaintEvent*)
{
    // The pane's frame, beneath the row; the selected tab is drawn over its top edge.
    QStylePainter painter(this);
    QStyleOptionTabWidgetFrame frame;
    frame.initFrom(this);
    frame.shape = QTabBar::RoundedNorth;
    frame.lineWidth = style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, this);
    frame.tabBarSize = Row->size();
    frame.tabBarRect = Row->geometry();
    frame.selectedTabRect = GetItemRect(Row->currentIndex());
    const int top = Row->geometry().bottom() + 1 - style()->pixelMetric(QStyle::PM_TabBarBaseOverlap, nullptr, this);
    frame.rect = QRect(0, top, width(), height() - top);
    painter.drawPrimitive(QStyle::PE_FrameTabWidget, frame);
}

void CTabViews::resizeEvent(QResizeEvent*)
{
    PlaceRow();
}

void CTabViews::PlaceRow()
{
    Row->setGeometry(RowInset, 0, width() - 2 * RowInset, Row->sizeHint().height());
}
