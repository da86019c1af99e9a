// Start-up defaults, the default data file, the command line and the release at exit.
#include "Utilities/View/viewer/view_startup.h"

#include <algorithm>
#include <filesystem>

#include "Utilities/View/viewer/view_messages.h"
#include "Utilities/View/viewer/view_scan.h"
#include "support/helper/qnkit.h"

namespace {

// Points at the caller's record without owning it; null until InitViewer has run. The record must
// outlive any use of ViewTheApp().
ViewAppState* gApp = nullptr;

constexpr const char* kUsageText =
    "Plotwin can be started with zero or one.\n"
    "If one argument is provided, it must be the name\n"
    "of a valid .asc or .csv file.  If no arguments\n"
    "are given, you must use the File Menu Open Dialog\n"
    "to specify the desired filename.\n";

constexpr const char* kIgnoredText =
    "Command line ignored: .asc or .csv file must exist and be readable\n"
    "Please use the File > Open menu option to select a valid data file.\n";

std::string Trim(const std::string& text) {
    const char* blanks = " \t\r\n\v\f";
    const size_t first = text.find_first_not_of(blanks);
    if (first == std::string::npos) return std::string();
    // The last position is inclusive, hence the + 1: for "  a b " first is 2 and last is 4, which
    // gives the 3 characters "a b". Blanks inside the text stay.
    return text.substr(first, text.find_last_not_of(blanks) - first + 1);
}

std::string CurrentFolderOrDot() {
    std::error_code error;
    // The overload with an error code reports a failure through error instead of throwing, so
    // start-up can go on with ".".
    const std::filesystem::path folder = std::filesystem::current_path(error);
    return error ? std::string(".") : folder.string();
}

}  // namespace

ViewAppState* ViewTheApp() { return gApp; }

int InitViewer(ViewAppState& app, int workAreaWidth, int workAreaHeight) {
    // Stored first, so ViewTheApp() already answers while the default file is being opened below.
    gApp = &app;
    app.WorkAreaWidth = workAreaWidth;
    app.WorkAreaHeight = workAreaHeight;
    std::vector<int32_t>().swap(app.RawRows);
    std::vector<int32_t>().swap(app.TraceSamples);
    app.RawBytesAllocated = 0;
    app.SampleBytesAllocated = 0;
    app.BuffersReady = 0;
    app.FullRedraw = 1;
    app.RecomputeOffset = 1;
    app.ErrorText = "Error:";
    app.Scratch[0] = '\0';

    app.CurrentFolder = CurrentFolderOrDot();
    app.AppName = "Plotwin";
    app.RevisionDate = "2010/08/30";

    app.MinShift = 0;
    app.SampleBits = 24;
    // The step is also the width of a block: a work area 1920 wide gives (1920 - 128) / 128 = 14
    // blocks, hence 1792 points per buffer.
    app.StepPoints = 128;
    // A work area narrower than the first block still gets one block.
    app.Blocks = std::max(1, (workAreaWidth - 128) / 128);
    app.MaxColumns = VIEW_MAX_COLUMNS;
    app.MaxTraces = VIEW_MAX_TRACES;
    app.DigitalBits = VIEW_DIGITAL_BITS;

    for (int t = 0; t < VIEW_MAX_TRACES; ++t) {
        app.OffsetSum[t] = 0;
        app.DcOffset[t] = 0;
        app.TraceKind[t] = ViewKindAnalog;
        app.TraceName[t][0] = '\0';
    }

    app.Clipping = 0;
    app.FirstSample = 0;
    app.FirstTrace = 0;
    app.FileOpen = 0;
    app.StatusBarShown = 1;
    app.AutoDcOffset = 1;
    // Of the 24 sample bits this leaves 16, the number shown in the title.
    app.ShiftBy = 8;
    // Provisional: SetColumnDefaults at the end replaces it with the real trace count.
    app.TracesShown = app.MaxTraces;
    app.ColorScheme = 1;
    // Bit 23, the sign bit of a 24-bit sample, which ConvertScan flips.
    app.SignBitMask = 0x800000;
    app.FormatKind = ScanFormatNone;
    app.StartPoint = 0;
    app.MalformedShown = 0;
    std::fill(std::begin(app.DataOffset), std::end(app.DataOffset), 0);
    std::fill(std::begin(app.LineBytes), std::end(app.LineBytes), 0);
    app.ShownFileName.clear();

    app.DataFileExt = VIEW_DEFAULT_EXT;
    app.DataFileTitle = VIEW_DEFAULT_TITLE;
    app.DataFileName = app.DataFileTitle + app.DataFileExt;
    app.DataFileFolder = app.CurrentFolder + "/";
    app.DataFilePath = app.DataFileFolder + app.DataFileName;
    // Probed first, so a folder without the default file causes no message.
    if (QnFileReadable(app.DataFilePath.c_str())) {
        // A copy is needed because OpenAscFile assigns DataFilePath and may use its path argument
        // again afterwards; a pointer into DataFilePath itself could then be invalid.
        const std::string path = app.DataFilePath;
        OpenAscFile(app, path.c_str());
    }
    // Needed when no file was opened, since the tables would otherwise be unset. After a
    // successful open it repeats the same values, so the buffers still fit.
    SetColumnDefaults(app);
    app.InitialFolder = app.DataFileFolder;
    return 1;
}

void ExitViewer(ViewAppState& app) {
    // Swapping gives the memory back, which clear() need not do. The byte counts must drop to 0
    // with it, as GrowBuffer relies on them.
    std::vector<int32_t>().swap(app.RawRows);
    std::vector<int32_t>().swap(app.TraceSamples);
    app.RawBytesAllocated = 0;
    app.SampleBytesAllocated = 0;
    app.BuffersReady = 0;
    app.FileOpen = 0;
}

int IsCommandOption(const std::string& argument) {
    if (argument.empty()) return 0;
    if (argument[0] == '-') return 1;
    // "/?" and "/x" are options while "/data/a.asc" is a path. A file directly under the root,
    // such as "/a.asc", counts as an option and has to be written another way.
    return argument[0] == '/' && argument.find('/', 1) == std::string::npos ? 1 : 0;
}

ViewCommandDecision DecideCommandLine(const std::vector<std::string>& arguments, int (*readable)(const char*)) {
    if (arguments.empty()) return {ViewCommandAction::Run, std::string(), std::string()};
    std::string joined;
    for (size_t index = 0; index < arguments.size(); ++index) joined += (index > 0 ? " " : "") + arguments[index];
    const std::string commandLine = Trim(joined);
    // Usage is given only when "/?" is the whole command line. In "/? a.asc" it is skipped as an
    // option and a.asc is taken as the file.
    if (commandLine == "/?") return {ViewCommandAction::Usage, std::string(), kUsageText};
    std::string fileName;
    for (const std::string& argument : arguments) {
        const std::string trimmed = Trim(argument);
        if (!trimmed.empty() && !IsCommandOption(trimmed)) {
            fileName = trimmed;
            break;
        }
    }
    // fileName is still empty when the arguments are all blanks or options; the probe is asked
    // even so.
    if (readable(fileName.c_str())) return {ViewCommandAction::Open, fileName, std::string()};
    return {ViewCommandAction::Ignored, std::string(), commandLine + "\n" + kIgnoredText};
}

int CheckCommandLine(ViewAppState& app, const std::vector<std::string>& arguments) {
    const ViewCommandDecision decision = DecideCommandLine(arguments, QnFileReadable);
    switch (decision.action) {
        case ViewCommandAction::Run:
            return 1;
        case ViewCommandAction::Usage:
            app.ErrorText = decision.text;
            ViewShowMessage(ViewMessagePlain, decision.text.c_str());
            return 0;
        case ViewCommandAction::Open:
            if (OpenAscFile(app, decision.fileName.c_str())) return 1;
            ReportError(app);
            return 0;
        case ViewCommandAction::Ignored:
            app.ErrorText = decision.text;
            ReportError(app);
            return 1;
    }
    // Reached only by a value outside the enumerators; it goes on as Run does.
    return 1;
}
