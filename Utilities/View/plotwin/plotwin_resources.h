// Plotwin's resources: the menu, accelerators and strings of the plot window.
#pragma once

#include "platform/ui/ui_resources.h"

enum PlotwinId : int {
    PlotwinFrameId = 100,  // the menu, the accelerator table and the title string
    PlotwinStrRevision = 102,
    PlotwinStrCoordinatesPane = 302,
    PlotwinStrInfoPane = 303,
    PlotwinCmdOpen = 32760,
    PlotwinCmdExit = 32761,
    PlotwinCmdDisplay = 32770,
    PlotwinCmdClipping = 32772,
    PlotwinCmdAutoDc = 32773,
    PlotwinCmdResetDc = 32774,
    PlotwinCmdForwardBuffer = 32780,  // no menu item or key of its own (Ctrl+Right)
    PlotwinCmdBackBuffer = 32781,     // no menu item or key of its own (Ctrl+Left)
    PlotwinCmdNext = 32784,
    PlotwinCmdPrevious = 32785,
    PlotwinCmdGoTo = 32786,
    PlotwinCmdContents = 32790,
    PlotwinCmdAbout = 32791,
    PlotwinCmdDebugInfo = 32792,  // F2
    PlotwinStrIdlePrompt = 57345,
    PlotwinCmdStatusBar = 59393,  // also the status bar's id
};

extern const UiMenuTemplate kPlotwinMenu;
extern const UiAccelTable kPlotwinAccelerators;
extern const UiStringTable kPlotwinStrings;
