// The texts of the pages and dialogs and the captions of key and step buttons fit their controls in
// the system's font.

#include "controls/find_control.h"
#include "controls/qt_text.h"
#include "dialogs/dialog_cell_time.h"
#include "dialogs/dialog_device_info.h"
#include "dialogs/dialog_key_select.h"
#include "dialogs/dialog_key_select_macro.h"
#include "helpers/page_in_frame.h"
#include "language/language.h"
#include "pages/form_view_custom.h"
#include "pages/form_view_layer_default.h"
#include "pages/form_view_macro.h"
#include "pages/form_view_mouse.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFontMetrics>
#include <QGroupBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QStyleOptionButton>

#include <gtest/gtest.h>

#include <utility>
#include <vector>

namespace {

// Checks that texts fit their controls in the current font. ContentsWidth asks the style for the
// room inside a push button's frame and margins; ExpectWordsFit checks each word of a caption
// against that room, and ExpectTextsFit walks the labels, push buttons, check boxes and group
// boxes of a widget, comparing font-metric widths and heights with each control's size. Dialogs
// and pages are given their texts for each language with SetItemTextFromLanguage before being
// checked, and every caption from the key and step tables is measured against one sample button.
int ContentsWidth(QPushButton* button)
{
    QStyleOptionButton option;
    option.initFrom(button);
    return button->style()->subElementRect(QStyle::SE_PushButtonContents, &option, button).width();
}

// Every word of text fits the width of button's contents; lines hold one word at least.
void ExpectWordsFit(QPushButton* button, const QString& text)
{
    // Words are measured one by one, so a caption may wrap at spaces and newlines; only a single
    // word wider than the room fails.
    const QFontMetrics metrics(button->font());
    const int room = ContentsWidth(button);
    for (const QString& line : text.split(u'\n')) {
        for (const QString& word : line.split(u' '))
            EXPECT_LE(metrics.horizontalAdvance(word), room) << word.toStdString();
    }
}

void ExpectTextsFit(QWidget* dialog)
{
    // findChildren searches recursively, so controls inside nested containers are checked too.
    for (QLabel* label : dialog->findChildren<QLabel*>()) {
        const QFontMetrics metrics(label->font());
        EXPECT_LE(metrics.horizontalAdvance(label->text()), label->width()) << label->text().toStdString();
        EXPECT_LE(metrics.height(), label->height()) << label->text().toStdString();
        // A text that wraps keeps all its lines inside.
        if (label->wordWrap()) {
            // heightForWidth gives the height the wrapped text needs at the label's present width.
            EXPECT_LE(label->heightForWidth(label->width()), label->height()) << label->text().toStdString();
        }
    }
    for (QPushButton* button : dialog->findChildren<QPushButton*>()) {
        EXPECT_LE(QFontMetrics(button->font()).horizontalAdvance(button->text()), ContentsWidth(button))
            << button->text().toStdString();
    }
    for (QCheckBox* box : dialog->findChildren<QCheckBox*>()) {
        QStyleOptionButton option;
        option.initFrom(box);
        // With the text set, SE_CheckBoxContents is the area beside the indicator where the text
        // goes.
        option.text = box->text();
        const QRect text = box->style()->subElementRect(QStyle::SE_CheckBoxContents, &option, box);
        EXPECT_LE(QFontMetrics(box->font()).horizontalAdvance(box->text()), text.width()) << box->text().toStdString();
        EXPECT_LE(QFontMetrics(box->font()).height(), box->height()) << box->text().toStdString();
    }
    for (QGroupBox* group : dialog->findChildren<QGroupBox*>())
        EXPECT_LE(QFontMetrics(group->font()).horizontalAdvance(group->title()), group->width()) << group->title().toStdString();
}

TEST(TextFit, KeyDialogTextsFitInBothLanguages)
{
    for (const QString& language : {LANGUAGE_GERMAN, LANGUAGE_ENGLISH}) {
        SCOPED_TRACE(language.toStdString());
        CDialogKeySelect dialog(nullptr);
        for (unsigned id : {1044u, 1028u, 1047u, 1070u, 1067u})
            SetItemTextFromLanguage(&dialog, id, language);
        EXPECT_NE(FindControl(&dialog, 1028)->property("text").toString(), QStringLiteral("???"));
        ExpectTextsFit(&dialog);
    }
}

// The custom-data line is the longest the list gets; with any byte value it shows whole.
TEST(TextFit, EveryDeviceInformationLineFitsTheList)
{
    CDialogDeviceInfo dialog(nullptr);
    QListWidget* list = dialog.InfoList;
    const QFontMetrics metrics(list->font());
    const int margin = list->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, list) + 1;
    // Room is the list width less the frame on both sides and, on both sides, the focus-frame
    // margin plus one pixel.
    const int room = list->width() - 2 * list->frameWidth() - 2 * margin;
    EXPECT_GE(metrics.height(), 8) << "too small to read";
    for (int value = 0; value < 256; ++value) {
        // Sixteen times a two-digit hex value and a space; glyph widths differ, so every byte
        // value is tried.
        const QString line = QStringLiteral("Custom data: ") + QString::asprintf("%02X ", value).repeated(16);
        EXPECT_LE(metrics.horizontalAdvance(line), room) << line.toStdString();
    }
    // "CCCC" is the version shown when the attributes cannot be read.
    EXPECT_LE(metrics.horizontalAdvance(QStringLiteral("Firmware version: CCCC")), room);
}

template <class Page>
void ExpectSettingsPageFits(const QString& language)
{
    PageInFrame<Page> framed(language);
    ExpectTextsFit(framed.Shown);
}

TEST(TextFit, SettingsPagesTextsFitInBothLanguages)
{
    for (const QString& language : {LANGUAGE_GERMAN, LANGUAGE_ENGLISH}) {
        SCOPED_TRACE(language.toStdString());
        ExpectSettingsPageFits<CFormViewMouse>(language);
        ExpectSettingsPageFits<CFormViewCustom>(language);
    }
}

TEST(TextFit, EveryKeyCaptionFitsItsButton)
{
    CFormViewDefault page;
    // Only the first key button is measured; every caption is checked against its contents width.
    QPushButton* button = page.Keys[0].Button;
    for (const KeyCodeEntry& row : KeyCodeTable) {
        ExpectWordsFit(button, KeyCaption(row.Code));
        // With the longest modifier label above it.
        if ((row.Code >> 8) == KEYKIND_KEYBOARD)
            ExpectWordsFit(button, KeyCaption(KeyCode(0xE5 << 8 | row.Code)));
    }
    ExpectWordsFit(button, KeyCaption(0x02AF));
}

TEST(TextFit, MacroPageAndStepDialogTextsFitInBothLanguages)
{
    for (const QString& language : {LANGUAGE_GERMAN, LANGUAGE_ENGLISH}) {
        SCOPED_TRACE(language.toStdString());
        CFormViewMacro page;
        CDialogKeySelectMacro keyDialog(nullptr);
        CDialogCellTime timeDialog(nullptr);
        // Each window is paired with the control ids given texts before its check.
        const std::pair<QWidget*, std::vector<unsigned>> relabelled[] = {
            {&page, {1071, 1047}}, {&keyDialog, {1044, 1028, 1067}}, {&timeDialog, {1044, 1028}}};
        for (const auto& [window, ids] : relabelled) {
            for (unsigned id : ids)
                SetItemTextFromLanguage(window, id, language);
            ExpectTextsFit(window);
        }
        // The labels stay clear of the lists beside them.
        EXPECT_LE(FindControl(&page, 1072)->geometry().right(), page.MacroNumberList->geometry().left());
        EXPECT_LE(FindControl(&page, 1071)->geometry().right(), page.ModeList->geometry().left());
    }
}

TEST(TextFit, EveryStepCaptionFitsItsButton)
{
    CFormViewMacro page;
    QPushButton* button = page.StepButtons[0];
    for (const KeyCodeEntry& row : KeyboardCodeTable)
        ExpectWordsFit(button, TextOf(row.Label));
    ExpectWordsFit(button, QStringLiteral("25500\nms"));
    // Two lines at the most, so that a time stays whole on the button.
    EXPECT_LE(2 * QFontMetrics(button->font()).height(), button->height());
}

}  // namespace
