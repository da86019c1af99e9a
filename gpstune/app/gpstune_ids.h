// Gpstune's logical ids: the frame's resource, its commands, and the
// dialogs with their controls.
#pragma once

// Gives numbers to the frame, its commands, the dialogs and their controls. Command ids must
// differ from one another, because RunCommand and CommandEnabled switch on them. Control ids need
// to be distinct only within their own dialog, and several numbers recur between dialogs. These
// are logical ids: the frame passes its command ids through UiWxId before giving them to wx.
enum GpstuneId {
    GpstuneFrameId = 2,  // menu, accelerators, icon and document strings

    // Commands.
    CmdFileNew = 57600,
    CmdFileOpen = 57601,
    CmdFileSave = 57603,
    CmdFileSaveAs = 57604,
    CmdPrintSetup = 57606,
    CmdPrint = 57607,
    CmdPrintPreview = 57609,
    // The following ids are reached by adding the list index, so they must stay free: the fourth
    // entry is 57616 + 3 = 57619.
    CmdRecentFile1 = 57616,  // ..57619
    CmdAbout = 57664,
    CmdExit = 57665,
    CmdViewToolbar = 59392,
    CmdViewStatusBar = 59393,
    CmdCommSetup = 32771,
    CmdShowMonitor = 32772,
    CmdSentenceSelections = 32774,
    CmdSendConfiguration = 32775,
    CmdConnect = 32776,
    CmdDisconnect = 32777,
    CmdSensorConfiguration = 32778,
    CmdGetConfiguration = 32781,
    CmdSwitchToNmea = 32796,
    CmdSwitchToBinary = 32797,
    CmdUpdateSoftware = 32798,
    StrAppTitle = 128,

    // Dialogs.
    DlgAbout = 100,
    DlgSentenceSelect = 102,
    DlgResetSelection = 104,
    DlgCommSetup = 105,
    DlgMonitor = 106,
    DlgSensorConfig = 107,
    DlgPleaseWait = 108,
    DlgBaseModel = 111,

    // About.
    AboutVersionText = 1046,
    AboutNoticeText = 1045,

    // Sentence selections and reset choice.
    SelResetButton = 1018,
    ResetGpsRadio = 1020,
    ResetLoranRadio = 1019,

    // Comm Setup.
    CommPortList = 1021,
    // The same number as SelResetButton, which belongs to another dialog.
    CommAutoRadio = 1018,
    CommManualRadio = 1019,
    CommRateList = 1020,

    // Sensor Configuration.
    CfgRateList = 1043,
    CfgPowerSave = 1068,
    CfgPhaseOutput = 1051,
    CfgNmea230 = 1066,
    CfgNmeaTimeLabel = 1041,
    CfgNmeaTimeEdit = 1042,
    CfgNmeaTimeScroll = 1045,
    CfgPps = 1044,
    CfgPpsAutoOff = 1067,
    CfgPpsLengthLabel = 1038,
    CfgPpsLengthEdit = 1021,
    CfgPpsLengthScroll = 1025,
    CfgFixMode = 1053,
    CfgDgpsLabel = 1072,
    CfgDgpsList = 1070,
    CfgDiffLabel = 1073,
    CfgDiffList = 1054,
    CfgDeadReckonLabel = 1039,
    CfgDeadReckonEdit = 1036,
    CfgDatumList = 1040,
    CfgDaLabel = 1056,
    CfgDfLabel = 1057,
    CfgDxLabel = 1058,
    CfgDyLabel = 1059,
    CfgDzLabel = 1060,
    CfgDaEdit = 1046,
    CfgDfEdit = 1047,
    CfgDxEdit = 1048,
    // The edits do not run in the order of their labels: Dy is 1050 and Dz is 1049, while the
    // labels are 1059 and 1060.
    CfgDyEdit = 1050,
    CfgDzEdit = 1049,
    CfgLatDegrees = 1023,
    CfgLatMinutes = 1024,
    CfgLatNorth = 1029,
    CfgLatSouth = 1030,
    CfgLonDegrees = 1026,
    CfgLonMinutes = 1027,
    CfgLonEast = 1031,
    CfgLonWest = 1032,
    CfgAltitude = 1034,
    CfgResetUnit = 1088,
    CfgSetAutolocate = 1089,
    CfgResetNonVol = 1090,
    CfgTestMode = 1091,

    // Base model.
    BaseModel0 = 1093,
    // The numbers do not follow the names, so an id cannot be computed from BaseModel0 and an
    // index: BaseModel1 is 1100 and BaseModel2 is 1099.
    BaseModel1 = 1100,
    BaseModel2 = 1099,
    BaseModel3 = 1101,
};

// Sentence selection check boxes in the order of the sentence name table.
extern const int SentenceCheckIds[14];
