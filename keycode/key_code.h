#pragma once
// The key code: what one entry of a key layer holds. The device object stores key codes in its
// layers and the key tables name them; both take the type and the empty code from here, so that
// neither needs the other.

#include <cstdint>

// High byte: the kind of the code; low byte: the value within that kind.
using KeyCode = std::uint16_t;

// No key assigned: the code of every entry of an empty layer (two bytes 0xFF of blank flash).
inline constexpr KeyCode KEYCODE_NONE = 0xFFFF;
