// The texts of the key dialog, of the key buttons and of the settings pages fit their controls
// in the system's font.

#include "control_ids.h"
#include "dialog_key_select.h"
#include "form_view_custom.h"
#include "form_view_layer_default.h"
#include "form_view_mouse.h"
#include "language.h"
#include "page_in_frame.h"
#include "qstring_printer.h"

#include <QCheckBox>
#include <QFontMetrics>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QStyleOptionButton>

#include <gtest/gtest.h>

namespace {

// Returns the width the style leaves for a push button's label, taken from its contents
// sub-element rather than the widget's full width, so the frame and margins do not count as room.
int ContentsWidth(QPushButton* button)
{
    QStyleOptionButton option;
    // The style computes the contents rectangle from the rect, state and font that initFrom copies
    // from the button.
    option.initFrom(button);
    return button->style()->subElementRect(QStyle::SE_PushButtonContents, &option, button).width();
}

// Every word of text fits the width of button's contents; lines hold one word at least.
void ExpectWordsFit(QPushButton* button, const QString& text)
{
    const QFontMetrics metrics(button->font());
    const int room = ContentsWidth(button);
    // Measures word by word because a caption may break at spaces and newlines. A two-word caption
    // on a 40-pixel button passes when each word alone is at most 40 pixels, even if both together
    // need 70.
    for (const QString& line : text.split(u'\n')) {
        for (const QString& word : line.split(u' '))
            EXPECT_LE(metrics.horizontalAdvance(word), room) << word.toStdString();
    }
}

// Checks every label, push button, check box and group box below dialog, nested ones included.
// Each one-line text must fit the control's width, and labels and check boxes must also fit in
// height.
void ExpectTextsFit(QWidget* dialog)
{
    for (QLabel* label : dialog->findChildren<QLabel*>()) {
        const QFontMetrics metrics(label->font());
        EXPECT_LE(metrics.horizontalAdvance(label->text()), label->width()) << label->text().toStdString();
        EXPECT_LE(metrics.height(), label->height()) << label->text().toStdString();
        // A text that wraps keeps all its lines inside.
        if (label->wordWrap()) {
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
        option.text = box->text();
        // The contents rectangle of a check box starts after its indicator, and option.text is set
        // so the style measures it with the label.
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
        // Builds a new dialog for each language, so one language's texts cannot remain for the
        // next.
        CDialogKeySelect dialog(nullptr);
        for (unsigned id : {1044u, 1028u, 1047u, 1070u, 1067u})
            SetItemTextFromLanguage(&dialog, id, language);
        // Makes sure the language lookup actually filled control 1028, so the fit check is not run
        // on placeholder text.
        EXPECT_NE(FindControl(&dialog, 1028)->property("text").toString(), QStringLiteral("???"));
        ExpectTextsFit(&dialog);
    }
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
    // The first key button stands for every key button: its font and contents width are the
    // measure.
    QPushButton* button = page.Keys[0].Button;
    for (const KeyCodeEntry& row : KeyCodeTable) {
        // Each code's high byte gives its kind, and only codes of kind KEYKIND_KEYBOARD get the
        // combined check below.
        ExpectWordsFit(button, KeyCaption(row.Code));
        // With the longest modifier label above it.
        if ((row.Code >> 8) == KEYKIND_KEYBOARD)
            ExpectWordsFit(button, KeyCaption(KeyCode(0xE5 << 8 | row.Code)));
    }
    // This code is checked on its own, apart from the table.
    ExpectWordsFit(button, KeyCaption(0x02AF));
}

}  // namespace
