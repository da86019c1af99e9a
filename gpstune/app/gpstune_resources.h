// Gpstune's resources as data: the frame's menu, accelerators and strings,
// the document strings, the program icon and the dialog templates.
#pragma once

#include "gpstune/app/gpstune_ids.h"
#include "platform/ui/ui_resources.h"

extern const UiMenuTemplate kGpstuneMenu;
extern const UiAccelTable kGpstuneAccelerators;
extern const UiStringTable kGpstuneStrings;
// The program icon of the frame and the About box (XPM).
extern const char* const kGpstuneIcon[];

extern const char* const GPSTUNE_APP_TITLE;     // "VELDOR Sensor Configuration Software"
extern const char* const GPSTUNE_WINDOW_TITLE;  // the frame's title after the document's
extern const char* const GPSTUNE_UNTITLED;      // title of a document without a file
extern const char* const GPSTUNE_FILE_FILTER;   // "GPS Config file (*.cfg)|*.cfg||"
extern const char* const GPSTUNE_FILE_EXTENSION;  // ".cfg"
extern const char* const GPSTUNE_ABOUT_VERSION;
extern const char* const GPSTUNE_ABOUT_NOTICE;

extern const UiDialogTemplate kAboutDialog;
extern const UiDialogTemplate kSentenceSelectDialog;
extern const UiDialogTemplate kResetSelectionDialog;
extern const UiDialogTemplate kCommSetupDialog;
extern const UiDialogTemplate kSensorConfigDialog;
extern const UiDialogTemplate kBaseModelDialog;
extern const UiDialogTemplate kMonitorDialog;
extern const UiDialogTemplate kPleaseWaitDialog;
