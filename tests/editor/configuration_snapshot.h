#pragma once
// The whole configuration as the user and the keyboard see it: the device object's image, layers,
// macros and lock code, and what every page's controls show. Two snapshots are equal only when
// nothing of it changed.

#include "dialog_builder.h"
#include "editor_window.h"
#include "form_view_layer_default.h"
#include "form_view_layer_fn1.h"
#include "form_view_layer_fn2.h"
#include "form_view_macro.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>

struct Snapshot {
    std::array<KeyLayer, LAYER_COUNT> Layers;
    std::array<MacroRecord, MACRO_COUNT> Macros;
    ConfigImage Image;
    LockCodeBytes LockCode;
    std::vector<KeyCode> KeyCodes;
    QStringList KeyCaptions;
    std::vector<bool> KeysEnabled;
    std::array<std::uint8_t, 32> ShownMacro;
    int Shown;
    // Every control of every page: its id with its text, check state and selection.
    QStringList PageControls;

    explicit Snapshot(EditorWindow& window)
    {
        CQelView& view = window.View();
        Layers = view.Device.Layers;
        Macros = view.Device.Macros;
        Image = view.Device.Image;
        LockCode = view.Device.LockCode;
        for (CFormViewLayer* page : {static_cast<CFormViewLayer*>(view.DefaultPage),
                                     static_cast<CFormViewLayer*>(view.Fn1Page),
                                     static_cast<CFormViewLayer*>(view.Fn2Page)}) {
            for (const KeyButton& key : page->Keys) {
                KeyCodes.push_back(key.Code);
                KeyCaptions << key.Button->text();
                KeysEnabled.push_back(key.Button->isEnabled());
            }
        }
        ShownMacro = view.MacroPage->ShownMacro;
        Shown = window.Tabs().CurrentPage;
        for (int i = 0; i < window.Tabs().PageCount; ++i) {
            for (const QWidget* control : window.Tabs().Pages[i]->findChildren<QWidget*>()) {
                const QString id = QStringLiteral("%1/%2 ").arg(i).arg(ControlIdOf(control));
                if (auto* button = qobject_cast<const QAbstractButton*>(control))
                    PageControls << id + button->text() + (button->isChecked() ? " on" : " off")
                                        + (button->isEnabled() ? "" : " disabled");
                else if (auto* edit = qobject_cast<const QLineEdit*>(control))
                    PageControls << id + edit->text();
                else if (auto* list = qobject_cast<const QComboBox*>(control))
                    PageControls << id + QString::number(list->currentIndex());
            }
        }
    }
    bool operator==(const Snapshot&) const = default;
};

// A configuration as after a download and some edits: every layer, macro and image byte changed,
// an FN key linked to the FN1 page, the FN2 page shown.
inline void ChangeConfiguration(EditorWindow& window)
{
    CQelView& view = window.View();
    for (std::size_t i = 0; i < IMAGE_BYTES; ++i)
        view.Device.Image[i] = std::uint8_t(i * 7);
    view.Device.LoadLayersFromImage();
    view.Device.LoadMacrosFromImage();
    view.DefaultPage->LoadLayer();
    view.Fn1Page->LoadLayer();
    view.Fn2Page->LoadLayer();
    view.Fn1Page->LinkKey(view.DefaultPage->Keys[3].Column, view.DefaultPage->Keys[3].Row, 0x00FB, 3);
    view.MacroPage->ShownMacro.fill(0x11);
    view.Device.LockCode = {1, 2, 3, 4, 5, 6, 7, 8};
    ClickTab(window.Tabs(), 2);
}
