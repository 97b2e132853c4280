// The texts of the key dialog and of the key buttons fit their controls in the system's font.

#include "control_ids.h"
#include "dialog_device_info.h"
#include "dialog_key_select.h"
#include "form_view_layer_default.h"
#include "language.h"
#include "qstring_printer.h"

#include <QFontMetrics>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QStyleOptionButton>

#include <gtest/gtest.h>

namespace {

int ContentsWidth(QPushButton* button)
{
    QStyleOptionButton option;
    option.initFrom(button);
    return button->style()->subElementRect(QStyle::SE_PushButtonContents, &option, button).width();
}

// Every word of text fits the width of button's contents; lines hold one word at least.
void ExpectWordsFit(QPushButton* button, const QString& text)
{
    const QFontMetrics metrics(button->font());
    const int room = ContentsWidth(button);
    for (const QString& line : text.split(u'\n')) {
        for (const QString& word : line.split(u' '))
            EXPECT_LE(metrics.horizontalAdvance(word), room) << word.toStdString();
    }
}

void ExpectTextsFit(QWidget* dialog)
{
    for (QLabel* label : dialog->findChildren<QLabel*>()) {
        const QFontMetrics metrics(label->font());
        EXPECT_LE(metrics.horizontalAdvance(label->text()), label->width()) << label->text().toStdString();
        EXPECT_LE(metrics.height(), label->height()) << label->text().toStdString();
    }
    for (QPushButton* button : dialog->findChildren<QPushButton*>()) {
        EXPECT_LE(QFontMetrics(button->font()).horizontalAdvance(button->text()), ContentsWidth(button))
            << button->text().toStdString();
    }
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
    const int room = list->width() - 2 * list->frameWidth() - 2 * margin;
    EXPECT_GE(metrics.height(), 8) << "too small to read";
    for (int value = 0; value < 256; ++value) {
        const QString line = QStringLiteral("Custom data: ") + QString::asprintf("%02X ", value).repeated(16);
        EXPECT_LE(metrics.horizontalAdvance(line), room) << line.toStdString();
    }
    EXPECT_LE(metrics.horizontalAdvance(QStringLiteral("Firmware version: CCCC")), room);
}

TEST(TextFit, EveryKeyCaptionFitsItsButton)
{
    CFormViewDefault page;
    QPushButton* button = page.Keys[0].Button;
    for (const KeyCodeEntry& row : KeyCodeTable) {
        ExpectWordsFit(button, KeyCaption(row.Code));
        // With the longest modifier label above it.
        if ((row.Code >> 8) == KEYKIND_KEYBOARD)
            ExpectWordsFit(button, KeyCaption(KeyCode(0xE5 << 8 | row.Code)));
    }
    ExpectWordsFit(button, KeyCaption(0x02AF));
}

}  // namespace
