#pragma once
// The pointing-device settings record: 16 bytes, laid out alike in the keyboard's reply (reply
// bytes 5 to 19 carry bytes 0 to 14) and in the Keytable file.

#include <algorithm>
#include <array>
#include <cstdint>
#include <span>

// What the pointing device is (byte 0).
enum MouseFunction : std::uint8_t {
    MOUSE_FN_TRACKBALL = 0,
    MOUSE_FN_JOYSTICK = 1,
    MOUSE_FN_QUADRANT = 2,
    MOUSE_FN_QUADRANT_SLOW = 3,
    MOUSE_FN_OFF = 0xFF,
};

// Option switches (byte 1).
enum MouseOption : std::uint8_t {
    MOUSE_OPT_ANALOG_WHEEL = 0x01,
    MOUSE_OPT_OPTICAL_WHEEL = 0x02,
    MOUSE_OPT_AUTO_CENTER = 0x04,
    MOUSE_OPT_AUTO_RANGE = 0x08,
    MOUSE_OPT_REDUCE_RANGE = 0x10,
    MOUSE_OPT_INVERT_X = 0x20,
    MOUSE_OPT_INVERT_Y = 0x40,
    MOUSE_OPT_INVERT_Z = 0x80,
};

// Ballistic switches (byte 6, bits 0 to 3).
enum BallisticOption : std::uint8_t {
    BALLISTIC_X = 0x01,
    BALLISTIC_Y = 0x02,
    BALLISTIC_Z = 0x04,
    BALLISTIC_Z_SLOW = 0x08,
};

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

using MouseSettingsBytes = std::array<std::uint8_t, sizeof(MouseSettings)>;

// The record from its 16 bytes in record order.
inline MouseSettings MouseSettingsFromBytes(std::span<const std::uint8_t, sizeof(MouseSettings)> bytes)
{
    MouseSettings record;
    record.Function = bytes[0];
    record.Options = bytes[1];
    record.AxisMin = bytes[2];
    record.AxisMax = bytes[3];
    record.DeadZoneXY = bytes[4];
    record.DeadZoneZ = bytes[5];
    record.BallisticOptions = bytes[6];
    std::copy_n(bytes.begin() + 7, record.BallisticTable.size(), record.BallisticTable.begin());
    record.Reserved = bytes[15];
    return record;
}

// The 16 bytes of the record in record order.
inline MouseSettingsBytes MouseSettingsToBytes(const MouseSettings& record)
{
    MouseSettingsBytes bytes = {record.Function,   record.Options,    record.AxisMin,         record.AxisMax,
                                record.DeadZoneXY, record.DeadZoneZ, record.BallisticOptions};
    std::copy(record.BallisticTable.begin(), record.BallisticTable.end(), bytes.begin() + 7);
    bytes[15] = record.Reserved;
    return bytes;
}
