#pragma once
// What the three layer pages (Default, FN1, FN2) share: 30 key buttons at fixed positions of the
// keyboard matrix, each captioned with the code that the page's layer holds there; a click edits
// the key through the key selection dialog.

#include "device/usb_device.h"
#include "keytables/key_tables.h"

#include <QWidget>

#include <array>
#include <cstdint>

class QPushButton;

inline constexpr int KEY_BUTTON_COUNT = 30;

struct KeyButton {
    std::uint8_t Number = 0;  // 0 to 29: the key's place in Keys, which a click on its button edits
    std::uint8_t Column = 0;  // matrix column, 0 to 15
    std::uint8_t Row = 0;     // matrix row, 0 to 23
    KeyCode Code = KEYCODE_NONE;
    QPushButton* Button = nullptr;
};

// The caption of a key button for code: empty for none, else the key's label, with a first line
// for its kind or its modifier.
QString KeyCaption(KeyCode code);

class CFormViewLayer : public QWidget {
    Q_OBJECT

public:
    CUsbDevice* Device = nullptr;  // not owned; set by the view before any use
    std::array<KeyButton, KEY_BUTTON_COUNT> Keys;

    // Every key to its matrix position with no code, its button enabled; the layer is not read.
    void ResetKeys();
    // Every key takes its code from the page's layer, its button enabled: a loaded layer links
    // nothing.
    virtual void LoadLayer();
    void UpdateKeyCaption(int index);
    // Runs the key selection dialog for key index at column, row and stores the code chosen.
    void EditKey(std::uint8_t column, std::uint8_t row, int index);

protected:
    CFormViewLayer(int templateId, LayerIndex layer, QWidget* parent);

    // Runs in EditKey once a code was chosen, before it is stored; previous is the key's code
    // until then. The Default page links its FN keys here.
    virtual void OnKeyChosen(std::uint8_t column, std::uint8_t row, KeyCode previous, KeyCode code, int index);

    // The FN pages make this public: the Default page places a code on them with it, and the key
    // cannot be clicked while it holds one.
    void LinkKey(std::uint8_t column, std::uint8_t row, KeyCode code, int index);

    // The code of the page's layer at the key's position.
    KeyCode LayerEntry(const KeyButton& key) const;

private:
    void DoDataExchange();
    void OnInitDialog();
    // Stores code for key index: in the layer at column, row and on the button.
    void SetKeyCode(std::uint8_t column, std::uint8_t row, KeyCode code, int index);

    LayerIndex Layer;
};
