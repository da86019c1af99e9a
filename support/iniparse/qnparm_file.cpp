// Parser state, opening and closing the file, and the report functions.
#include <cstdlib>

#include "platform/regular_file.h"
#include "support/iniparse/qnparm_state.h"

// The blank look-ahead makes the first GetToken fetch a real character, and the default functions
// are in place before any is installed.
IniParserState IniState = {
    "", nullptr, 1, ' ', "", 0, TokenEnd, "", "", DefaultErrorIniFunction, DefaultWarnIniFunction,
};

int QN_CALL IniOpen(const char* fileName) {
    if (IniState.File != nullptr) fclose(IniState.File);
    // Cleared before the new open is tried, so a failed open leaves no pointer to a closed stream
    // and GetToken then reads end of file.
    IniState.File = nullptr;
    IniState.LookAhead = ' ';
    // Stored before the open, as the failure report quotes this path.
    snprintf(IniState.IniPath, sizeof IniState.IniPath, "%s", fileName != nullptr ? fileName : "");
    FILE* file = fileName != nullptr ? PlatformFopenRegular(fileName, "r") : nullptr;
    if (file == nullptr) return IniReportError("unable to open .ini file");
    IniState.File = file;
    IniState.LineNumber = 1;
    IniState.Token[0] = '\0';
    IniState.TokenLength = 0;
    return 1;
}

int QN_CALL IniClose() {
    FILE* file = IniState.File;
    // The stream is gone even when fclose fails, so the pointer is cleared first; closing with no
    // file open is reported as a failure.
    IniState.File = nullptr;
    if (file == nullptr || fclose(file) != 0) return IniReportError("unable to close .ini file");
    return 1;
}

// A null function installs the default: there is always a function to call.
IniMsgFunction QN_CALL SetErrorIniFunction(IniMsgFunction function) {
    IniState.ErrorIniFunction = function != nullptr ? function : DefaultErrorIniFunction;
    return IniState.ErrorIniFunction;
}

IniMsgFunction QN_CALL SetWarnIniFunction(IniMsgFunction function) {
    IniState.WarnIniFunction = function != nullptr ? function : DefaultWarnIniFunction;
    return IniState.WarnIniFunction;
}

int IniReportError(const char* text) {
    IniState.ErrorIniFunction(text != nullptr ? text : "");
    return 0;
}

const char* QN_CALL PrepareFullMsg(const char* text) {
    // A line end held as look-ahead is not counted yet, so a report on a line's last token still
    // names that line.
    const int length = snprintf(IniState.FullMessage, sizeof IniState.FullMessage, "ERROR[%s] : line %d : %s",
                                IniState.IniPath, IniState.LineNumber, text != nullptr ? text : "");
    return length >= 0 ? IniState.FullMessage : "";
}

void DefaultErrorIniFunction(const char* text) {
    printf("%s", PrepareFullMsg(text));
    exit(1);
}

void DefaultWarnIniFunction(const char* text) {
    printf("%s", PrepareFullMsg(text));
}
