/*
 * Holds the fixed text and layout of the user interface as constant tables, with no code that runs
 * on them here. Row arrays for the menu, the keys, the strings and the controls of each dialog
 * stay private to the file; the public objects at its end pair a pointer to such an array with its
 * length. Window classes such as MonitorDlg hand one of these objects to CreateFromTemplate and
 * afterwards reach controls by id. The ids are therefore the link between a row and the code that
 * uses it, and must change on both sides together.
 */
#include "gpstune/app/gpstune_resources.h"

#include <iterator>

#include "gpstune/app/gpstune_icon.xpm"

// The order is that of the check boxes in kSentenceSelectControls, down the left column and then
// the right, not numeric order: index 4 is 1014, GPVTG, and index 13 is 1074, GPGLL. A box added
// to or moved in the dialog has to be matched here.
const int SentenceCheckIds[14] = {1004, 1005, 1006, 1007, 1014, 1008, 1009,
                                  1015, 1010, 1011, 1012, 1013, 1016, 1074};

// A const object at namespace scope is local to its file unless an earlier declaration says
// extern, so these definitions depend on the header included above to be visible elsewhere.
// Message boxes use this one as their caption.
const char* const GPSTUNE_APP_TITLE = "VELDOR Sensor Configuration Software";
const char* const GPSTUNE_WINDOW_TITLE = "VELDOR Dravik Sensor Configuration Software";
const char* const GPSTUNE_UNTITLED = "GPSTUNE";
// A label and its pattern separated by a bar, with a double bar closing the list. The PostScript
// file request in postscript_printer.cpp is written in the same form.
const char* const GPSTUNE_FILE_FILTER = "GPS Config file (*.cfg)|*.cfg||";
const char* const GPSTUNE_FILE_EXTENSION = ".cfg";
const char* const GPSTUNE_ABOUT_VERSION = "VELDOR Sensor Configuration Software Version 3.20";
const char* const GPSTUNE_ABOUT_NOTICE = "Copyright (C) VELDOR. All rights reserved.";

namespace {

// Taking the array by reference keeps its bound N in the type, so the count follows the rows
// without being kept by hand. A plain pointer does not match the parameter and fails to compile
// instead of giving a wrong count.
template <typename T, size_t N>
constexpr int CountOf(const T (&)[N]) {
    return static_cast<int>(N);
}

// The menu tree is written flat: the rows after a UiMenuPopup belong to it until the next
// UiMenuEnd, so each popup needs its own end row. UiMenuEnd closes one popup and not the table,
// whose length comes from CountOf. Popups, separators and ends carry id 0, as they issue no
// command. The key named after a tab in a label is listed again in kAccelEntries, and the two have
// to agree.
const UiMenuItem kMenuItems[] = {
    {UiMenuPopup, 0, "&File"},
    {UiMenuCommand, CmdFileOpen, "&Open...\tCtrl+O"},
    {UiMenuCommand, CmdFileSave, "&Save\tCtrl+S"},
    {UiMenuCommand, CmdFileSaveAs, "Save &As..."},
    {UiMenuSeparator, 0, nullptr},
    {UiMenuCommand, CmdPrint, "&Print...\tCtrl+P"},
    {UiMenuCommand, CmdPrintPreview, "Print Pre&view"},
    {UiMenuCommand, CmdPrintSetup, "P&rint Setup..."},
    {UiMenuSeparator, 0, nullptr},
    {UiMenuCommand, CmdExit, "E&xit"},
    {UiMenuEnd, 0, nullptr},
    {UiMenuPopup, 0, "&Comm"},
    {UiMenuCommand, CmdCommSetup, "&Setup"},
    {UiMenuCommand, CmdConnect, "&Connect"},
    {UiMenuCommand, CmdDisconnect, "&Disconnect"},
    {UiMenuEnd, 0, nullptr},
    {UiMenuPopup, 0, "C&onfig"},
    {UiMenuCommand, CmdSensorConfiguration, "&Sensor Configuration\tF6"},
    {UiMenuCommand, CmdSentenceSelections, "&NMEA Sentence Selections\tF7"},
    {UiMenuSeparator, 0, nullptr},
    {UiMenuCommand, CmdGetConfiguration, "&Get Configuration from GPS\tF8"},
    {UiMenuCommand, CmdSendConfiguration, "&Send Configuration to GPS\tF9"},
    {UiMenuSeparator, 0, nullptr},
    {UiMenuCommand, CmdSwitchToNmea, "Switch to NMEA &Mode\tF10"},
    {UiMenuCommand, CmdSwitchToBinary, "Switch to &Veldor Mode\tF11"},
    {UiMenuCommand, CmdUpdateSoftware, "Up&date Software\tF12"},
    {UiMenuEnd, 0, nullptr},
    {UiMenuPopup, 0, "&View"},
    {UiMenuCommand, CmdShowMonitor, "NMEA Transmitted Sentences"},
    {UiMenuSeparator, 0, nullptr},
    {UiMenuCheck, CmdViewToolbar, "&Toolbar"},
    {UiMenuCheck, CmdViewStatusBar, "&Status Bar"},
    {UiMenuEnd, 0, nullptr},
    {UiMenuPopup, 0, "&Help"},
    {UiMenuCommand, CmdAbout, "&About ..."},
    {UiMenuEnd, 0, nullptr},
};

// Ctrl+N is the one key here whose command has no row in kMenuItems; the other ten repeat the key
// shown in a menu label.
const UiAccelEntry kAccelEntries[] = {
    {"Ctrl+N", CmdFileNew},  {"Ctrl+O", CmdFileOpen},           {"Ctrl+S", CmdFileSave},
    {"Ctrl+P", CmdPrint},    {"F6", CmdSensorConfiguration},    {"F7", CmdSentenceSelections},
    {"F8", CmdGetConfiguration}, {"F9", CmdSendConfiguration},  {"F10", CmdSwitchToNmea},
    {"F11", CmdSwitchToBinary},  {"F12", CmdUpdateSoftware},
};

// Texts are keyed by command id, apart from StrAppTitle. Where a text has a newline, a full
// sentence stands before it and a short name after it, so the newline must survive any rewording.
// The recent file rows count up from CmdRecentFile1, which means that the three ids after it have
// to stay free for them. The StrAppTitle text is a second copy of GPSTUNE_APP_TITLE, and a new
// title has to be entered in both places.
const UiStringEntry kStrings[] = {
    {StrAppTitle, "VELDOR Sensor Configuration Software"},
    {CmdFileNew, "Create a new configuration\nNew"},
    {CmdFileOpen, "Open an existing configuration file \nFile Open"},
    {CmdFileSave, "Save the active configuration file \nFile Save"},
    {CmdFileSaveAs, "Save the active configuration file with a new name"},
    {CmdPrint, "Print the active configuration \nPrint"},
    {CmdPrintPreview, "Display full pages"},
    {CmdPrintSetup, "Change the printer and printing options"},
    {CmdRecentFile1, "Open this configuration file"},
    {CmdRecentFile1 + 1, "Open this configuration file"},
    {CmdRecentFile1 + 2, "Open this configuration file"},
    {CmdRecentFile1 + 3, "Open this configuration file"},
    {CmdExit, "Quit the application; prompts to save configuration"},
    {CmdCommSetup, "Setup comm port"},
    {CmdConnect, "Connect to comm port \nConnect"},
    {CmdDisconnect, "Disconnect from comm port \nDisconnect"},
    {CmdSensorConfiguration, "Configure sensor board for satellite acquisition \nConfigure"},
    {CmdSentenceSelections, "Turn on/off NMEA output sentences"},
    {CmdGetConfiguration, "Download configuration from sensor board. \nGet Config from GPS"},
    {CmdSendConfiguration, "Upload current configuration to sensor board \nSend Config to GPS"},
    {CmdSwitchToNmea, "Switch back to NMEA mode \nNow in NMEA mode"},
    {CmdSwitchToBinary, "Switch back to Veldor mode \nNow in Veldor mode"},
    {CmdUpdateSoftware, "Update Software \nSoftware Updated"},
    {CmdShowMonitor, "Monitor sentences transmitted by sensor board"},
    {CmdViewToolbar, "Show or hide the toolbar"},
    {CmdViewStatusBar, "Show or hide the status bar"},
    {CmdAbout, "Display program information, version number and copyright\nAbout"},
};

// Only a set of style flags, and it does not make a window modal: kMonitorDialog uses it too,
// although MonitorDlg is modeless.
constexpr unsigned kModal = UiDialogCaption | UiDialogSystemMenu;
constexpr const char* kFace = "MS Sans Serif";
constexpr unsigned kLine = UiVCenter;

// A control row gives kind, id, text, style, then x, y, width and height relative to the dialog.
// The version line, for example, starts at 7 and is 185 wide, ending at 192, which leaves the same
// margin of 7 in a dialog 199 wide. Rows with id -1 cannot be told apart by id, so a control that
// code must reach needs an id of its own. The two texts start empty and have ids through which
// they can be filled.
const UiControlTemplate kAboutControls[] = {
    {UiIcon, -1, nullptr, 0, 11, 10, 20, 20},
    {UiStatic, AboutVersionText, "", UiAlignCenter | kLine, 7, 36, 185, 10},
    {UiStatic, AboutNoticeText, "", UiAlignCenter | kLine, 7, 50, 185, 10},
    {UiDefPushButton, 1, "OK", 0, 74, 74, 50, 14},
};

// Ids need to be unique within one dialog only. 1012 is the PVDRT box here, a text line in
// kMonitorControls and another in kPleaseWaitControls, so a lookup has to start from the right
// window.
const UiControlTemplate kSentenceSelectControls[] = {
    {UiGroupBox, -1, "Selections", 0, 7, 4, 141, 82},
    {UiCheckBox, 1004, "GPGGA", 0, 18, 16, 50, 10},
    {UiCheckBox, 1005, "GPGSA", 0, 18, 26, 50, 10},
    {UiCheckBox, 1006, "GPGSV", 0, 18, 36, 50, 10},
    {UiCheckBox, 1007, "GPRMC", 0, 18, 46, 50, 10},
    {UiCheckBox, 1014, "GPVTG", 0, 18, 56, 50, 10},
    {UiCheckBox, 1008, "LCGLL", 0, 18, 66, 50, 10},
    {UiCheckBox, 1009, "LCVTG", 0, 18, 76, 50, 8},
    {UiCheckBox, 1015, "PVDRB", 0, 86, 16, 50, 10},
    {UiCheckBox, 1010, "PVDRE", 0, 86, 26, 50, 10},
    {UiCheckBox, 1011, "PVDRF", 0, 86, 36, 50, 10},
    {UiCheckBox, 1012, "PVDRT", 0, 86, 46, 50, 10},
    {UiCheckBox, 1013, "PVDRV", 0, 86, 56, 50, 10},
    {UiCheckBox, 1016, "PVDRM", 0, 86, 66, 50, 10},
    {UiCheckBox, 1074, "GPGLL", 0, 86, 76, 50, 8},
    {UiPushButton, SelResetButton, "Reset...", 0, 7, 93, 44, 14},
    {UiPushButton, 2, "Cancel", 0, 56, 93, 44, 14},
    {UiDefPushButton, 1, "OK", 0, 104, 93, 44, 14},
};

// UiGroupStart on the first radio button opens a group, and the next button without the flag joins
// it, so that one choice excludes the other.
const UiControlTemplate kResetSelectionControls[] = {
    {UiGroupBox, -1, "Options", 0, 7, 4, 164, 38},
    {UiRadioButton, ResetGpsRadio, "&GPS Specific Global Selection", UiGroupStart, 16, 15, 150, 10},
    {UiRadioButton, ResetLoranRadio, "&Loran Specific Global Selection", 0, 16, 27, 150, 10},
    {UiDefPushButton, 1, "OK", 0, 34, 47, 50, 14},
    {UiPushButton, 2, "Cancel", 0, 94, 47, 50, 14},
};

// The choices of a drop list are packed into its text, one to a line. The height of such a row
// covers more than the closed box: the port list starts at 7 and is 100 high, reaching 107 in a
// dialog only 66 high.
const UiControlTemplate kCommSetupControls[] = {
    {UiStatic, -1, "Serial Port:", kLine, 7, 9, 40, 10},
    {UiDropList, CommPortList, "COM1\nCOM2\nCOM3\nCOM4\nCOM5\nCOM6\nCOM7\nCOM8\nCOM9\nCOM10\nCOM11\nCOM12", 0, 50, 7,
     55, 100},
    {UiGroupBox, -1, "Baud Rate", 0, 7, 24, 100, 36},
    {UiRadioButton, CommAutoRadio, "Auto", UiGroupStart, 14, 34, 34, 10},
    {UiRadioButton, CommManualRadio, "Manual", 0, 14, 46, 36, 10},
    {UiDropList, CommRateList, "300\n600\n1200\n2400\n4800\n9600\n19200", 0, 52, 44, 50, 80},
    {UiDefPushButton, 1, "OK", 0, 117, 7, 50, 14},
    {UiPushButton, 2, "Cancel", 0, 117, 25, 50, 14},
};

// Group boxes do not contain their controls; rows sit inside a frame only by their coordinates, so
// moving a box means moving its rows as well. The output time and PPS length fields are read-only
// and each has a UiUpDown beside it to change the value. The DGPS and datum lists have no choices
// in the table and must be filled after creation. The flag on both CfgLatNorth and CfgLonEast
// keeps the hemisphere choices in separate groups; without the second, E and W would join N and S.
const UiControlTemplate kSensorConfigControls[] = {
    {UiGroupBox, -1, "System Configuration", 0, 7, 4, 140, 58},
    {UiStatic, -1, "Baud Rate:", kLine, 14, 15, 42, 14},
    {UiDropList, CfgRateList, "300\n600\n1200\n2400\n4800\n9600\n19200", 0, 60, 15, 60, 100},
    {UiCheckBox, CfgPowerSave, "Power &Save Mode", 0, 14, 34, 110, 10},
    {UiCheckBox, CfgPhaseOutput, "Phase &Output Data", 0, 14, 47, 110, 10},
    {UiGroupBox, -1, "NMEA Configuration", 0, 7, 66, 140, 50},
    {UiCheckBox, CfgNmea230, "NMEA 2.30 Mode", 0, 14, 78, 110, 10},
    {UiStatic, CfgNmeaTimeLabel, "NMEA Output Time", kLine, 14, 94, 56, 12},
    {UiEdit, CfgNmeaTimeEdit, "", UiReadOnly | UiAlignRight, 71, 94, 26, 12},
    {UiUpDown, CfgNmeaTimeScroll, nullptr, 0, 99, 90, 43, 20},
    {UiGroupBox, -1, "Pulse-Per-Second (PPS) Configuration", 0, 7, 120, 140, 62},
    {UiCheckBox, CfgPps, "&Pulse Per Second", 0, 14, 132, 110, 10},
    {UiCheckBox, CfgPpsAutoOff, "PPS Auto Off Mode", 0, 14, 145, 110, 10},
    {UiStatic, CfgPpsLengthLabel, "PPS Length", kLine, 14, 161, 54, 12},
    {UiEdit, CfgPpsLengthEdit, "", UiReadOnly | UiAlignRight, 71, 161, 26, 12},
    {UiUpDown, CfgPpsLengthScroll, nullptr, 0, 99, 157, 43, 20},
    {UiGroupBox, -1, "Commands", 0, 7, 186, 140, 56},
    {UiPushButton, CfgResetUnit, "Reset Unit", 0, 14, 198, 60, 14},
    {UiPushButton, CfgResetNonVol, "Reset NonVol", 0, 80, 198, 60, 14},
    {UiPushButton, CfgSetAutolocate, "Set Autolocate", 0, 14, 220, 60, 14},
    {UiPushButton, CfgTestMode, "Test Mode", 0, 80, 220, 60, 14},
    {UiGroupBox, -1, "GPS Configuration", 0, 152, 4, 145, 272},
    {UiStatic, -1, "Fix Mode:", kLine, 158, 14, 48, 14},
    {UiDropList, CfgFixMode, "Automatic\n2D\n3D", 0, 210, 14, 82, 60},
    {UiStatic, CfgDgpsLabel, "DGPS Mode:", kLine, 158, 33, 48, 14},
    {UiDropList, CfgDgpsList, "", 0, 210, 33, 82, 60},
    {UiStatic, CfgDiffLabel, "&Diff Mode", kLine, 158, 52, 48, 14},
    {UiDropList, CfgDiffList, "Automatic\nDifferential exclusively", 0, 210, 52, 82, 60},
    {UiStatic, CfgDeadReckonLabel, "Dead Reckon     Valid Time", 0, 158, 70, 50, 18},
    {UiEdit, CfgDeadReckonEdit, "", 0, 210, 72, 40, 12},
    {UiStatic, 1105, "sec.", kLine, 253, 72, 20, 12},
    {UiStatic, -1, "Earth Datum:", kLine, 158, 90, 48, 14},
    {UiDropList, CfgDatumList, "", 0, 210, 90, 82, 100},
    {UiStatic, CfgDaLabel, "DA:", kLine, 158, 109, 16, 12},
    {UiEdit, CfgDaEdit, "", 0, 176, 109, 70, 12},
    {UiStatic, CfgDfLabel, "DF:", kLine, 158, 123, 16, 12},
    {UiEdit, CfgDfEdit, "", 0, 176, 123, 70, 12},
    {UiStatic, CfgDxLabel, "DX:", kLine, 158, 137, 16, 12},
    {UiEdit, CfgDxEdit, "", 0, 176, 137, 50, 12},
    {UiStatic, CfgDyLabel, "DY:", kLine, 158, 151, 16, 12},
    {UiEdit, CfgDyEdit, "", 0, 176, 151, 50, 12},
    {UiStatic, CfgDzLabel, "DZ:", kLine, 158, 165, 16, 12},
    {UiEdit, CfgDzEdit, "", 0, 176, 165, 50, 12},
    {UiStatic, -1, "Latitude:", kLine, 158, 185, 36, 12},
    {UiEdit, CfgLatDegrees, "", 0, 196, 185, 20, 12},
    {UiStatic, -1, "o", kLine, 218, 182, 6, 8},
    {UiEdit, CfgLatMinutes, "", 0, 225, 185, 40, 12},
    {UiStatic, -1, "'", kLine, 267, 185, 4, 8},
    {UiRadioButton, CfgLatNorth, "&N", UiGroupStart, 196, 199, 26, 10},
    {UiRadioButton, CfgLatSouth, "&S", 0, 228, 199, 26, 10},
    {UiStatic, -1, "Longitude:", kLine, 158, 215, 36, 12},
    {UiEdit, CfgLonDegrees, "", 0, 196, 215, 20, 12},
    {UiStatic, -1, "o", kLine, 218, 213, 6, 8},
    {UiEdit, CfgLonMinutes, "", 0, 225, 215, 40, 12},
    {UiStatic, -1, "'", kLine, 267, 215, 4, 8},
    {UiRadioButton, CfgLonEast, "&E", UiGroupStart, 196, 230, 26, 10},
    {UiRadioButton, CfgLonWest, "&W", 0, 228, 230, 26, 10},
    {UiStatic, -1, "Altitude:", kLine, 158, 249, 36, 12},
    {UiEdit, CfgAltitude, "", 0, 196, 249, 50, 12},
    {UiStatic, -1, "meter", kLine, 249, 249, 26, 12},
    {UiDefPushButton, 1, "&OK", 0, 60, 288, 50, 14},
    {UiPushButton, 2, "&Cancel", 0, 194, 288, 50, 14},
};

// There is no Cancel row, and the dialog's style omits UiDialogSystemMenu, so OK is the only
// button offered. The four models form one radio group opened by BaseModel0.
const UiControlTemplate kBaseModelControls[] = {
    {UiStatic, 1075, "Which Veldor sensor are you connecting to?", UiAlignCenter | kLine, 7, 8, 172, 10},
    {UiGroupBox, 1077, "Base Model", 0, 38, 24, 110, 90},
    {UiRadioButton, BaseModel0, "GPS 73r", UiGroupStart, 56, 38, 80, 10},
    {UiRadioButton, BaseModel1, "GPS 75r", 0, 56, 56, 80, 10},
    {UiRadioButton, BaseModel2, "GPS 79r-1Hz", 0, 56, 74, 80, 10},
    {UiRadioButton, BaseModel3, "GPS 79r-5Hz", 0, 56, 92, 80, 10},
    {UiDefPushButton, 1, "OK", 0, 68, 125, 50, 14},
};

// Sixteen text lines spaced 10 apart, from y 6 to y 156, each showing dots until
// MonitorDlg::SetLine replaces them. SetLine finds a line by id, and the ids do not follow the
// screen order: the fourth line, at y 36, is 1012. To move a line, change its position and leave
// its id alone.
const UiControlTemplate kMonitorControls[] = {
    {UiStatic, 1001, "...", kLine, 8, 6, 311, 10},   {UiStatic, 1002, "...", kLine, 8, 16, 311, 10},
    {UiStatic, 1003, "...", kLine, 8, 26, 311, 10},  {UiStatic, 1012, "...", kLine, 8, 36, 311, 10},
    {UiStatic, 1013, "...", kLine, 8, 46, 311, 10},  {UiStatic, 1004, "...", kLine, 8, 56, 311, 10},
    {UiStatic, 1005, "...", kLine, 8, 66, 311, 10},  {UiStatic, 1006, "...", kLine, 8, 76, 311, 10},
    {UiStatic, 1007, "...", kLine, 8, 86, 311, 10},  {UiStatic, 1014, "...", kLine, 8, 96, 311, 10},
    {UiStatic, 1008, "...", kLine, 8, 106, 311, 10}, {UiStatic, 1010, "...", kLine, 8, 116, 311, 10},
    {UiStatic, 1009, "...", kLine, 8, 126, 311, 10}, {UiStatic, 1011, "...", kLine, 8, 136, 311, 10},
    {UiStatic, 1017, "...", kLine, 8, 146, 311, 10}, {UiStatic, 1075, "...", kLine, 8, 156, 311, 10},
    {UiDefPushButton, 1, "OK", 0, 138, 184, 50, 14},
};

// Both texts start empty and are told apart by id. Cancel is the user's only control, because
// PleaseWaitDlg vetoes the close event and its button only posts the owner's callback.
const UiControlTemplate kPleaseWaitControls[] = {
    {UiStatic, 1012, "", UiAlignCenter, 2, 5, 295, 16},
    {UiStatic, 1013, "", UiAlignCenter, 2, 22, 295, 16},
    {UiPushButton, 2, "Cancel", 0, 125, 43, 50, 14},
};

}  // namespace

// The menu and the accelerators carry the same GpstuneFrameId, while the string table has no id of
// its own.
const UiMenuTemplate kGpstuneMenu{GpstuneFrameId, kMenuItems, CountOf(kMenuItems)};
const UiAccelTable kGpstuneAccelerators{GpstuneFrameId, kAccelEntries, CountOf(kAccelEntries)};
const UiStringTable kGpstuneStrings{kStrings, CountOf(kStrings)};

// Fills in what the dialogs have in common, the font face among them, so a change here reaches all
// eight. The controls argument must be the array itself, since CountOf takes its length. The zeros
// before w and h leave the position open; MonitorDlg and PleaseWaitDlg, for instance, place
// themselves over the view.
#define GPSTUNE_DIALOG(name, id, caption, style, w, h, controls) \
    const UiDialogTemplate name{id, caption, style, 0, 0, w, h, 0, kFace, 8, 400, controls, CountOf(controls)}

GPSTUNE_DIALOG(kAboutDialog, DlgAbout, "About VELDOR Sensor Configuration Software", kModal, 199, 98, kAboutControls);
GPSTUNE_DIALOG(kSentenceSelectDialog, DlgSentenceSelect, "NMEA Sentence Selections", kModal, 155, 114,
               kSentenceSelectControls);
GPSTUNE_DIALOG(kResetSelectionDialog, DlgResetSelection, "Reset Selection to...", kModal, 178, 67,
               kResetSelectionControls);
GPSTUNE_DIALOG(kCommSetupDialog, DlgCommSetup, "Comm Setup", kModal, 174, 66, kCommSetupControls);
GPSTUNE_DIALOG(kSensorConfigDialog, DlgSensorConfig, "Sensor Configuration", kModal, 304, 311,
               kSensorConfigControls);
GPSTUNE_DIALOG(kBaseModelDialog, DlgBaseModel, "Set Base Model to...", UiDialogCaption, 186, 148,
               kBaseModelControls);
GPSTUNE_DIALOG(kMonitorDialog, DlgMonitor, "NMEA Transmitted Sentences", kModal, 327, 205, kMonitorControls);
// Caption only, without the system menu, in keeping with a window that refuses to be closed by the
// user.
GPSTUNE_DIALOG(kPleaseWaitDialog, DlgPleaseWait, "Please Wait", UiDialogCaption, 300, 63, kPleaseWaitControls);
