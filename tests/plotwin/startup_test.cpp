// Plotwin's start-up in-process: the default data file, the command line's
// boxes and whether a window comes up, the window's place, panes and title.
#include "tests/plotwin/plotwin_fixture.h"

namespace {

using Startup = PlotwinTest;

// With no argument the program takes the file of this name by itself, and finding it must bring up
// no box.
TEST_F(Startup, DefaultDataFileOpenedSilently) {
    WriteScan("Rawtext-500-Data.asc", Points(2000));
    ASSERT_NE(Start({}, 1280, 1024), nullptr);
    EXPECT_TRUE(recorder.boxes.empty());
    // The work area keeps 10 pixels on each side, 10 + 1260 + 10 = 1280, and 1024 - 10 - 979 = 35
    // below the window.
    EXPECT_EQ(window->GetPosition(), wxPoint(10, 10));
    EXPECT_EQ(window->GetSize(), wxSize(1260, 979));
    EXPECT_TRUE(window->IsShown());
    EXPECT_EQ(Title(), "Plotwin - Showing 16 bits - Single file name");
    // The file has 2000 points, but the pane names only the buffer on show, which holds 1152.
    EXPECT_EQ(Pane(2), "  AutoDC  Rawtext-500-Data.asc  Pt 0 to 1151");
    EXPECT_EQ(App().BuffersReady, 1);
}

TEST_F(Startup, WithoutAFileTheWindowShowsNamesRulersAndBaselines) {
    ASSERT_NE(Start({}), nullptr);
    EXPECT_TRUE(recorder.boxes.empty());
    EXPECT_EQ(Pane(2), "  AutoDC");
    // The raster is filled by the paint, so the pending one must be done before pixels are read.
    window->RenderPending();
    const PlotRaster& image = window->Raster();
    const ViewLayout& l = Layout();
    // Grid colour on the baseline and background one row above it show the bare line, with no
    // trace over it.
    EXPECT_EQ(image.Pixel(l.PlotLeft + 10, l.Baseline[7]), window->Scheme().grid);
    EXPECT_EQ(image.Pixel(l.PlotLeft + 10, l.Baseline[7] - 1), window->Scheme().back);
}

// A usage request or a rejected file ends the program after one box, with an exit code. A missing
// file or an unknown option is only reported, and the window still comes up.
TEST_F(Startup, CommandLines) {
    WriteScan("good.asc", Points(500));
    WriteWholeFile("text.asc", "line 1\nline 2\nline 3\nline 4\n");
    struct Row {
        const char* legend;
        std::vector<std::string> arguments;
        bool window;
        int quitCode;  // -1: none
        const char* box;  // a part of the only box, or "" for none
    };
    const Row rows[] = {
        {"a good file", {"good.asc"}, true, -1, ""},
        {"usage", {"/?"}, false, 0, "Plotwin can be started with zero or one.\n"},
        {"usage with blanks", {" /? "}, false, 0, "Plotwin can be started with zero or one.\n"},
        {"a rejected file", {"text.asc"}, false, 1, "text.asc, must be fw, fw_hex, fw_debug\n"},
        {"a missing file", {"missing.asc"}, true, -1, "\n\nmissing.asc\nCommand line ignored: .asc or .csv file"},
        {"an option only", {"/h"}, true, -1, "\n\n/h\nCommand line ignored"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.legend);
        recorder.boxes.clear();
        Start(row.arguments);
        EXPECT_EQ(window != nullptr, row.window);
        EXPECT_EQ(QuitCode(), row.quitCode);
        if (row.box[0] == '\0') {
            EXPECT_TRUE(recorder.boxes.empty());
        } else {
            ASSERT_EQ(recorder.boxes.size(), 1u);
            EXPECT_NE(LastBox().find(row.box), std::string::npos) << LastBox();
            EXPECT_EQ(recorder.boxes[0].caption, "Plotwin");
        }
        // Destroys this row's window and takes its quit request, which would otherwise show up in
        // the next row's checks. gtest calls it once more after the test.
        TearDown();
    }
}

}  // namespace
