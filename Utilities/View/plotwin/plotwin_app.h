// Plotwin's application: the work area, the viewer's start-up and command
// line, the main window, and the message boxes of the viewer's reports.
#pragma once

#include <string>
#include <vector>

#include "Utilities/View/viewer/view_app.h"
#include "platform/ui/ui_app.h"

class CViewWindow;

class CViewApp : public UiApp {
public:
    // StartUp with the desktop's work area and the program's arguments.
    bool InitInstance() override;
    int OnExit() override;

    // Sets the defaults from the work area, opens the default data file when
    // it is there, handles the arguments and creates and shows the main
    // window. false when the program ends instead (a quit is then posted:
    // 0 after the usage box, 1 after an error).
    static bool StartUp(int workAreaWidth, int workAreaHeight, const std::vector<std::string>& arguments);

    // The viewer's record (the fields of the application object).
    static ViewAppState& State();
    // The main window; null before it exists and once it is destroyed.
    static CViewWindow* m_pMainWnd;
};

// Shows a report of the viewer (ViewMessageSink) in a box captioned "Plotwin"
// (which also goes to standard error). A dated box has the plot repainted; after the fatal
// box the program ends.
void PlotwinShowMessage(int kind, const char* text);
