// Trimwin's resources: dialog 201 and icon 100.
#pragma once

#include "platform/ui/ui_resources.h"

// Logical ids: UiWxId converts them for wxWidgets, and UiLogicalId converts an event's id back.
// New values must also avoid 1002 to 1011, which the template gives to its labels as bare numbers.
enum TrimwinId : int {
    TrimwinIconId = 100,
    TrimwinDialogId = 201,
    TrimwinIntroCtl = 1001,
    TrimwinChannelCtl = 1022,
    TrimwinTitleCtl = 1023,
    TrimwinUnitsCtl = 1024,
    TrimwinPlacesCtl = 1025,
    TrimwinDigitsCtl = 1026,
    TrimwinValueACtl = 1027,
    TrimwinValueBCtl = 1028,
    TrimwinFormatCtl = 1029,
    TrimwinCountsACtl = 1030,
    TrimwinCountsBCtl = 1031,
    TrimwinMeasureABtn = 1040,
    TrimwinMeasureBBtn = 1041,
    TrimwinStatusCtl = 1012,
    TrimwinSaveBtn = 1051,
    TrimwinExitBtn = 1052,
    TrimwinHelpBtn = 1053,
};

extern const UiDialogTemplate kTrimwinDialog;
extern const char* const kTrimwinIcon[];
