/*
 * Starts the program: names it, opens the profile, builds the main frame, and shows it once it has
 * a document. The profile must come first because the frame's constructor reads the recent files
 * from it.
 */
#include "gpstune/app/gpstune_app.h"

#include <wx/window.h>

#include "gpstune/app/gpstune_frame.h"
#include "gpstune/app/gpstune_resources.h"
#include "gpstune/app/window_stack.h"
#include "gpstune/core/gpstune_profile.h"
#include "platform/ui/ui_gtk.h"

bool GpstuneApp::InitInstance() {
    SetAppName("Gpstune");
    SetAppDisplayName(GPSTUNE_APP_TITLE);
    return StartUp();
}

bool GpstuneApp::StartUp() {
    OpenGpstuneProfile();
    KeepModalWindowsAboveTheProgram();
    KeepWindowDecorationsKnown();
    auto* frame = new GpstuneFrame(TheSensorConfig);
    wxTheApp->SetTopWindow(frame);
    frame->OpenFirstDocument();
    UiPrepareFirstShow(frame);
    frame->Show();
    return true;
}

// Null when there is no top window or it is of another type.
GpstuneFrame* GpstuneApp::MainFrame() { return dynamic_cast<GpstuneFrame*>(wxTheApp->GetTopWindow()); }
