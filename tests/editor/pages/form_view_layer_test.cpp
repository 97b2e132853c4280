// The three layer pages on one device object: key positions, captions, editing through the real
// key dialog, the FN links of the Default page, and the debugger traces.

#include "controls/dialog_builder.h"
#include "dialogs/dialog_key_select.h"
#include "helpers/debug_capture.h"
#include "helpers/modal_helper.h"
#include "pages/form_view_layer_default.h"
#include "pages/form_view_layer_fn1.h"
#include "pages/form_view_layer_fn2.h"

#include <QPushButton>

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <functional>

namespace {

// The debugger trace written when a Default key is set to no key; the test counts it by its exact
// text.
const QString KeyClearedText = QStringLiteral("Key löschen\n");

// Layer index (row * 16 + column) of keys 0 to 29.
constexpr std::array<int, KEY_BUTTON_COUNT> KeyLayerIndex = {
    108, 140, 76, 44, 12, 109, 141, 77, 45, 13, 110, 142, 78, 46, 14,
    111, 143, 79, 47, 15, 98,  130, 66, 34, 2,  99,  131, 67, 35, 3,
};

// True when entry is the layer index of one of the 30 keys; this separates key entries from
// entries no page may write.
bool IsKeyIndex(int entry)
{
    return std::find(KeyLayerIndex.begin(), KeyLayerIndex.end(), entry) != KeyLayerIndex.end();
}

// Chooses code in the dialog as a user would, and confirms it.
void ChooseCode(CDialogKeySelect& dialog, KeyCode code)
{
    // The high byte picks how to choose. No key uses button 1047, a macro kind uses the macro
    // list, 0xE0 to 0xE7 uses a modifier plus a key, and any other code is a plain key with
    // modifier row 0.
    const std::uint8_t high = code >> 8;
    if (code == KEYCODE_NONE) {
        ClickButton(BindControl<QPushButton>(&dialog, 1047));
    } else if (high == KEYKIND_MACRO) {
        // Macro n is row n + 1 of the list, so 0x0210 is row 17.
        ActivateItem(dialog.MacroList, (code & 0xFF) + 1);
    } else if (high >= 0xE0 && high <= 0xE7) {
        ActivateItem(dialog.KeyList, int(FindRowByCode(KeyCodeTable, code & 0xFF)));
        // The modifier row is the high byte minus 0xE0, plus 1: 0xE204 selects the key row of 0x04
        // and modifier row 3.
        ActivateItem(dialog.ModifierList, high - 0xE0 + 1);
    } else {
        ActivateItem(dialog.KeyList, int(FindRowByCode(KeyCodeTable, code)));
        ActivateItem(dialog.ModifierList, 0);
    }
    ClickButton(dialog.OkButton);
}

class LayerPages : public testing::Test {
protected:
    // All three pages edit the same CUsbDevice. Default gets pointers to the FN pages so it can
    // link keys on them.
    LayerPages()
    {
        for (CFormViewLayer* page : Pages()) {
            page->Device = &Device;
            page->show();
        }
        Default.Fn1Page = &Fn1;
        Default.Fn2Page = &Fn2;
    }

    // The same order as the layers listed in EachPageLoadsItsOwnLayer.
    std::array<CFormViewLayer*, 3> Pages() { return {&Default, &Fn1, &Fn2}; }

    // Clicks key index of page and answers the key dialog with answer.
    void Click(CFormViewLayer& page, int index, const std::function<void(CDialogKeySelect&)>& answer)
    {
        // The answer is armed before the click, because the click runs the dialog modally and
        // returns only after it closes.
        ModalAnswer<CDialogKeySelect> modal(answer);
        // A failed ASSERT returns only from this helper; ModalAnswer's destructor then also
        // reports that no dialog came.
        ASSERT_TRUE(page.Keys[index].Button->isEnabled());
        ClickButton(page.Keys[index].Button);
        EXPECT_TRUE(modal.Answered());
    }

    // Sets key index of page to code through the key dialog.
    void SetKey(CFormViewLayer& page, int index, KeyCode code)
    {
        Click(page, index, [code](CDialogKeySelect& dialog) { ChooseCode(dialog, code); });
    }

    // Reads the device entry at the key's matrix index in layer.
    KeyCode Entry(LayerIndex layer, int index) { return Device.Layers[layer][KeyLayerIndex[index]]; }

    CUsbDevice Device;
    CFormViewDefault Default;
    CFormViewFn1 Fn1;
    CFormViewFn2 Fn2;
};

TEST_F(LayerPages, KeysStandAtTheirMatrixPositions)
{
    for (CFormViewLayer* page : Pages()) {
        for (int i = 0; i < KEY_BUTTON_COUNT; ++i) {
            const KeyButton& key = page->Keys[i];
            EXPECT_EQ(key.Number, i);
            // For example, key 0 sits at row 6, column 12, which gives 6 * 16 + 12 = 108.
            EXPECT_EQ(key.Row * 16 + key.Column, KeyLayerIndex[i]) << i;
            EXPECT_EQ(key.Code, KEYCODE_NONE);
            // Buttons carry control ids 1001 to 1030 in key order.
            EXPECT_EQ(key.Button->property("controlId").toInt(), 1001 + i);
            EXPECT_TRUE(key.Button->text().isEmpty());
            EXPECT_TRUE(key.Button->isEnabled());
        }
    }
}

TEST_F(LayerPages, EachPageLoadsItsOwnLayer)
{
    for (std::size_t layer = 0; layer < LAYER_COUNT; ++layer) {
        for (std::size_t entry = 0; entry < LAYER_ENTRIES; ++entry)
            Device.Layers[layer][entry] = KeyCode(layer << 12 | entry);
    }
    for (CFormViewLayer* page : Pages())
        page->LoadLayer();
    const std::array layers = {LAYER_DEFAULT, LAYER_FN1, LAYER_FN2};
    for (std::size_t p = 0; p < layers.size(); ++p) {
        for (int i = 0; i < KEY_BUTTON_COUNT; ++i)
            EXPECT_EQ(Pages()[p]->Keys[i].Code, KeyCode(layers[p] << 12 | KeyLayerIndex[i])) << p << " " << i;
    }
}

struct CaptionCase {
    KeyCode Code;
    const char16_t* Caption;
};

TEST_F(LayerPages, ButtonsAreCaptionedFromTheirCodes)
{
    const CaptionCase cases[] = {
        {0xFFFF, u""},
        {0x0004, u"A"},
        {0x00FF, u"FN1"},
        {0x00FD, u"Lock FN1"},
        {0x00E0, u"L-Ctr"},  // a modifier as a key of its own
        {0x0031, u"\\"},
        {0x0034, u"\""},
        {0xE204, u"L-ALT\nA"},
        {0xE7FF, u"R-GUI\nFN1"},
        {0xE000, u"L-CTRL\n"},  // no row has 0x0000
        {0xE0FE, u"L-CTRL\nFN2"},
        {0x0105, u"Media\nNext Track"},
        {0x0120, u"Media\n"},
        {0x0310, u"Mouse\nMouse L-Btn"},
        {0x020C, u"Macro: 12"},
        {0x02AF, u"Macro: 175"},
        {0x02FF, u"Macro: 255"},
        {0x0401, u"LED\n"},
        {0x0507, u"Usermacro\n"},
        {0x0000, u""},
        {0x0604, u"A"},  // high byte 0x06 names no kind and no modifier
        {0x00C7, u"Keypad &&"},      // shown as "Keypad &", not as a shortcut mark
        {0x00C8, u"Keypad &&&&"},    // shown as "Keypad &&"
    };
    for (const CaptionCase& c : cases) {
        // Only key 17 of FN2 is rewritten for each case, and the whole layer is reloaded, so the
        // caption comes from the new code alone.
        Device.Layers[LAYER_FN2][KeyLayerIndex[17]] = c.Code;
        Fn2.LoadLayer();
        EXPECT_EQ(Fn2.Keys[17].Button->text(), QString::fromUtf16(c.Caption)) << std::hex << c.Code;
    }
}

TEST_F(LayerPages, OkStoresTheChosenCodeInLayerAndCaption)
{
    // Each page writes its own layer, so setting key 7 on all three fills the same entry in each
    // layer.
    for (CFormViewLayer* page : {static_cast<CFormViewLayer*>(&Default), static_cast<CFormViewLayer*>(&Fn1),
                                 static_cast<CFormViewLayer*>(&Fn2)}) {
        SetKey(*page, 7, 0xE204);
        EXPECT_EQ(page->Keys[7].Code, 0xE204);
        EXPECT_EQ(page->Keys[7].Button->text(), QStringLiteral("L-ALT\nA"));
    }
    EXPECT_EQ(Entry(LAYER_DEFAULT, 7), 0xE204);
    EXPECT_EQ(Entry(LAYER_FN1, 7), 0xE204);
    EXPECT_EQ(Entry(LAYER_FN2, 7), 0xE204);
}

TEST_F(LayerPages, TheDialogOpensOnTheKeysCode)
{
    // 0x0210 is macro 16, so the dialog should open with macro row 17 current.
    SetKey(Default, 3, 0x0210);
    Click(Default, 3, [](CDialogKeySelect& dialog) {
        EXPECT_EQ(dialog.MacroList->currentIndex(), 17);
        ClickButton(dialog.CancelButton);
    });
}

TEST_F(LayerPages, CancelChangesNothing)
{
    SetKey(Default, 4, 0x00FF);
    Click(Default, 4, [](CDialogKeySelect& dialog) {
        // Choosing no key in the dialog and then cancelling must leave the Default key and its FN1
        // link, still disabled, as they were.
        ClickButton(BindControl<QPushButton>(&dialog, 1047));
        ClickButton(dialog.CancelButton);
    });
    EXPECT_EQ(Default.Keys[4].Code, 0x00FF);
    EXPECT_EQ(Default.Keys[4].Button->text(), QStringLiteral("FN1"));
    EXPECT_EQ(Entry(LAYER_DEFAULT, 4), 0x00FF);
    EXPECT_EQ(Fn1.Keys[4].Code, 0x00FF);
    EXPECT_FALSE(Fn1.Keys[4].Button->isEnabled());
}

// What an FN page shows at one key: code, layer entry and whether the key can be clicked.
struct FnKey {
    KeyCode Code;
    bool Enabled;
};

constexpr KeyCode Unchanged = 0x0005;  // what an FN layer held at the key before
constexpr KeyCode NoStep = 0x1234;     // a case without a second choice

struct LinkCase {
    const char* Name;
    KeyCode First, Second;  // chosen for the Default key, one after the other
    FnKey OnFn1, OnFn2;
    const char16_t* Caption;  // of the linked key on its FN page
    KeyCode Loaded = KEYCODE_NONE;  // what the Default layer held at the key before
};

TEST_F(LayerPages, DefaultKeysLinkTheirFnCodes)
{
    const FnKey untouched = {Unchanged, true};
    const FnKey cleared = {KEYCODE_NONE, true};
    const LinkCase cases[] = {
        {"FN1", 0x00FF, NoStep, {0x00FF, false}, untouched, u"FN1"},
        {"locking FN1", 0x00FD, NoStep, {0x00FD, false}, untouched, u"Lock FN1"},
        {"sticky FN1", 0x00FB, NoStep, {0x00FB, false}, untouched, u"Sticky FN1"},
        {"FN2", 0x00FE, NoStep, untouched, {0x00FE, false}, u"FN2"},
        {"locking FN2", 0x00FC, NoStep, untouched, {0x00FC, false}, u"Lock FN2"},
        {"sticky FN2", 0x00FA, NoStep, untouched, {0x00FA, false}, u"Sticky FN2"},
        {"modifier with FN2", 0xE0FE, NoStep, untouched, {0xE0FE, false}, u"L-CTRL\nFN2"},
        {"plain key", 0x0004, NoStep, untouched, untouched, nullptr},
        {"FN1 cleared", 0x00FF, KEYCODE_NONE, cleared, untouched, nullptr},
        {"locking FN1 cleared", 0x00FD, KEYCODE_NONE, cleared, untouched, nullptr},
        {"sticky FN1 cleared", 0x00FB, KEYCODE_NONE, cleared, untouched, nullptr},
        {"FN2 cleared", 0x00FE, KEYCODE_NONE, untouched, cleared, nullptr},
        {"locking FN2 cleared", 0x00FC, KEYCODE_NONE, untouched, cleared, nullptr},
        {"sticky FN2 cleared", 0x00FA, KEYCODE_NONE, untouched, cleared, nullptr},
        {"FN1 replaced by a key", 0x00FF, 0x0004, cleared, untouched, nullptr},
        {"FN1 replaced by a macro", 0x00FF, 0x0203, cleared, untouched, nullptr},
        {"FN1 replaced by FN2", 0x00FF, 0x00FE, cleared, {0x00FE, false}, u"FN2"},
        {"FN1 replaced by locking FN1", 0x00FF, 0x00FD, {0x00FD, false}, untouched, u"Lock FN1"},
        {"FN1 given a modifier", 0x00FF, 0xE0FF, {0xE0FF, false}, untouched, u"L-CTRL\nFN1"},
        {"modifier with FN2 replaced by a key", 0xE0FE, 0xE004, untouched, cleared, nullptr},
        // Loaded so, the FN1 key holds a code of the FN1 layer's own, not a copy of the Default key:
        // another code leaves it, clearing the Default key clears it all the same.
        {"loaded FN1 replaced by a key", 0x0004, NoStep, untouched, untouched, nullptr, 0x00FF},
        {"loaded FN1 cleared", KEYCODE_NONE, NoStep, cleared, untouched, nullptr, 0x00FF},
    };
    constexpr int key = 12;
    for (const LinkCase& c : cases) {
        SCOPED_TRACE(c.Name);
        // Layers are reset and all pages reloaded for each case, because the cases share one
        // device and one set of pages.
        Device.Layers[LAYER_FN1][KeyLayerIndex[key]] = Unchanged;
        Device.Layers[LAYER_FN2][KeyLayerIndex[key]] = Unchanged;
        Device.Layers[LAYER_DEFAULT][KeyLayerIndex[key]] = c.Loaded;
        for (CFormViewLayer* page : Pages())
            page->LoadLayer();

        SetKey(Default, key, c.First);
        // NoStep marks cases with a single choice.
        if (c.Second != NoStep)
            SetKey(Default, key, c.Second);

        const KeyCode last = c.Second != NoStep ? c.Second : c.First;
        EXPECT_EQ(Entry(LAYER_DEFAULT, key), last);
        // Pairs each FN page with what the case expects at the key on it.
        const std::array<std::pair<CFormViewLayer*, FnKey>, 2> expected = {{{&Fn1, c.OnFn1}, {&Fn2, c.OnFn2}}};
        for (std::size_t p = 0; p < 2; ++p) {
            const auto [page, want] = expected[p];
            const LayerIndex layer = p == 0 ? LAYER_FN1 : LAYER_FN2;
            EXPECT_EQ(page->Keys[key].Code, want.Code) << "FN" << p + 1;
            EXPECT_EQ(Entry(layer, key), want.Code) << "FN" << p + 1;
            EXPECT_EQ(page->Keys[key].Button->isEnabled(), want.Enabled) << "FN" << p + 1;
            // Only a linked, disabled key is checked for its caption; it shows the code copied
            // from the Default key.
            if (!want.Enabled) {
                EXPECT_EQ(page->Keys[key].Button->text(), QString::fromUtf16(c.Caption)) << "FN" << p + 1;
            }
            // A cleared FN key shows no text as well as holding no code.
            if (want.Code == KEYCODE_NONE) {
                EXPECT_TRUE(page->Keys[key].Button->text().isEmpty()) << "FN" << p + 1;
            }
        }
    }
}

TEST_F(LayerPages, ClearingAnEmptyDefaultKeyLeavesTheFnPagesAndIsTraced)
{
    // Both FN layers hold Unchanged at key 0, so a clear that spread to them would show up.
    Device.Layers[LAYER_FN1][KeyLayerIndex[0]] = Unchanged;
    Device.Layers[LAYER_FN2][KeyLayerIndex[0]] = Unchanged;
    Fn1.LoadLayer();
    Fn2.LoadLayer();
    DebugCapture debug;
    SetKey(Default, 0, KEYCODE_NONE);
    // Clearing the empty key writes the trace exactly once.
    EXPECT_EQ(debug.Texts().count(KeyClearedText), 1);
    EXPECT_EQ(Entry(LAYER_FN1, 0), Unchanged);
    EXPECT_EQ(Entry(LAYER_FN2, 0), Unchanged);
    EXPECT_EQ(Fn1.Keys[0].Code, Unchanged);

    debug.Clear();
    SetKey(Default, 0, 0x00FF);
    EXPECT_FALSE(debug.Texts().contains(KeyClearedText));
}

TEST_F(LayerPages, NewAndLoadingEnableEveryFnKeyAgain)
{
    // Both passes link keys 5 and 6 first, then free them with ResetKeys or LoadLayer on the FN
    // pages.
    for (void (CFormViewLayer::*reload)() : {&CFormViewLayer::ResetKeys, &CFormViewLayer::LoadLayer}) {
        SetKey(Default, 5, 0x00FF);
        SetKey(Default, 6, 0x00FE);
        ASSERT_FALSE(Fn1.Keys[5].Button->isEnabled());
        ASSERT_FALSE(Fn2.Keys[6].Button->isEnabled());

        (Fn1.*reload)();
        (Fn2.*reload)();
        for (CFormViewLayer* page : {static_cast<CFormViewLayer*>(&Fn1), static_cast<CFormViewLayer*>(&Fn2)}) {
            for (const KeyButton& key : page->Keys)
                EXPECT_TRUE(key.Button->isEnabled()) << key.Number;
        }
        // New only empties the buttons; loading shows what the layers hold.
        const bool loaded = reload == &CFormViewLayer::LoadLayer;
        EXPECT_EQ(Fn1.Keys[5].Code, loaded ? 0x00FF : KEYCODE_NONE);
        EXPECT_EQ(Fn1.Keys[5].Button->text(), loaded ? QStringLiteral("FN1") : QString());
        // ResetKeys empties the button but not the layer, so the entry still holds 0x00FF in both
        // passes.
        EXPECT_EQ(Entry(LAYER_FN1, 5), 0x00FF);

        // The freed key can be edited again.
        SetKey(Fn1, 5, 0x0006);
        EXPECT_EQ(Entry(LAYER_FN1, 5), 0x0006);
        // Clearing the Default keys removes the links, so the next pass starts from the same state
        // as the first.
        SetKey(Default, 5, KEYCODE_NONE);
        SetKey(Default, 6, KEYCODE_NONE);
    }
}

TEST_F(LayerPages, TheFn1PageTracesEveryKeyItLoads)
{
    Device.Layers[LAYER_FN1][KeyLayerIndex[1]] = 0xE0FF;
    DebugCapture debug;
    Fn1.LoadLayer();
    ASSERT_EQ(debug.Texts().size(), 30);
    // Each trace reads column|row : code in hex. Key 0 at 108 = 6 * 16 + 12 gives 12|6, key 1 at
    // 140 gives 12|8, and key 29 at 3 gives 3|0.
    EXPECT_EQ(debug.Texts()[0], QStringLiteral("12|6 : FFFF\n"));
    EXPECT_EQ(debug.Texts()[1], QStringLiteral("12|8 : E0FF\n"));
    EXPECT_EQ(debug.Texts()[29], QStringLiteral("3|0 : FFFF\n"));

    debug.Clear();
    Default.LoadLayer();
    Fn2.LoadLayer();
    Default.ResetKeys();
    // Only the FN1 page's loading traces keys; loading Default and FN2, and resetting, write
    // nothing.
    EXPECT_TRUE(debug.Texts().isEmpty());
}

TEST_F(LayerPages, OnlyTheThirtyKeyEntriesAreEverWritten)
{
    // Every entry starts from a value built from its layer and index, to show later whether any
    // write touched it.
    auto sentinel = [](std::size_t layer, std::size_t entry) { return KeyCode(0x7000 | layer << 9 | entry); };
    for (std::size_t layer = 0; layer < LAYER_COUNT; ++layer) {
        for (std::size_t entry = 0; entry < LAYER_ENTRIES; ++entry)
            Device.Layers[layer][entry] = sentinel(layer, entry);
    }
    for (CFormViewLayer* page : Pages())
        page->LoadLayer();

    for (int i = 0; i < KEY_BUTTON_COUNT; ++i) {
        SetKey(Fn1, i, 0x0004);
        SetKey(Fn2, i, 0x0005);
        // Choosing FN1 on the Default key links it, which replaces FN1's 0x0004 with 0x00FF at the
        // same key.
        SetKey(Default, i, 0x00FF);  // links FN1
    }
    // ResetKeys only empties buttons; the layers must still hold what was set.
    for (CFormViewLayer* page : Pages())
        page->ResetKeys();

    for (std::size_t layer = 0; layer < LAYER_COUNT; ++layer) {
        ASSERT_EQ(Device.Layers[layer].size(), LAYER_ENTRIES);
        for (std::size_t entry = 0; entry < LAYER_ENTRIES; ++entry) {
            // Non-key entries keep their starting value. At key entries, FN2 keeps 0x0005, while
            // Default and FN1 both end with 0x00FF from the link.
            const KeyCode expected = !IsKeyIndex(int(entry))          ? sentinel(layer, entry)
                                     : layer == LAYER_FN2             ? KeyCode(0x0005)
                                                                      : KeyCode(0x00FF);
            EXPECT_EQ(Device.Layers[layer][entry], expected) << layer << " " << entry;
        }
    }
}

}  // namespace
