#pragma once
// The pointing-device settings record: 16 bytes, laid out alike in the keyboard's reply (reply
// bytes 5 to 19 carry bytes 0 to 14) and in the Keytable file.

#include <array>
#include <cstdint>

struct MouseSettings {
    std::uint8_t Function = 0;          // a MouseFunction code
    std::uint8_t Options = 0;           // MOUSE_OPT_* bits
    std::uint8_t AxisMin = 0;
    std::uint8_t AxisMax = 0;
    std::uint8_t DeadZoneXY = 0;
    std::uint8_t DeadZoneZ = 0;
    std::uint8_t BallisticOptions = 0;  // BALLISTIC_* bits 0 to 3
    std::array<std::uint8_t, 8> BallisticTable = {};
    std::uint8_t Reserved = 0xFF;
};
static_assert(sizeof(MouseSettings) == 16, "MouseSettings is the 16-byte record of the keyboard");
