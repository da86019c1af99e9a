// The message sink and the three reports.
#include "Utilities/View/viewer/view_messages.h"

#include <cstdio>
#include <ctime>

#include "platform/clock.h"

namespace {

void StandardErrorSink(int, const char* text) { std::fprintf(stderr, "%s\n", text); }

// Never null: it starts with the default, and ViewSetMessageSink replaces null by it, so
// ViewShowMessage calls it without a test.
ViewMessageSink gSink = StandardErrorSink;

}  // namespace

void ViewSetMessageSink(ViewMessageSink sink) { gSink = sink != nullptr ? sink : StandardErrorSink; }

void ViewShowMessage(int kind, const char* text) { gSink(kind, text); }

void ReportError(ViewAppState& app) {
    struct tm local {};
    PlatformLocalTime(PlatformUtcNow().seconds, &local);
    char date[16];
    char time[16];
    // tm_mon counts from 0 and tm_year from 1900, hence the + 1 and the % 100: year value 124
    // prints as 24.
    std::snprintf(date, sizeof date, "%02d/%02d/%02d", local.tm_mon + 1, local.tm_mday, local.tm_year % 100);
    std::snprintf(time, sizeof time, "%02d:%02d:%02d", local.tm_hour, local.tm_min, local.tm_sec);
    const std::string text = std::string("Error occurred on ") + date + " at " + time + "\n\n" + app.ErrorText + "\n";
    ViewShowMessage(ViewMessageDated, text.c_str());
}

// Only shows the text and returns once the sink does, so the caller still has to stop its own
// work, as AllocatePlotPoints does by returning 0.
void FatalError(ViewAppState& app) { ViewShowMessage(ViewMessageFatal, app.ErrorText.c_str()); }

// Adds no separator, so text already in ErrorText must end with its own blank. The caller shows
// the result; nothing is reported here.
void FileCauseText(ViewAppState& app, int cause) {
    switch (cause) {
        case ScanCauseFileNotFound:
            app.ErrorText += "File not found.";
            break;
        case ScanCauseBadPath:
            app.ErrorText += "Bad path.";
            break;
        case ScanCauseAccessDenied:
            app.ErrorText += "Access denied.";
            break;
        case ScanCauseInvalidFile:
            app.ErrorText += "Invalid File.";
            break;
        case ScanCauseEndOfFile:
            app.ErrorText += "End of File.";
            break;
        default:
            app.ErrorText += "Unknown cause " + std::to_string(cause);
            break;
    }
}
