#pragma once
// The whole configuration as the user and the keyboard see it: the device object's image, layers,
// macros and lock code, and what every page's controls show. Two snapshots are equal only when
// nothing of it changed; when they are not, the comparison names each part that differs. And a
// configuration unlike the empty one to start from.

#include "controls/dialog_builder.h"
#include "controls/hex_edit.h"
#include "helpers/editor_window.h"
#include "pages/form_view_custom.h"
#include "pages/form_view_layer_default.h"
#include "pages/form_view_layer_fn1.h"
#include "pages/form_view_layer_fn2.h"
#include "pages/form_view_macro.h"
#include "pages/form_view_mouse.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QStringList>

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <iterator>
#include <sstream>
#include <string>
#include <type_traits>
#include <vector>

// A value as a failure message shows it: numbers in hexadecimal, like the bytes they stand for.
template <class T>
std::string ShownValue(const T& value)
{
    if constexpr (std::is_integral_v<T> && !std::is_same_v<T, bool>) {
        std::ostringstream text;
        text << "0x" << std::hex << std::uppercase << +value;
        return text.str();
    } else {
        return testing::PrintToString(value);
    }
}

// Where actual parts from expected: "[index]: actual against expected" at the first entry that
// differs and how many more do, then the two lengths if they differ; empty when they are equal.
template <class Range>
std::string DifferenceOf(const Range& actual, const Range& expected)
{
    if (actual == expected)
        return {};
    const auto actualSize = std::size(actual);
    const auto expectedSize = std::size(expected);
    std::string first;
    std::size_t differing = 0;
    auto a = std::begin(actual);
    auto e = std::begin(expected);
    for (std::size_t i = 0; i < std::min<std::size_t>(actualSize, expectedSize); ++i, ++a, ++e) {
        if (*a == *e)
            continue;
        if (!differing++)
            first = '[' + std::to_string(i) + "]: " + ShownValue(*a) + " against " + ShownValue(*e);
    }
    std::string text = first;
    if (differing > 1)
        text += ", and " + std::to_string(differing - 1) + " more entries differ";
    if (actualSize != expectedSize)
        text += (text.empty() ? "" : ", ") + std::to_string(actualSize) + " entries against " + std::to_string(expectedSize);
    return text;
}

// Equal, or a failure that says where actual parts from expected.
template <class Range>
testing::AssertionResult SameEntries(const Range& actual, const Range& expected)
{
    const std::string difference = DifferenceOf(actual, expected);
    if (difference.empty())
        return testing::AssertionSuccess();
    return testing::AssertionFailure() << difference;
}

// What a snapshot holds; compared as a whole, so that no part can be left out of the comparison.
struct SnapshotParts {
    std::array<KeyLayer, LAYER_COUNT> Layers;
    std::array<MacroRecord, MACRO_COUNT> Macros;
    ConfigImage Image;
    LockCodeBytes LockCode;
    std::vector<KeyCode> KeyCodes;
    QStringList KeyCaptions;
    std::vector<bool> KeysEnabled;
    std::array<std::uint8_t, 32> ShownMacro;
    // Every control of every page: its id with its text, check state, enabled state and selection.
    QStringList PageControls;
    int Shown;

    bool operator==(const SnapshotParts&) const = default;
};

struct Snapshot : SnapshotParts {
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
        Shown = window.Tabs().CurrentPage;
    }

    // Equal, or a failure that names each part that differs and where, for EXPECT_TRUE(a == b).
    testing::AssertionResult operator==(const Snapshot& other) const
    {
        if (SnapshotParts::operator==(other))
            return testing::AssertionSuccess();
        testing::AssertionResult result = testing::AssertionFailure();
        const auto compare = [&result](const std::string& part, const auto& actual, const auto& expected) {
            const std::string difference = DifferenceOf(actual, expected);
            if (!difference.empty())
                result << "\n  " << part << (difference.front() == '[' ? "" : ": ") << difference;
        };
        for (std::size_t i = 0; i < Layers.size(); ++i)
            compare("Layers[" + std::to_string(i) + ']', Layers[i], other.Layers[i]);
        for (std::size_t i = 0; i < Macros.size(); ++i)
            compare("Macros[" + std::to_string(i) + ']', Macros[i], other.Macros[i]);
        compare("Image", Image, other.Image);
        compare("LockCode", LockCode, other.LockCode);
        compare("KeyCodes", KeyCodes, other.KeyCodes);
        compare("KeyCaptions", KeyCaptions, other.KeyCaptions);
        compare("KeysEnabled", KeysEnabled, other.KeysEnabled);
        compare("ShownMacro", ShownMacro, other.ShownMacro);
        compare("PageControls", PageControls, other.PageControls);
        if (Shown != other.Shown)
            result << "\n  Shown: page " << Shown << " against page " << other.Shown;
        return result;
    }
};

// A configuration as after a download and some edits: every layer, macro and image byte changed,
// the image not yet built from the edits, an FN key linked to the FN1 page, macro 9 shown, the
// settings pages off their defaults, the FN2 page shown.
inline void ChangeConfiguration(EditorWindow& window)
{
    CQelView& view = window.View();
    for (std::size_t i = 0; i < IMAGE_BYTES; ++i)
        view.Device.Image[i] = std::uint8_t(i * 7);
    view.Device.LoadLayersFromImage();
    view.Device.LoadMacrosFromImage();
    for (std::size_t i = 0; i < IMAGE_BYTES; ++i)
        view.Device.Image[i] = std::uint8_t(i * 5);
    view.DefaultPage->LoadLayer();
    view.Fn1Page->LoadLayer();
    view.Fn2Page->LoadLayer();
    view.Fn1Page->LinkKey(view.DefaultPage->Keys[3].Column, view.DefaultPage->Keys[3].Row, 0x00FB, 3);
    view.MacroPage->MacroNumberList->setCurrentIndex(9);
    view.MacroPage->ShowSelectedMacro();
    view.MacroPage->ShownMacro.fill(0x11);
    view.Device.LockCode = {1, 2, 3, 4, 5, 6, 7, 8};

    MouseSettings mouse;
    mouse.Function = MOUSE_FN_JOYSTICK;
    mouse.Options = MOUSE_OPT_INVERT_Y | MOUSE_OPT_AUTO_CENTER;
    mouse.AxisMin = 17;
    mouse.AxisMax = 230;
    mouse.DeadZoneXY = 4;
    mouse.DeadZoneZ = 6;
    mouse.BallisticOptions = BALLISTIC_Z;
    mouse.BallisticTable = {9, 8, 7, 6, 5, 4, 3, 2};
    view.MousePage->LoadSettings(mouse);
    for (std::size_t i = 0; i < view.CustomPage->CustomByteEdits.size(); ++i)
        view.CustomPage->CustomByteEdits[i]->setText(QString::number(i % 10) + u'C');
    view.CustomPage->Fn1LockKeyList->setCurrentIndex(LOCK_KEY_KANA);
    view.CustomPage->Fn2LockKeyList->setCurrentIndex(LOCK_KEY_SCROLL);
    ClickTab(window.Tabs(), 2);
}
