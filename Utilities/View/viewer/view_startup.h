// Start-up of the viewer: defaults from the work area, the default data file,
// the command line, and the release at exit.
#pragma once

#include <string>
#include <vector>

#include "Utilities/View/viewer/view_app.h"

constexpr const char* VIEW_DEFAULT_TITLE = "Rawtext-500-Data";
constexpr const char* VIEW_DEFAULT_EXT = ".asc";

// Stores the record as ViewTheApp(), sets every default from the work area, opens the
// default data file of the current folder silently when it is readable, makes the
// column defaults: 1.
int InitViewer(ViewAppState& app, int workAreaWidth, int workAreaHeight);
// Frees the buffers (the application's exit).
void ExitViewer(ViewAppState& app);

// 1 when an argument is an option: it begins with "-", or with "/" and holds no further "/".
int IsCommandOption(const std::string& argument);

enum class ViewCommandAction {
    Run,      // no arguments: go on
    Usage,    // "/?": show text in a plain box and end
    Open,     // open fileName; a failure is shown dated and ends the program
    Ignored,  // show text in a dated box and go on
};

struct ViewCommandDecision {
    ViewCommandAction action;
    std::string fileName;  // Open
    std::string text;      // Usage and Ignored: the box text
};

// What the arguments after the program's name ask for. Each argument is taken with
// the white space at its ends removed, blank ones dropped; the command line is the
// arguments joined by blanks; the file is the first argument that is no option.
// readable is the probe of QnFileReadable's kind.
ViewCommandDecision DecideCommandLine(const std::vector<std::string>& arguments, int (*readable)(const char*));
// Carries out the decision with QnFileReadable: 1 to go on, 0 to end the program.
int CheckCommandLine(ViewAppState& app, const std::vector<std::string>& arguments);
