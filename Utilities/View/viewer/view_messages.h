// The viewer's message reports. Every box goes through one replaceable sink:
// the program installs one that shows a message box, tests install recorders;
// the default prints on standard error.
#pragma once

#include "Utilities/View/viewer/view_app.h"

enum ViewMessageKind {
    ViewMessageDated = 0,  // ReportError: a dated error box; the program goes on
    ViewMessagePlain = 1,  // a plain box without date (the usage text, debugging info)
    ViewMessageFatal = 2,  // FatalError: the box after which the program ends
};

// Shows one finished text of the kind; returns when the box is closed.
typedef void (*ViewMessageSink)(int kind, const char* text);

// Installs the sink; null restores the default (standard error).
void ViewSetMessageSink(ViewMessageSink sink);
// Passes the text to the sink as it is.
void ViewShowMessage(int kind, const char* text);

// Shows "Error occurred on <%m/%d/%y> at <%H:%M:%S>\n\n<ErrorText>\n" (local time of the platform clock).
void ReportError(ViewAppState& app);
// Shows ErrorText as it is, as the last box of the program.
void FatalError(ViewAppState& app);
// Appends the text of a file cause (ScanFileCause) to ErrorText: "File not found.", "Bad path.",
// "Access denied.", "Invalid File.", "End of File.", else "Unknown cause <n>".
void FileCauseText(ViewAppState& app, int cause);
