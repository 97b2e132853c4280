#pragma once
// The PC scan codes by which the key dialogs recognise a released key.

#include <cstdint>

// The set-1 scan code of a key, 0x100 added for an extended key, as the key tables hold it, from
// the key code that Qt reports in QKeyEvent::nativeScanCode() on X11 and Wayland (the Linux input
// code + 8); 0 for a key that has no such code.
std::uint16_t PcScanCodeFromNative(std::uint32_t nativeScanCode);
