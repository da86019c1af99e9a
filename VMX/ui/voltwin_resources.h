// Voltwin's resources: the main dialog, its menu, accelerators, strings and icon.
#pragma once

#include "platform/ui/ui_dialog_frame.h"
#include "platform/ui/ui_resources.h"

enum VoltwinId : int {
    VoltwinDialogId = 100,  // also the menu, the accelerator table and the icon
    VoltwinSampleCtl = 1002,
    VoltwinTitle0Ctl = 1012,  // row i: title 1012 + 3i, reading 1013 + 3i, units 1014 + 3i
    VoltwinData0Ctl = 1013,
    VoltwinUnits0Ctl = 1014,
    VoltwinOutputFileCtl = 1042,
    VoltwinStatusCtl = 1043,
    VoltwinCmdRun = 32771,
    VoltwinCmdStop = 32772,
    VoltwinCmdExit = 32773,
    VoltwinCmdOpenIni = 32774,
    VoltwinCmdEditIni = 32775,
    VoltwinCmdRefreshIni = 32776,
    VoltwinCmdSyntaxHelpAlt = 32777,  // no menu item; handled as syntax help
    VoltwinCmdHelp = 32778,
    VoltwinCmdSyntaxHelp = 32779,
    VoltwinCmdUserManual = 32780,
    VoltwinCmdAbout = 32781,
    VoltwinStrAppTitle = 57344,
    VoltwinStrIdlePrompt = 57345,
    VoltwinStrTimePane = 59143,
    VoltwinStatusBarId = 59393,
};

extern const UiDialogTemplate kVoltwinDialog;
extern const UiMenuTemplate kVoltwinMenu;
extern const UiAccelTable kVoltwinAccelerators;
extern const UiStringTable kVoltwinStrings;
extern const char* const kVoltwinIcon[];

// All of them, for UiDialogFrame::Create.
extern const UiDialogResources kVoltwinResources;
// The status bar: the prompt pane and the time pane sized by string 59143.
extern const UiStatusBarLayout kVoltwinStatusBar;
