// Start-up defaults, the default data file, the command line and the reports.
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Utilities/View/scangen/scan_generator.h"
#include "Utilities/View/viewer/view_scan.h"
#include "Utilities/View/viewer/view_startup.h"
#include "tests/support/fake_clock.h"
#include "tests/support/test_files.h"
#include "tests/view/message_recorder.h"

namespace {

// Checks how the viewer starts: the state InitViewer fills in, the data file it tries by itself,
// and what becomes of the command line. The decision about the arguments is made by a function
// that asks a probe whether a name is readable, so it is tested without files; carrying it out is
// then tested with real ones. InitViewer has to run before the command line is checked. Messages
// go to a recorder instead of a window, which lets the tests count them and compare their text.
const std::string kIgnored =
    "Command line ignored: .asc or .csv file must exist and be readable\n"
    "Please use the File > Open menu option to select a valid data file.\n";

// Writes a valid scan of 20 points under the given name, with the other generator options left at
// their defaults. It returns nothing because ASSERT_EQ can only be used in a void function.
void GenerateFw(const char* path) {
    ScanGenOptions options;
    options.points = 20;
    std::string error;
    ASSERT_EQ(ScanGenWrite(path, options, &error), 1) << error;
}

TEST(ViewStartupTest, BlocksFollowTheWorkAreaWidthWithOneAtLeast) {
    // The expected counts follow width / 128 - 1 with 1 as the lower limit: 1920 / 128 - 1 = 14,
    // while 255 / 128 - 1 = 0 is raised to 1.
    const struct {
        int width;
        int blocks;
    } cases[] = {{0, 1}, {1, 1}, {255, 1}, {256, 1}, {1024, 7}, {1280, 9}, {1920, 14}, {7680, 59}};
    for (const auto& c : cases) {
        // A new state for each width keeps settings of the last one from showing through.
        ViewAppState app{};
        ASSERT_EQ(InitViewer(app, c.width, 600), 1);
        EXPECT_EQ(app.Blocks, c.blocks) << "width " << c.width;
        EXPECT_EQ(app.PointsPerBuffer, c.blocks * 128) << "width " << c.width;
    }
}

TEST(ViewStartupTest, DefaultsWithoutADataFile) {
    ViewAppState app{};
    ASSERT_EQ(InitViewer(app, 1920, 1080), 1);
    // InitViewer makes this state the one ViewTheApp returns, as an address, so the state must
    // outlive its use through that function.
    EXPECT_EQ(ViewTheApp(), &app);
    EXPECT_EQ(app.ErrorText, "Error:");
    EXPECT_EQ(app.AppName, "Plotwin");
    EXPECT_EQ(app.RevisionDate, "2010/08/30");
    EXPECT_EQ(app.ShiftBy, 8);
    EXPECT_EQ(app.SampleBits, 24);
    EXPECT_EQ(app.TracesShown, 8) << "set to TraceCount by the column defaults";
    EXPECT_EQ(app.TraceCount, 8);
    EXPECT_EQ(app.ColorScheme, 1);
    EXPECT_EQ(app.AutoDcOffset, 1);
    EXPECT_EQ(app.Clipping, 0);
    EXPECT_EQ(app.StatusBarShown, 1);
    EXPECT_EQ(app.FullRedraw, 1);
    EXPECT_EQ(app.RecomputeOffset, 1);
    EXPECT_EQ(app.BuffersReady, 0);
    // Holds only while the working folder has no Rawtext-500-Data.asc, since InitViewer opens that
    // file when it can.
    EXPECT_EQ(app.FileOpen, 0);
    // Bit 23, the top bit of a 24-bit sample.
    EXPECT_EQ(app.SignBitMask, 0x800000);
    const std::string folder = ScanFullPath(".");
    EXPECT_EQ(app.CurrentFolder, folder);
    // The path is filled in even though no such file was opened.
    EXPECT_EQ(app.DataFilePath, folder + "/Rawtext-500-Data.asc");
    EXPECT_EQ(app.InitialFolder, folder + "/");
    EXPECT_STREQ(app.ColumnName[4], "DGTL");
    EXPECT_EQ(app.ColumnKind[4], ViewKindDigital);
    EXPECT_STREQ(app.BitName[3], "DIG3");
}

TEST(ViewStartupTest, OpensTheDefaultFileSilently) {
    MessageRecorder recorder;
    // The file must be there before InitViewer runs, because the attempt to open it is made inside
    // that call.
    GenerateFw("Rawtext-500-Data.asc");
    ViewAppState app{};
    ASSERT_EQ(InitViewer(app, 1280, 1024), 1);
    EXPECT_EQ(app.FileOpen, 1);
    EXPECT_EQ(app.BuffersReady, 1);
    EXPECT_EQ(app.PointsPerBuffer, 1152);

    // The same name now holds text that isn't a scan. Start-up still succeeds and no message is
    // shown, since the user did not ask for this file.
    WriteWholeFile("Rawtext-500-Data.asc", "not\na scan\n");
    ViewAppState rejected{};
    ASSERT_EQ(InitViewer(rejected, 1280, 1024), 1);
    EXPECT_EQ(rejected.FileOpen, 0);
    EXPECT_TRUE(recorder.Messages().empty());
}

TEST(ViewStartupTest, CurrentFolderThatCannotBeHadIsDot) {
    // Entering a folder and then removing it leaves the process without a valid current folder, so
    // asking for its path fails.
    mkdir("gone", 0755);
    ASSERT_EQ(chdir("gone"), 0);
    ASSERT_EQ(rmdir("../gone"), 0);
    ViewAppState app{};
    InitViewer(app, 1920, 1080);
    // The process goes back to the parent, because relative paths in later tests need a folder
    // that exists.
    ASSERT_EQ(chdir(".."), 0);
    EXPECT_EQ(app.CurrentFolder, ".");
    EXPECT_EQ(app.DataFilePath, "./Rawtext-500-Data.asc");
}

TEST(ViewStartupTest, CommandLineDecisions) {
    // Readable are exactly the names listed here.
    static const std::vector<std::string> readable = {"data.asc", "my data.asc", "/tmp/run/data.asc", "/?x"};
    auto probe = [](const char* name) -> int {
        for (const std::string& known : readable)
            if (known == name) return 1;
        return 0;
    };
    // Blanks around an argument are removed before it is judged, which is why blanks alone leave
    // an empty first line in the text. An ignored command line is quoted with its arguments joined
    // by blanks. "/?x" is in the readable list and is still treated as an option, so being
    // readable doesn't make a name a file.
    const struct {
        const char* legend;
        std::vector<std::string> arguments;
        ViewCommandAction action;
        std::string fileName;
        std::string text;
    } cases[] = {
        {"no arguments", {}, ViewCommandAction::Run, "", ""},
        {"/?", {"/?"}, ViewCommandAction::Usage, "", ""},
        {"/? with blanks around it", {" /? "}, ViewCommandAction::Usage, "", ""},
        {"/?x is an option, not the usage", {"/?x"}, ViewCommandAction::Ignored, "", "/?x\n" + kIgnored},
        {"/h", {"/h"}, ViewCommandAction::Ignored, "", "/h\n" + kIgnored},
        {"blanks only", {"   "}, ViewCommandAction::Ignored, "", "\n" + kIgnored},
        {"a name with blanks", {"my data.asc"}, ViewCommandAction::Open, "my data.asc", ""},
        {"an absolute path is a file", {"/tmp/run/data.asc"}, ViewCommandAction::Open, "/tmp/run/data.asc", ""},
        {"options before the file", {"-v", "/x", "data.asc"}, ViewCommandAction::Open, "data.asc", ""},
        {"a missing file", {"missing.asc"}, ViewCommandAction::Ignored, "", "missing.asc\n" + kIgnored},
        {"only the first file counts", {"missing.asc", "data.asc"}, ViewCommandAction::Ignored, "",
         "missing.asc data.asc\n" + kIgnored},
    };
    for (const auto& c : cases) {
        const ViewCommandDecision decision = DecideCommandLine(c.arguments, probe);
        EXPECT_EQ(decision.action, c.action) << c.legend;
        EXPECT_EQ(decision.fileName, c.fileName) << c.legend;
        // The usage text is long and is compared once, below the loop.
        if (c.action != ViewCommandAction::Usage) {
            EXPECT_EQ(decision.text, c.text) << c.legend;
        }
    }
    EXPECT_EQ(DecideCommandLine({"/?"}, probe).text,
              "Plotwin can be started with zero or one.\n"
              "If one argument is provided, it must be the name\n"
              "of a valid .asc or .csv file.  If no arguments\n"
              "are given, you must use the File Menu Open Dialog\n"
              "to specify the desired filename.\n");
}

TEST(ViewStartupTest, CommandLineCarriedOut) {
    MessageRecorder recorder;
    GenerateFw("good.asc");
    WriteWholeFile("empty.asc", "");
    mkdir("folder", 0755);
    // The result tells whether the viewer should go on. A missing file is reported and the viewer
    // still runs, with 1 and no file open. The empty file and the folder pass the first look at
    // the name, fail when they are opened, and give 0.
    const struct {
        const char* legend;
        std::vector<std::string> arguments;
        int result;
        int kind;  // -1: no box
        std::string text;
        int fileOpen;
    } cases[] = {
        {"usage", {"/?"}, 0, ViewMessagePlain, "Plotwin can be started with zero or one.\n", 0},
        {"a good file", {"good.asc"}, 1, -1, "", 1},
        {"a missing file", {"missing.asc"}, 1, ViewMessageDated, "missing.asc\n" + kIgnored + "\n", 0},
        {"an empty file", {"empty.asc"}, 0, ViewMessageDated,
         "Unsupported asc file format in " + ScanFullPath("empty.asc") + ", must be fw, fw_hex, fw_debug\n\n", 0},
        {"a folder", {"folder"}, 0, ViewMessageDated,
         "Could not open data file folder.\nAccess denied.  Please cancel or choose again.\n\n", 0},
    };
    for (const auto& c : cases) {
        ViewAppState app{};
        InitViewer(app, 1920, 1080);
        // Drops anything recorded during InitViewer, so the count below covers the command line
        // alone.
        recorder.Messages().clear();
        EXPECT_EQ(CheckCommandLine(app, c.arguments), c.result) << c.legend;
        EXPECT_EQ(app.FileOpen, c.fileOpen) << c.legend;
        if (c.kind < 0) {
            EXPECT_TRUE(recorder.Messages().empty()) << c.legend;
            // No message exists in this case, so the lines below would have nothing to index.
            continue;
        }
        ASSERT_EQ(recorder.Messages().size(), 1u) << c.legend;
        EXPECT_EQ(recorder.Messages()[0].kind, c.kind) << c.legend;
        // A dated message is compared in full after its date line is taken off. For the usage
        // message the table holds just the first line, so the shown text is cut to that length.
        const std::string shown = c.kind == ViewMessageDated ? recorder.Undated(recorder.Messages()[0])
                                                             : recorder.Messages()[0].text.substr(0, c.text.size());
        EXPECT_EQ(shown, c.text) << c.legend;
    }
}

TEST(ViewStartupTest, ReportsAndFileCauses) {
    MessageRecorder recorder;
    // The message prints local time, so the zone is fixed along with the clock to give the same
    // hour on every machine.
    ScopedTimeZone zone("UTC");
    FakeClock clock(1267625109);  // 2010-03-03 14:05:09 UTC
    ViewAppState app{};
    app.ErrorText = "Bad path.";
    // ReportError puts the date line in front and ends the text with a line feed; FatalError
    // passes the bare text on. Both read ErrorText and leave it as it was, since the second call
    // still shows "Bad path.".
    ReportError(app);
    FatalError(app);
    ASSERT_EQ(recorder.Messages().size(), 2u);
    EXPECT_EQ(recorder.Messages()[0].kind, ViewMessageDated);
    EXPECT_EQ(recorder.Messages()[0].text, "Error occurred on 03/03/10 at 14:05:09\n\nBad path.\n");
    EXPECT_EQ(recorder.Messages()[1].kind, ViewMessageFatal);
    EXPECT_EQ(recorder.Messages()[1].text, "Bad path.");

    const struct {
        int cause;
        const char* text;
    } causes[] = {{2, "File not found."}, {3, "Bad path."},     {5, "Access denied."},
                  {6, "Invalid File."},   {14, "End of File."}, {9, "Unknown cause 9"}};
    for (const auto& c : causes) {
        // Set again for each cause, because FileCauseText adds to the text that is already there.
        // A cause without a text of its own is shown by its number, as 9 is here.
        app.ErrorText = "x ";
        FileCauseText(app, c.cause);
        EXPECT_EQ(app.ErrorText, std::string("x ") + c.text) << "cause " << c.cause;
    }
}

}  // namespace
