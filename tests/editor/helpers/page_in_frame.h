#pragma once
// A page inside the main frame's stand-in in a given language, set up as the view sets it up: the
// page's device object where one is given, the page's defaults where it has them, then its texts
// in the frame's language.

#include "device/usb_device.h"
#include "window/main_frame.h"

#include <QString>

template <class Page>
struct PageInFrame {
    explicit PageInFrame(const QString& language, CUsbDevice* device = nullptr)
    {
        Frame.LanguageCode = language;
        Shown = new Page(&Frame);
        Frame.setCentralWidget(Shown);
        if (device)
            Shown->Device = device;
        if constexpr (requires { Shown->SetDefaults(); })
            Shown->SetDefaults();
        Shown->ApplyLanguage();
    }

    CMainFrame Frame;
    Page* Shown = nullptr;  // owned by Frame
};
