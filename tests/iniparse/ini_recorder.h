// Test helpers for the keyword-file parser: a recording error function and
// files opened from a text.
#pragma once

#include <string>
#include <vector>

#include "support/iniparse/qnparm.h"
#include "tests/support/test_files.h"

// Every report since the recorder was installed, in its full line-numbered form.
inline std::vector<std::string>& IniReports() {
    static std::vector<std::string> reports;
    return reports;
}

inline void RecordIniReport(const char* text) {
    IniReports().push_back(PrepareFullMsg(text));
}

// Installs the recording error function for the life of the object.
class IniReportRecorder {
public:
    IniReportRecorder() {
        IniReports().clear();
        SetErrorIniFunction(RecordIniReport);
    }
    ~IniReportRecorder() {
        if (GetFilePtr() != nullptr) IniClose();
        SetErrorIniFunction(DefaultErrorIniFunction);
    }
    IniReportRecorder(const IniReportRecorder&) = delete;
    IniReportRecorder& operator=(const IniReportRecorder&) = delete;
};

// The full message the parser gives for text in file name at line.
inline std::string FullMessage(const std::string& name, int line, const std::string& text) {
    return "ERROR[" + name + "] : line " + std::to_string(line) + " : " + text;
}

// Writes text to the file name and opens it with IniOpen.
inline int OpenText(const std::string& text, const std::string& name = "test.ini") {
    WriteWholeFile(name, text);
    return IniOpen(name.c_str());
}
