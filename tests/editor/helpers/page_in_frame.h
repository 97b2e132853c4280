#pragma once
// A settings page inside the main frame's stand-in in a given language, set up as the view sets
// it up: the page's defaults, then its texts in the frame's language.

#include "window/main_frame.h"

#include <QString>

template <class Page>
struct PageInFrame {
    explicit PageInFrame(const QString& language)
    {
        Frame.LanguageCode = language;
        Shown = new Page(&Frame);
        Frame.setCentralWidget(Shown);
        Shown->SetDefaults();
        Shown->ApplyLanguage();
    }

    CMainFrame Frame;
    Page* Shown = nullptr;  // owned by Frame
};
