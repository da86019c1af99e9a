// Gpstune's application: the profile, the main window with its document,
// and the first document at start-up.
#pragma once

#include "platform/ui/ui_app.h"

class GpstuneFrame;

class GpstuneApp : public UiApp {
public:
    bool InitInstance() override;

    // Opens the profile, makes the main window (the base model is asked
    // for), opens the first document and shows the window; false when the
    // window could not be made.
    static bool StartUp();
    static GpstuneFrame* MainFrame();
};
