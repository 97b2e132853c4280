// The dialog builder: dialog units, control ids, kinds, styles and tab order of built templates.

#include "controls/dialog_builder.h"
#include "controls/find_control.h"
#include "resources/dialogs/dialog_template.h"

#include <QAbstractItemView>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

#include <array>
#include <utility>
#include <vector>

namespace {

struct UnitsCase {
    QRect Units;
    QRect Pixels;
};

TEST(DialogBuilder, DialogUnitsBecomePixelsRounded)
{
    // Horizontal units scale by 1.5 and vertical units by 1.625. Position and size are each scaled
    // and rounded on their own, halves upward: 41 becomes 61.5, which rounds to 62, and 110
    // becomes 178.75, which rounds to 179.
    const UnitsCase cases[] = {
        {QRect(0, 0, 237, 110), QRect(0, 0, 356, 179)},    // 355.5 x 178.75
        {QRect(41, 11, 186, 30), QRect(62, 18, 279, 49)},  // 61.5, 17.875, 279, 48.75
        {QRect(7, 89, 50, 14), QRect(11, 145, 75, 23)},    // 10.5, 144.625, 75, 22.75
        {QRect(4, 265, 50, 50), QRect(6, 431, 75, 81)},    // 6, 430.625, 75, 81.25
        {QRect(274, 319, 1, 1), QRect(411, 518, 2, 2)},    // 411, 518.375, 1.5, 1.625
    };
    for (const UnitsCase& c : cases)
        EXPECT_EQ(DialogUnitsToPixels(c.Units), c.Pixels) << c.Units.x() << "," << c.Units.y();
}

// Lookup returns the template whose Id matches, and nullptr for 0 or an unknown id.
TEST(DialogBuilder, TemplatesAreFoundByTheirId)
{
    for (int id : {IDD_LAYER_DEFAULT, IDD_LAYER_FN1, IDD_LAYER_FN2, IDD_KEY_SELECT, IDD_DEVICE_INFO}) {
        const DialogTemplate* dialog = FindDialogTemplate(id);
        ASSERT_NE(dialog, nullptr) << id;
        EXPECT_EQ(dialog->Id, id);
    }
    EXPECT_EQ(FindDialogTemplate(0), nullptr);
    EXPECT_EQ(FindDialogTemplate(999), nullptr);
}

// Each layer page is 274 by 319 units, which is 411 by 518 pixels. It holds only the 30 buttons,
// with ids 1001 + 5r + c, so row 2, column 3 is 1014.
TEST(DialogBuilder, LayerPagesHoldThirtyKeyButtonsInSixRowsOfFive)
{
    const std::array x = {4, 58, 112, 166, 220};
    const std::array y = {4, 57, 108, 161, 212, 265};
    for (int id : {IDD_LAYER_DEFAULT, IDD_LAYER_FN1, IDD_LAYER_FN2}) {
        QWidget page;
        BuildDialog(&page, id);
        EXPECT_EQ(page.size(), QSize(411, 518)) << id;
        EXPECT_EQ(page.findChildren<QWidget*>().size(), 30) << id;
        for (int r = 0; r < 6; ++r) {
            for (int c = 0; c < 5; ++c) {
                const int control = 1001 + 5 * r + c;
                auto* button = qobject_cast<QPushButton*>(FindControl(&page, control));
                EXPECT_NE(button, nullptr) << id << " " << control;
                if (!button)
                    continue;
                EXPECT_EQ(button->geometry(), DialogUnitsToPixels(QRect(x[c], y[r], 50, 50))) << control;
                EXPECT_TRUE(button->text().isEmpty());
                EXPECT_EQ(button->focusPolicy(), Qt::StrongFocus);
                EXPECT_FALSE(button->autoDefault());
            }
        }
    }
}

// Control ids along the focus chain of host, starting after host.
std::vector<int> FocusChainIds(QWidget* host)
{
    std::vector<int> ids;
    // Follows nextInFocusChain until it comes back to host, so host itself is left out and the
    // chain must be closed.
    for (QWidget* w = host->nextInFocusChain(); w != host; w = w->nextInFocusChain())
        ids.push_back(ControlIdOf(w));
    return ids;
}

TEST(DialogBuilder, KeySelectTemplateBuildsAModalDialogWithoutCloseBox)
{
    QDialog dialog;
    BuildDialog(&dialog, IDD_KEY_SELECT);

    // Equal minimum and maximum sizes mean the dialog cannot be resized.
    EXPECT_EQ(dialog.size(), QSize(356, 179));
    EXPECT_EQ(dialog.minimumSize(), dialog.maximumSize());
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Select Key or Function"));
    const Qt::WindowFlags flags = dialog.windowFlags();
    EXPECT_TRUE(flags & Qt::WindowTitleHint);
    EXPECT_FALSE(flags & Qt::WindowCloseButtonHint);
    EXPECT_FALSE(flags & Qt::WindowSystemMenuHint);

    // The focus chain lists every control in template order, including labels such as 1068 and
    // 1070 that Tab skips.
    EXPECT_EQ(FocusChainIds(&dialog), (std::vector<int>{1042, 1043, 1004, 1068, 1067, 1069, 1044, 1028, 1070, 1047}));

    // Closed, a combo box is as high as Qt draws one, not as high as its dropped list.
    auto* combo = qobject_cast<QComboBox*>(FindControl(&dialog, 1043));
    ASSERT_NE(combo, nullptr);
    EXPECT_EQ(combo->geometry().topLeft(), QPoint(62, 47));
    EXPECT_EQ(combo->width(), 279);
    EXPECT_EQ(combo->height(), combo->sizeHint().height());
    EXPECT_LT(combo->height(), 49);
    EXPECT_EQ(combo->count(), 0);

    auto* modifier = qobject_cast<QLabel*>(FindControl(&dialog, 1068));
    ASSERT_NE(modifier, nullptr);
    EXPECT_EQ(modifier->text(), QStringLiteral("Modifier"));
    EXPECT_EQ(modifier->alignment(), Qt::AlignLeft | Qt::AlignVCenter);
    auto* orLabel = qobject_cast<QLabel*>(FindControl(&dialog, 1070));
    ASSERT_NE(orLabel, nullptr);
    EXPECT_EQ(orLabel->alignment(), Qt::AlignHCenter | Qt::AlignTop);

    // None of the three buttons is default or auto-default.
    for (int id : {1044, 1028, 1047}) {
        auto* button = qobject_cast<QPushButton*>(FindControl(&dialog, id));
        ASSERT_NE(button, nullptr) << id;
        EXPECT_FALSE(button->isDefault()) << id;
        EXPECT_FALSE(button->autoDefault()) << id;
    }
    EXPECT_EQ(qobject_cast<QPushButton*>(FindControl(&dialog, 1028))->text(), QStringLiteral("Abbrechen"));
}

// The dialog must be shown and exposed before focus can move. Tab lands only on the focusable
// controls, wrapping from 1047 back to 1042.
TEST(DialogBuilder, TabVisitsTheTabStopsInTemplateOrder)
{
    QDialog dialog;
    BuildDialog(&dialog, IDD_KEY_SELECT);
    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    FindControl(&dialog, 1042)->setFocus();

    std::vector<int> visited;
    for (int i = 0; i < 6; ++i) {
        QTest::keyClick(dialog.focusWidget(), Qt::Key_Tab);
        visited.push_back(ControlIdOf(dialog.focusWidget()));
    }
    EXPECT_EQ(visited, (std::vector<int>{1043, 1004, 1044, 1028, 1047, 1042}));
}

TEST(DialogBuilder, MacroPageHoldsThirtyOneStepsInSixColumnsUnderTheTwoLists)
{
    QWidget page;
    BuildDialog(&page, IDD_MACRO);
    EXPECT_EQ(page.size(), QSize(411, 518));

    const int x[] = {4, 49, 94, 139, 184, 229};
    const int y[] = {50, 95, 140, 185, 230, 274};
    std::vector<int> tabOrder;
    // Step i sits in column i % 6 and row i / 6, so step 31 (i = 30) is at (4, 274). The tab order
    // is the steps first, then the lists, the label and the button.
    for (int i = 0; i < 31; ++i) {
        tabOrder.push_back(1001 + i);
        auto* button = qobject_cast<QPushButton*>(FindControl(&page, 1001 + i));
        EXPECT_NE(button, nullptr) << i;
        if (!button)
            continue;
        EXPECT_EQ(button->geometry(), DialogUnitsToPixels(QRect(x[i % 6], y[i / 6], 40, 40))) << "step " << i + 1;
        EXPECT_TRUE(button->text().isEmpty());
        EXPECT_EQ(button->focusPolicy(), Qt::StrongFocus);
    }
    tabOrder.insert(tabOrder.end(), {1045, 1046, 1072, 1047, 1071});
    EXPECT_EQ(FocusChainIds(&page), tabOrder);

    auto* modes = qobject_cast<QComboBox*>(FindControl(&page, 1045));
    ASSERT_NE(modes, nullptr);
    // The mode list is filled with three items when the page is built, while the macro-number list
    // 1046 stays empty.
    ASSERT_EQ(modes->count(), 3);
    EXPECT_EQ(modes->itemText(0), QStringLiteral("Stable"));
    EXPECT_EQ(modes->itemText(1), QStringLiteral("Typing"));
    EXPECT_EQ(modes->itemText(2), QStringLiteral("Cell"));
    EXPECT_EQ(modes->geometry().topLeft(), DialogUnitsToPixels(QRect(198, 4, 0, 0)).topLeft());
    EXPECT_EQ(qobject_cast<QComboBox*>(FindControl(&page, 1046))->count(), 0);
    EXPECT_EQ(qobject_cast<QLabel*>(FindControl(&page, 1072))->text(), QStringLiteral("Macro Num"));
    EXPECT_EQ(FindControl(&page, 1047)->geometry(), DialogUnitsToPixels(QRect(220, 301, 50, 14)));
}

TEST(DialogBuilder, MacroStepTemplatesBuildFixedModalDialogsWithoutCloseBox)
{
    struct Case {
        int Id;
        QSize Size;
        QString Caption;
        std::vector<int> TabOrder;
    };
    const Case cases[] = {
        {IDD_KEY_SELECT_MACRO, QSize(335, 85), QStringLiteral("Select Key"), {1043, 1067, 1044, 1028}},
        {IDD_CELL_TIME, QSize(245, 96), QStringLiteral("Dialog"), {1044, 1028, 1053}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Id);
        QDialog dialog;
        BuildDialog(&dialog, c.Id);
        EXPECT_EQ(dialog.size(), c.Size);
        EXPECT_EQ(dialog.minimumSize(), dialog.maximumSize());
        EXPECT_EQ(dialog.windowTitle(), c.Caption);
        EXPECT_FALSE(dialog.windowFlags() & Qt::WindowCloseButtonHint);
        EXPECT_FALSE(dialog.windowFlags() & Qt::WindowSystemMenuHint);
        EXPECT_EQ(FocusChainIds(&dialog), c.TabOrder);
        // FindControl's result is used unchecked here, so a missing button crashes the test rather
        // than failing it.
        for (int id : {1044, 1028}) {
            EXPECT_FALSE(qobject_cast<QPushButton*>(FindControl(&dialog, id))->isDefault()) << id;
            EXPECT_FALSE(qobject_cast<QPushButton*>(FindControl(&dialog, id))->autoDefault()) << id;
        }
        EXPECT_EQ(FindControl(&dialog, 1028)->property("text").toString(), QStringLiteral("Abbrechen"));
    }
}

// Group boxes, static texts and pictures take no clicks; every other kind is there to be used.
bool TakesInput(ControlKind kind)
{
    return kind != ControlKind::GroupBox && kind != ControlKind::StaticText && kind != ControlKind::Picture;
}

// A press at the centre of a control reaches that control, as Qt finds the widget under the
// mouse, whatever the template lists before or after it: a group box drawn around controls, or a
// static text that grows over its neighbour, lets the press through.
TEST(DialogBuilder, APressOnAControlReachesItInEveryTemplate)
{
    std::vector<std::pair<int, int>> covered;  // template id, control id
    // covered collects each control whose centre press would land on some other widget. The
    // expected empty list means none does, in any template.
    for (const DialogTemplate* dialog : AllDialogTemplates()) {
        QWidget host;
        BuildDialog(&host, *dialog);
        host.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&host)) << dialog->Id;
        for (const DialogControl& control : dialog->Controls) {
            // Hidden or disabled controls are skipped, since they take no press anyway.
            if (!TakesInput(control.Kind) || (control.Styles & (STYLE_INVISIBLE | STYLE_DISABLED)))
                continue;
            QWidget* widget = FindControl(&host, control.Id);
            EXPECT_NE(widget, nullptr) << dialog->Id << " " << control.Id;
            if (!widget)
                continue;
            // childAt returns the deepest widget at the point, so a hit on a control's inner child
            // still counts as reaching the control.
            QWidget* hit = host.childAt(widget->geometry().center());
            if (hit != widget && !widget->isAncestorOf(hit))
                covered.emplace_back(dialog->Id, control.Id);
        }
    }
    EXPECT_EQ(covered, (std::vector<std::pair<int, int>>{}));
}

// A group box and a static text listed before the controls they lie over.
const DialogControl CoveringControls[] = {
    {ControlKind::GroupBox, 11, u"Gruppe", 4, 4, 120, 60},
    {ControlKind::StaticText, 12, u"Eine Beschriftung quer über den Knopf", 10, 42, 110, 8},
    {ControlKind::ComboBox, 1045, u"", 10, 16, 60, 30, STYLE_VSCROLL | STYLE_TABSTOP},
    {ControlKind::PushButton, 13, u"Knopf", 10, 40, 50, 14, STYLE_TABSTOP},
};
const DialogTemplate CoveringTemplate = {IDD_MACRO, DialogKind::Child, u"", 130, 70, 8, CoveringControls};

TEST(DialogBuilder, GroupBoxesAndStaticTextsLetTheMouseThrough)
{
    QWidget page;
    BuildDialog(&page, CoveringTemplate);
    page.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&page));
    auto* list = qobject_cast<QComboBox*>(FindControl(&page, 1045));
    auto* button = qobject_cast<QPushButton*>(FindControl(&page, 13));
    ASSERT_NE(list, nullptr);
    ASSERT_NE(button, nullptr);

    // Through the window, as the mouse comes: Qt finds the widget under the point.
    const auto click = [&](QWidget* control, QPoint at) {
        // The click goes to the window handle at page coordinates, so Qt routes it by position,
        // and any widget lying on top would take it.
        QTest::mouseClick(page.windowHandle(), Qt::LeftButton, {}, control->mapTo(&page, at));
    };
    QSignalSpy clicks(button, &QPushButton::clicked);
    click(button, button->rect().center());
    EXPECT_EQ(clicks.count(), 1);
    // Presses at the centre and near the right edge each open the list. hidePopup closes it before
    // the next press.
    for (const QPoint at : {list->rect().center(), QPoint(list->width() - 6, list->height() / 2)}) {
        click(list, at);
        EXPECT_TRUE(list->view()->isVisible()) << at.x();
        list->hidePopup();
    }
    // The group box itself takes no press either: it goes to the page.
    EXPECT_EQ(page.childAt(FindControl(&page, 11)->geometry().bottomRight() - QPoint(4, 4)), nullptr);
}

// Kinds and styles that later templates use. The template takes the macro page's id, so its
// combo box 1045 gets that dialog's init items.
const DialogControl SampleControls[] = {
    {ControlKind::Edit, 10, u"", 10, 20, 40, 14, STYLE_TABSTOP | STYLE_BORDER | STYLE_ALIGN_CENTER},
    {ControlKind::GroupBox, 11, u"Gruppe", 4, 4, 100, 60},
    {ControlKind::RadioButton, 20, u"A1", 120, 4, 40, 10, STYLE_GROUP | STYLE_TABSTOP},
    {ControlKind::RadioButton, 21, u"A2", 120, 16, 40, 10},
    {ControlKind::RadioButton, 22, u"B1", 120, 40, 40, 10, STYLE_GROUP | STYLE_TABSTOP},
    {ControlKind::RadioButton, 23, u"B2", 120, 52, 40, 10},
    {ControlKind::CheckBox, 30, u"Prüfen", 120, 70, 40, 10, STYLE_TABSTOP | STYLE_DISABLED},
    {ControlKind::StaticText, IDC_STATIC, u"rechts", 4, 70, 40, 8, STYLE_ALIGN_RIGHT},
    {ControlKind::StaticText, 31, u"unsichtbar", 4, 80, 40, 8, STYLE_INVISIBLE},
    {ControlKind::ComboBox, 1045, u"", 4, 92, 60, 30, STYLE_VSCROLL | STYLE_TABSTOP},
    {ControlKind::PushButton, 50, u"Weiter", 120, 92, 50, 14, STYLE_TABSTOP | STYLE_DEFAULT_BUTTON},
    {ControlKind::PushButton, 51, u"Eigen", 120, 110, 50, 14},
};
const DialogTemplate SampleTemplate = {IDD_MACRO, DialogKind::ModalPopup, u"Probe", 180, 130, 8, SampleControls};

TEST(DialogBuilder, LaterKindsAndStylesTakeEffect)
{
    QDialog dialog;
    // The factory makes control 51 itself and returns nullptr for every other control, leaving
    // those to the builder. The builder still gives the made button its template geometry and
    // turns autoDefault off.
    BuildDialog(&dialog, SampleTemplate, [](const DialogControl& control, QWidget* parent) -> QWidget* {
        return control.Id == 51 ? new QPushButton(QStringLiteral("made here"), parent) : nullptr;
    });
    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));

    auto* edit = qobject_cast<QLineEdit*>(FindControl(&dialog, 10));
    ASSERT_NE(edit, nullptr);
    EXPECT_TRUE(edit->hasFrame());
    EXPECT_TRUE(edit->alignment() & Qt::AlignHCenter);
    // The group box comes after the edit inside it and lies beneath it.
    EXPECT_EQ(dialog.childAt(edit->geometry().center()), edit);
    EXPECT_EQ(qobject_cast<QGroupBox*>(FindControl(&dialog, 11))->title(), QStringLiteral("Gruppe"));

    auto radio = [&](int id) { return qobject_cast<QRadioButton*>(FindControl(&dialog, id)); };
    // STYLE_GROUP starts a new group, so 20 and 21 form one group and 22 and 23 another. Clicking
    // 21 unchecks 20 but leaves 22 checked.
    QTest::mouseClick(radio(20), Qt::LeftButton);
    QTest::mouseClick(radio(22), Qt::LeftButton);
    QTest::mouseClick(radio(21), Qt::LeftButton);
    EXPECT_FALSE(radio(20)->isChecked());
    EXPECT_TRUE(radio(21)->isChecked());
    EXPECT_TRUE(radio(22)->isChecked());  // another group

    auto* check = qobject_cast<QCheckBox*>(FindControl(&dialog, 30));
    ASSERT_NE(check, nullptr);
    EXPECT_FALSE(check->isEnabled());
    EXPECT_EQ(check->text(), QStringLiteral("Prüfen"));
    // STYLE_INVISIBLE keeps control 31 hidden even while the dialog is shown.
    EXPECT_FALSE(FindControl(&dialog, 31)->isVisible());

    auto* combo = qobject_cast<QComboBox*>(FindControl(&dialog, 1045));
    ASSERT_NE(combo, nullptr);
    ASSERT_EQ(combo->count(), 3);
    EXPECT_EQ(combo->itemText(2), QStringLiteral("Cell"));

    auto* made = qobject_cast<QPushButton*>(FindControl(&dialog, 51));
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->text(), QStringLiteral("made here"));
    EXPECT_EQ(made->geometry(), DialogUnitsToPixels(QRect(120, 110, 50, 14)));
    EXPECT_FALSE(made->autoDefault());

    // Enter presses the default button, whatever control has the focus.
    auto* defaultButton = qobject_cast<QPushButton*>(FindControl(&dialog, 50));
    ASSERT_NE(defaultButton, nullptr);
    QSignalSpy clicks(defaultButton, &QPushButton::clicked);
    edit->setFocus();
    QTest::keyClick(edit, Qt::Key_Return);
    EXPECT_EQ(clicks.count(), 1);
}

}  // namespace
