#include "controls/dialog_builder.h"

#include "controls/qt_text.h"
#include "resources/combo_items_resource.h"
#include "resources/resource_images.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QFontMetrics>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPixmap>
#include <QPushButton>
#include <QRadioButton>
#include <QStyleOptionButton>
#include <QStylePainter>
#include <QTabWidget>
#include <QVariant>
#include <QWidget>

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

// A dropped list shows up to this many items before it scrolls.
constexpr int ComboVisibleItems = 30;

// A dialog unit is a quarter of the template font's average character width and an eighth of its
// height; DialogUnitsToPixels fixes these at 6 and 13 pixels.
constexpr int TemplateCharWidth = 6;
constexpr int TemplateCharHeight = 13;
constexpr int DialogUnitsPerCharWidth = 4;
constexpr int DialogUnitsPerCharHeight = 8;
constexpr double PixelsPerDialogUnitX = double(TemplateCharWidth) / DialogUnitsPerCharWidth;    // 1.5
constexpr double PixelsPerDialogUnitY = double(TemplateCharHeight) / DialogUnitsPerCharHeight;  // 1.625

// A template's point size in pixels, on the screen that templates are laid out for; the dialog
// font is made no smaller than SmallestFontPixels to fit its characters.
constexpr double ScreenDotsPerInch = 96.0;
constexpr double PointsPerInch = 72.0;
constexpr int SmallestFontPixels = 6;

// The average character width as dialog units measure it, over the letters of both cases.
int AverageCharWidth(const QFont& font)
{
    const QString letters = QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz");
    const int width = QFontMetrics(font).horizontalAdvance(letters);
    // Twice the average, plus one, halved: the average rounded to the nearest pixel.
    const int twiceAverage = width / (int(letters.size()) / 2);
    return (twiceAverage + 1) / 2;
}

// The system's font in the template's point size, made smaller until its characters are no
// larger than those the template was laid out for, so that the texts fit their controls.
QFont DialogFont(QFont font, int pointSize)
{
    int pixels = int(std::lround(pointSize * ScreenDotsPerInch / PointsPerInch));
    font.setPixelSize(pixels);
    while (pixels > SmallestFontPixels
           && (AverageCharWidth(font) > TemplateCharWidth || QFontMetrics(font).height() > TemplateCharHeight)) {
        font.setPixelSize(--pixels);
    }
    return font;
}

// A push button whose caption also wraps at word boundaries when a line is too long for the
// button, besides breaking at its line feeds.
class MultiLineButton : public QPushButton {
public:
    using QPushButton::QPushButton;

protected:
    void paintEvent(QPaintEvent*) override
    {
        QStylePainter painter(this);
        QStyleOptionButton option;
        initStyleOption(&option);
        const QString caption = option.text;
        option.text.clear();
        painter.drawControl(QStyle::CE_PushButton, option);

        int flags = Qt::AlignCenter | Qt::TextWordWrap;
        flags |= style()->styleHint(QStyle::SH_UnderlineShortcut, &option, this) ? Qt::TextShowMnemonic
                                                                                  : Qt::TextHideMnemonic;
        const QRect textRect = style()->subElementRect(QStyle::SE_PushButtonContents, &option, this);
        painter.drawItemText(textRect, flags, palette(), isEnabled(), caption, QPalette::ButtonText);
    }
};

Qt::Alignment HorizontalAlignment(std::uint32_t styles)
{
    if (styles & STYLE_ALIGN_CENTER)
        return Qt::AlignHCenter;
    if (styles & STYLE_ALIGN_RIGHT)
        return Qt::AlignRight;
    return Qt::AlignLeft;
}

QWidget* CreateWidget(const DialogControl& control, QWidget* parent)
{
    const QString text = TextOf(control.Text);
    switch (control.Kind) {
    case ControlKind::PushButton:
        if (control.Styles & STYLE_MULTILINE)
            return new MultiLineButton(text, parent);
        return new QPushButton(text, parent);
    case ControlKind::CheckBox:
        return new QCheckBox(text, parent);
    case ControlKind::RadioButton:
        return new QRadioButton(text, parent);
    case ControlKind::GroupBox:
        return new QGroupBox(text, parent);
    case ControlKind::StaticText:
        return new QLabel(text, parent);
    case ControlKind::Edit:
        return new QLineEdit(text, parent);
    case ControlKind::ComboBox:
        return new QComboBox(parent);
    case ControlKind::ListBox:
        return new QListWidget(parent);
    case ControlKind::Picture:
        return new QLabel(parent);
    case ControlKind::TabControl:
        return new QTabWidget(parent);
    }
    return new QWidget(parent);
}

// What the template's kind and styles say beyond position and size. The widget may come from a
// factory, so each step asks for the class it needs.
void ApplyKindAndStyles(QWidget* widget, const DialogControl& control)
{
    const std::uint32_t styles = control.Styles;

    if (auto* button = qobject_cast<QPushButton*>(widget)) {
        // Enter presses only a button that the template makes the default one; Qt buttons of a
        // dialog would otherwise become the default when they get the focus.
        button->setAutoDefault(false);
        button->setDefault(styles & STYLE_DEFAULT_BUTTON);
    }
    if (auto* label = qobject_cast<QLabel*>(widget)) {
        label->setTextFormat(Qt::PlainText);
        if (control.Kind == ControlKind::Picture) {
            label->setPixmap(QPixmap::fromImage(LoadPictureResource(TextOf(control.Text))));
        } else {
            const bool oneLine = styles & STYLE_VCENTER;
            label->setAlignment(HorizontalAlignment(styles) | (oneLine ? Qt::AlignVCenter : Qt::AlignTop));
            label->setWordWrap(!oneLine);
        }
    }
    if (auto* edit = qobject_cast<QLineEdit*>(widget)) {
        edit->setAlignment(HorizontalAlignment(styles) | Qt::AlignVCenter);
        edit->setFrame(styles & STYLE_BORDER);
    }
    if (auto* combo = qobject_cast<QComboBox*>(widget))
        combo->setMaxVisibleItems(ComboVisibleItems);
    if (auto* list = qobject_cast<QListWidget*>(widget)) {
        list->setFrameShape((styles & STYLE_BORDER) ? QFrame::StyledPanel : QFrame::NoFrame);
        list->setVerticalScrollBarPolicy((styles & STYLE_VSCROLL) ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
    }

    // A control that takes the focus at all takes it on a click; Tab reaches only tab stops.
    if (widget->focusPolicy() != Qt::NoFocus)
        widget->setFocusPolicy((styles & STYLE_TABSTOP) ? Qt::StrongFocus : Qt::ClickFocus);
    if (styles & STYLE_DISABLED)
        widget->setEnabled(false);
    if (styles & STYLE_INVISIBLE)
        widget->hide();
}

// The widest part of a static text that cannot be broken: the whole text on one line, else its
// widest word.
int UnbreakableWidth(const QLabel* label)
{
    const QFontMetrics metrics(label->font());
    if (!label->wordWrap())
        return metrics.horizontalAdvance(label->text());
    int widest = 0;
    for (const QString& word : label->text().split(u' '))
        widest = std::max(widest, metrics.horizontalAdvance(word));
    return widest;
}

// The kinds that only show something and let the mouse reach what lies beneath them.
bool LetsTheMouseThrough(ControlKind kind)
{
    return kind == ControlKind::GroupBox || kind == ControlKind::StaticText || kind == ControlKind::Picture;
}

QRect GeometryOf(const DialogControl& control, const QWidget* widget)
{
    QRect geometry = DialogUnitsToPixels(QRect(control.X, control.Y, control.Width, control.Height));
    // The template's height of a combo box includes its dropped list; closed it is as high as Qt
    // draws one.
    if (qobject_cast<const QComboBox*>(widget))
        geometry.setHeight(widget->sizeHint().height());
    return geometry;
}

}  // namespace

QRect DialogUnitsToPixels(const QRect& units)
{
    const auto x = [](int value) { return int(std::lround(value * PixelsPerDialogUnitX)); };
    const auto y = [](int value) { return int(std::lround(value * PixelsPerDialogUnitY)); };
    return QRect(x(units.x()), y(units.y()), x(units.width()), y(units.height()));
}

void BuildDialog(QWidget* host, const DialogTemplate& dialog, const ControlFactory& factory)
{
    // The font first: the controls inherit it, and a combo box's height follows from it.
    host->setFont(DialogFont(host->font(), dialog.FontPointSize));

    std::vector<QWidget*> widgets;
    QButtonGroup* radioGroup = nullptr;
    for (const DialogControl& control : dialog.Controls) {
        QWidget* widget = factory ? factory(control, host) : nullptr;
        if (!widget)
            widget = CreateWidget(control, host);
        widget->setProperty(CONTROL_ID_PROPERTY, control.Id);
        ApplyKindAndStyles(widget, control);
        widget->setGeometry(GeometryOf(control, widget));
        FitControlToText(widget);
        if (auto* combo = qobject_cast<QComboBox*>(widget)) {
            for (QStringView item : DialogInitComboItems(unsigned(dialog.Id), unsigned(control.Id)))
                combo->addItem(item.toString());
        }

        // Radio buttons form one group from a control with STYLE_GROUP up to the next one.
        if (control.Styles & STYLE_GROUP)
            radioGroup = nullptr;
        if (auto* radio = qobject_cast<QRadioButton*>(widget)) {
            if (!radioGroup)
                radioGroup = new QButtonGroup(host);
            radioGroup->addButton(radio);
        }
        widgets.push_back(widget);
    }

    // Template order is the tab order, and the first control lies on top. A group box, a static
    // text or a picture takes no mouse input: a press or the wheel goes to the control beneath it,
    // so a group box listed before the controls inside it leaves them their clicks. Every control
    // is a child of host, so no control lies inside one that lets the mouse through.
    for (std::size_t i = 0; i < widgets.size(); ++i) {
        widgets[i]->lower();
        if (LetsTheMouseThrough(dialog.Controls[i].Kind))
            widgets[i]->setAttribute(Qt::WA_TransparentForMouseEvents);
        if (i > 0)
            QWidget::setTabOrder(widgets[i - 1], widgets[i]);
    }

    const QRect client = DialogUnitsToPixels(QRect(0, 0, dialog.Width, dialog.Height));
    host->setFixedSize(client.size());
    if (dialog.Kind == DialogKind::ModalPopup) {
        host->setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
        host->setWindowTitle(TextOf(dialog.Caption));
    }
}

void BuildDialog(QWidget* host, int templateId, const ControlFactory& factory)
{
    const DialogTemplate* dialog = FindDialogTemplate(templateId);
    if (!dialog)
        qFatal("dialog template %d does not exist", templateId);
    BuildDialog(host, *dialog, factory);
}

void FitControlToText(QWidget* control)
{
    // A check box or radio button needs room for its mark and its text on one line.
    if (auto* button = qobject_cast<QAbstractButton*>(control);
        button && (qobject_cast<QCheckBox*>(button) || qobject_cast<QRadioButton*>(button))) {
        const int missing = button->sizeHint().width() - button->width();
        if (missing > 0)
            button->resize(button->width() + missing, button->height());
        return;
    }
    auto* label = qobject_cast<QLabel*>(control);
    if (!label || !label->pixmap().isNull())
        return;
    // A second line would be cut off below: a text only one line high stays on one line.
    if (label->wordWrap() && label->height() < 2 * QFontMetrics(label->font()).height())
        label->setWordWrap(false);
    const int missing = UnbreakableWidth(label) - label->width();
    if (missing <= 0)
        return;
    QRect geometry = label->geometry();
    const Qt::Alignment alignment = label->alignment() & Qt::AlignHorizontal_Mask;
    if (alignment & Qt::AlignRight)
        geometry.setLeft(geometry.left() - missing);
    else if (alignment & Qt::AlignHCenter)
        geometry.adjust(-missing / 2, 0, missing - missing / 2, 0);
    else
        geometry.setRight(geometry.right() + missing);
    label->setGeometry(geometry);
}

void BindControlFailed(QWidget* window, int id, const char* className)
{
    qFatal("%s has no control %d of class %s", window->metaObject()->className(), id, className);
}
