#pragma once
// A keyboard on the in-process HID platform with a device object that talks to it: the model's
// fault switches are set first (some of them only count when the interfaces are listed), then
// the keyboard is opened unless the test wants it closed.

#include "device/usb_device.h"
#include "tests/support/fake_hid_platform.h"

#include <functional>

struct StandInKeyboard {
    explicit StandInKeyboard(const std::function<void(KeyboardModel&)>& fault = {}, bool open = true)
    {
        if (fault)
            fault(Keyboard);
        Platform.AddKeyboard(Keyboard, "/k4m/");
        if (open)
            Device.OpenDevice();
    }
    ~StandInKeyboard() { Device.CloseDevice(); }

    StandInKeyboard(const StandInKeyboard&) = delete;
    StandInKeyboard& operator=(const StandInKeyboard&) = delete;

    KeyboardModel Keyboard;
    FakeHidPlatform Platform;
    CUsbDevice Device{Platform};
};
