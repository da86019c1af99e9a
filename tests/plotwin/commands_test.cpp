// Plotwin's commands, keys, scroll bars and pointer in-process: moves through
// a file with the read failure at its end, the buffer keys, the amplitude
// keys, scrolling, Open (good, unreadable, refused, cancelled), the toggles
// with their check marks, the status bar, F2 and the status panes.
#include <cstdio>
#include <string>

#include "tests/plotwin/plotwin_fixture.h"

namespace {

// Fixture shared by the tests below. It adds only a way to set the plot width; files, start-up,
// keys, commands and recorded boxes come from PlotwinTest. Each TEST_F runs on its own Commands
// object.
class Commands : public PlotwinTest {
protected:
    // Sizes the window so that the plot is width samples wide.
    void SetPlotWidth(int width) {
        // The margins around the plot are not assumed: the client area is widened or narrowed by
        // the difference between the wanted and the current plot width. Start must have succeeded,
        // since window is used here.
        const int change = width - Layout().PlotWidth;
        const wxSize client = window->GetClientSize();
        window->SetClientSize(client.x + change, client.y);
        // The resize is handled while events are pumped, so Layout() is only read after this. A
        // failed ASSERT here leaves this helper only; the calling test goes on.
        UiTestPump();
        ASSERT_EQ(Layout().PlotWidth, width);
    }
};

// Next moves by 128 points, not by a whole buffer. With 1000 points, 896 is the last multiple of
// 128 that still has data; the following step would start at 1024, so it must raise a box and
// leave StartPoint alone.
TEST_F(Commands, NextGoesToTheLastBufferThenFailsAndStays) {
    WriteScan("a.asc", Points(1000));
    ASSERT_NE(Start({"a.asc"}), nullptr);
    ASSERT_EQ(App().PointsPerBuffer, 1152);
    for (int64_t expected = 128; expected <= 896; expected += 128) {
        Command(PlotwinCmdNext);
        ASSERT_EQ(App().StartPoint, expected);
    }
    EXPECT_TRUE(recorder.boxes.empty());
    // The pane gives the range of the buffer, not of the data: 896 + 1152 - 1 = 2047, although the
    // file ends at point 999.
    EXPECT_EQ(Pane(2), "  AutoDC  a.asc  Pt 896 to 2047");
    Command(PlotwinCmdNext);
    EXPECT_EQ(App().StartPoint, 896);
    ASSERT_EQ(recorder.boxes.size(), 1u);
    EXPECT_EQ(recorder.boxes[0].caption, "Plotwin");
    EXPECT_EQ(LastBox(), "Error occurred on 03/03/10 at 14:05:09\n\nCould not read data for point 1024 from " +
                             App().DataFilePath + ".\n\n");
    EXPECT_EQ(Pane(2), "  AutoDC  a.asc  Pt 896 to 2047");
    // The Right key takes the same failing step as Next: same position, one more box.
    Key(PlotVkRight);
    EXPECT_EQ(App().StartPoint, 896);
    EXPECT_EQ(recorder.boxes.size(), 2u);
}

// Moves to the left stop at 0, by 128 points or by a whole buffer, and stopping there is not
// reported as an error.
TEST_F(Commands, PreviousAndLeftAtTheStartReadPointZeroAgainSilently) {
    WriteScan("a.asc", Points(1000));
    ASSERT_NE(Start({"a.asc"}), nullptr);
    Command(PlotwinCmdPrevious);
    Key(PlotVkLeft);
    Key(PlotVkLeft, true);
    EXPECT_EQ(App().StartPoint, 0);
    EXPECT_TRUE(recorder.boxes.empty());
}

TEST_F(Commands, CtrlArrowsAndCtrlHomeMoveByBuffers) {
    WriteScan("a.asc", Points(5000));
    ASSERT_NE(Start({"a.asc"}, 1920), nullptr);
    // The wider window gives 14 * 128 = 1792 points, which is the step of the Ctrl moves and of
    // the buffer commands below.
    ASSERT_EQ(App().PointsPerBuffer, 1792);
    for (int i = 0; i < 7; ++i) Key(PlotVkRight);
    ASSERT_EQ(App().StartPoint, 896);
    // From 896 a whole buffer back would be -896, so the move is held at 0.
    Key(PlotVkLeft, true);
    EXPECT_EQ(App().StartPoint, 0);
    Key(PlotVkRight, true);
    Key(PlotVkRight, true);
    // Two buffers on: 2 * 1792 = 3584. A third would begin at 5376, past the 5000 points.
    EXPECT_EQ(App().StartPoint, 3584);
    Command(PlotwinCmdForwardBuffer);  // past the data: the box, and the view stays
    EXPECT_EQ(App().StartPoint, 3584);
    EXPECT_NE(LastBox().find("Could not read data for point 5376 from"), std::string::npos);
    Command(PlotwinCmdBackBuffer);
    EXPECT_EQ(App().StartPoint, 1792);
    // A step of 128, from 1792 to 1920, shows that the Ctrl state of the earlier keys no longer
    // applies.
    Key(PlotVkRight);  // Ctrl was released
    EXPECT_EQ(App().StartPoint, 1920);
    Key(PlotVkHome, true);
    EXPECT_EQ(App().StartPoint, 0);
    EXPECT_EQ(window->CtrlDown(), 0);
}

// The title shows 24 - ShiftBy bits: a shift of 8 gives 16 bits, 5 gives 19 and 23 gives 1.
// Raising the amplitude lowers the shift, which stays between 0 and 23 however often a key is
// pressed.
TEST_F(Commands, AmplitudeKeysStayWithinTheShiftRangeAndRetitle) {
    WriteScan("a.asc", Points(1000));
    ASSERT_NE(Start({"a.asc"}), nullptr);
    EXPECT_EQ(Title(), "Plotwin - Showing 16 bits - Single file name");
    Key(PlotVkUp, false, 3);
    EXPECT_EQ(App().ShiftBy, 5);
    EXPECT_EQ(Title(), "Plotwin - Showing 19 bits - Single file name");
    Key(PlotVkKeypadPlus, false, 10);
    EXPECT_EQ(App().ShiftBy, 0);
    Key(PlotVkPeriod, true);
    EXPECT_EQ(App().ShiftBy, 0);
    Key(PlotVkDown, false, 30);
    EXPECT_EQ(App().ShiftBy, 23);
    Key(PlotVkComma);
    EXPECT_EQ(App().ShiftBy, 23);
    EXPECT_EQ(Title(), "Plotwin - Showing 1 bits - Single file name");
    // Minus at the limit must leave 23, so that one Plus gives 22. A count that ran on to 24 would
    // come back only to 23.
    Key(PlotVkMinus);
    Key(PlotVkPlus);
    EXPECT_EQ(App().ShiftBy, 22);
}

TEST_F(Commands, HorizontalScrollingMovesWithinTheBuffer) {
    WriteScan("a.asc", Points(3000));
    ASSERT_NE(Start({"a.asc"}, 1920), nullptr);
    SetPlotWidth(1700);
    window->HorizontalScroll(ViewScrollLineForward, 0);
    EXPECT_EQ(App().FirstSample, 5);
    Key(PlotVkEnd);
    // The last scroll position is the buffer size less the plot width less one: 1792 - 1700 - 1 =
    // 91.
    EXPECT_EQ(App().FirstSample, 91);
    SetPlotWidth(1000);
    const int width = 1000;
    // By the same rule, 1792 - 1000 - 1 = 791.
    const int end = 791;
    const int line = 39;
    Key(PlotVkEnd, true);  // nothing
    EXPECT_EQ(App().FirstSample, 91);
    Key(PlotVkEnd);
    EXPECT_EQ(App().FirstSample, end);
    EXPECT_EQ(window->HorizontalBar()->GetThumbPosition(), end);
    Key(PlotVkHome);
    EXPECT_EQ(App().FirstSample, 0);
    // One scroll request and the FirstSample expected after it. The value of thumb matters only in
    // the thumb rows; the others pass 0.
    struct Row {
        const char* legend;
        int code;
        int thumb;
        int expected;
    };
    // The rows run in order and each starts where the one before ended, so they can't be reordered
    // alone. For example, page left starts at 7 and is held at 0, and page right from 0 would go
    // to 1000 but stops at 791.
    const Row rows[] = {
        {"line right", ViewScrollLineForward, 0, line},
        {"line right again", ViewScrollLineForward, 0, 2 * line},
        {"line left", ViewScrollLineBack, 0, line},
        {"thumb dragged: kept", ViewScrollThumbTrack, 7, line},
        {"thumb released", ViewScrollThumbRelease, 7, 7},
        {"page left past 0", ViewScrollPageBack, 0, 0},
        {"page right", ViewScrollPageForward, 0, std::min(width, end)},
        {"thumb past the end", ViewScrollThumbRelease, 5000, end},
        {"end of scrolling: kept", ViewScrollEndScroll, 0, end},
        {"left end", ViewScrollStart, 0, 0},
    };
    for (const Row& row : rows) {
        window->HorizontalScroll(row.code, row.thumb);
        EXPECT_EQ(App().FirstSample, row.expected) << row.legend;
    }
    // Moves keep the scroll position within the buffer.
    window->HorizontalScroll(ViewScrollThumbRelease, 100);
    Command(PlotwinCmdNext);
    EXPECT_EQ(App().FirstSample, 100);
}

TEST_F(Commands, HorizontalBarUnusedWhenThePlotIsWiderThanTheBuffer) {
    WriteScan("a.asc", Points(3000));
    ASSERT_NE(Start({"a.asc"}, 1024), nullptr);  // 896 points in a window about 1000 wide
    // Precondition of the test: the whole buffer fits in the plot, so no sample is hidden.
    ASSERT_GE(Layout().PlotWidth, 896);
    EXPECT_FALSE(window->HorizontalBar()->IsEnabled());
    // The handler is called directly, past the disabled bar, and must still keep the position at
    // 0.
    for (int code : {ViewScrollLineForward, ViewScrollPageForward, ViewScrollEnd}) {
        window->HorizontalScroll(code, 0);
        EXPECT_EQ(App().FirstSample, 0) << code;
    }
}

TEST_F(Commands, VerticalScrollingThroughTheTraces) {
    WriteScan("a.asc", Points(1000));
    ASSERT_NE(Start({"a.asc"}), nullptr);
    for (bool ctrl : {false, true}) {
        Key(PlotVkPageDown, ctrl);  // all eight traces shown: nothing to scroll
        EXPECT_EQ(App().FirstTrace, 0);
    }
    // Four traces shown, as the display settings may ask.
    App().TracesShown = 4;
    // TracesShown was set directly, so the layout and then the bars have to be brought up to date
    // before scrolling is tried.
    ASSERT_EQ(window->ComputeLayout(), 1);
    window->SetScrollBars(PlotBarBoth);
    EXPECT_TRUE(window->VerticalBar()->IsEnabled());
    Key(PlotVkPageDown);
    // With 8 traces and 4 shown, the first trace can be at most 8 - 4 = 4, so one page down
    // already reaches the end.
    EXPECT_EQ(App().FirstTrace, 4);
    EXPECT_EQ(window->VerticalBar()->GetThumbPosition(), 4);
    window->VerticalScroll(ViewScrollLineBack, 0);
    EXPECT_EQ(App().FirstTrace, 3);
    Key(PlotVkPageUp, true);
    EXPECT_EQ(App().FirstTrace, 0);
    Key(PlotVkPageDown, true);
    EXPECT_EQ(App().FirstTrace, 4);
    EXPECT_EQ(App().FullRedraw, 1);
}

TEST_F(Commands, OpenAskedWithTheDialogAndChecked) {
    WriteScan("a.asc", Points(1000));
    WriteScan("b.asc", Points(2000));
    WriteWholeFile("text.asc", "line 1\nline 2\nline 3\nline 4\n");
    ASSERT_NE(Start({"a.asc"}), nullptr);
    // Moving off point 0 makes a change visible: a cancelled or failed Open must keep 128, while a
    // good one goes back to 0.
    Command(PlotwinCmdNext);
    const std::string folder = App().DataFileFolder;

    recorder.AnswerFile("");  // cancelled
    Command(PlotwinCmdOpen);
    ASSERT_EQ(recorder.fileRequests.size(), 1u);
    // A reference into the recorder's list, read only before the next Open adds a request.
    const UiFileRequest& request = recorder.fileRequests[0];
    EXPECT_EQ(request.title, "Open Data File");
    EXPECT_EQ(request.filter, "Asc Files (*.asc)|*.asc|All Files (*.*)|*.*||");
    EXPECT_EQ(request.file, "a.asc");
    EXPECT_EQ(request.folder.utf8_string(), folder);
    EXPECT_EQ(App().StartPoint, 128);

    recorder.AnswerFile("missing.asc");
    Command(PlotwinCmdOpen);
    EXPECT_NE(LastBox().find("\n\nFile missing.asc must exist and be readable.\n"), std::string::npos) << LastBox();
    EXPECT_EQ(App().StartPoint, 128);
    EXPECT_EQ(App().FileOpen, 1);

    recorder.AnswerFile(wxString::FromUTF8(folder + "b.asc"));
    Command(PlotwinCmdOpen);
    // The single box is the one for missing.asc; opening b.asc added none.
    EXPECT_EQ(recorder.boxes.size(), 1u);
    EXPECT_EQ(App().StartPoint, 0);
    EXPECT_EQ(Pane(2), "  AutoDC  b.asc  Pt 0 to 1151");
    EXPECT_EQ(window->CtrlDown(), 0);
}

// Counts the pixels that differ, so 0 means the same picture. The loops run over the size of a, so
// both rasters should have the same size.
int DifferingPixels(const PlotRaster& a, const PlotRaster& b) {
    int differing = 0;
    for (int y = 0; y < a.Height(); ++y)
        for (int x = 0; x < a.Width(); ++x) differing += a.Pixel(x, y) != b.Pixel(x, y);
    return differing;
}

// A refused Open leaves the view wholly on the previous file, and its moves read that
// file as before; the box names the refused file.
TEST_F(Commands, RefusedOpenLeavesTheViewOnThePreviousFile) {
    WriteScan("a.asc", Points(3000));
    WriteRefusedScanFiles();
    ASSERT_NE(Start({"a.asc"}), nullptr);
    Command(PlotwinCmdNext);
    Command(PlotwinCmdNext);
    window->MarkForRepaint();
    // Both reference pictures are taken before any refused Open. Point 256 comes first, so that
    // the step back to 128 for the second also leaves the view where the loop expects it.
    const PlotRaster at256 = Image();
    Command(PlotwinCmdPrevious);
    window->MarkForRepaint();
    const PlotRaster at128 = Image();
    const std::string title = Title();
    for (const char* refused : {"noise.asc", "header.asc"}) {
        SCOPED_TRACE(refused);
        recorder.boxes.clear();
        recorder.AnswerFile(refused);
        Command(PlotwinCmdOpen);
        ASSERT_FALSE(recorder.boxes.empty());
        // The answer was a bare name; the box must give it joined to the current folder.
        EXPECT_NE(LastBox().find(App().CurrentFolder + "/" + refused), std::string::npos) << LastBox();
        EXPECT_EQ(App().FileOpen, 1);
        EXPECT_EQ(App().DataFileName, "a.asc");
        EXPECT_EQ(App().StartPoint, 128);
        EXPECT_EQ(Pane(2), "  AutoDC  a.asc  Pt 128 to 1279");
        EXPECT_EQ(Title(), title);
        EXPECT_EQ(DifferingPixels(Image(), at128), 0);

        // Cleared again so that the check after Next sees only boxes raised by that move, not the
        // one for the refused file.
        recorder.boxes.clear();
        Command(PlotwinCmdNext);
        EXPECT_TRUE(recorder.boxes.empty()) << LastBox();
        EXPECT_EQ(Pane(2), "  AutoDC  a.asc  Pt 256 to 1407");
        window->MarkForRepaint();
        EXPECT_EQ(DifferingPixels(Image(), at256), 0);
        // Back to 128, where the next refused file expects to start.
        Command(PlotwinCmdPrevious);
    }
}

// With no file open before, a refused Open leaves the view empty.
TEST_F(Commands, RefusedOpenWithoutAFileLeavesTheViewEmpty) {
    WriteRefusedScanFiles();
    ASSERT_NE(Start({}), nullptr);
    const PlotRaster empty = Image();
    const std::string pane = Pane(2);
    for (const char* refused : {"noise.asc", "header.asc"}) {
        SCOPED_TRACE(refused);
        recorder.AnswerFile(refused);
        Command(PlotwinCmdOpen);
        EXPECT_EQ(App().FileOpen, 0);
        EXPECT_EQ(App().BuffersReady, 0);
        EXPECT_EQ(Pane(2), pane);
        Command(PlotwinCmdNext);
        // Without a file the position still advances by 128, but there is nothing to read or draw.
        // The Previous at the end of the pass returns it to 0 for the next one.
        EXPECT_EQ(App().StartPoint, 128) << "moves read nothing";
        EXPECT_EQ(DifferingPixels(Image(), empty), 0);
        Command(PlotwinCmdPrevious);
    }
}

TEST_F(Commands, TogglesFollowedByCheckMarksAndPanes) {
    WriteScan("a.asc", Points(1000));
    ASSERT_NE(Start({"a.asc"}), nullptr);
    EXPECT_FALSE(Checked(PlotwinCmdClipping));
    EXPECT_TRUE(Checked(PlotwinCmdAutoDc));
    EXPECT_TRUE(Checked(PlotwinCmdStatusBar));

    Command(PlotwinCmdClipping);
    EXPECT_TRUE(Checked(PlotwinCmdClipping));
    EXPECT_EQ(Pane(2), "  AutoDC  Clip  a.asc  Pt 0 to 1151");
    // Each trace is clipped at half the distance between neighbouring baselines, above and below
    // its own.
    const int half = (Layout().Baseline[1] - Layout().Baseline[0]) / 2;
    EXPECT_EQ(Layout().ClipTop[0], Layout().Baseline[0] - half);
    EXPECT_EQ(Layout().ClipBottom[0], Layout().Baseline[0] + half);

    // Cleared first, so that the 1 checked below can only come from the toggle.
    App().RecomputeOffset = 0;
    Command(PlotwinCmdAutoDc);
    EXPECT_FALSE(Checked(PlotwinCmdAutoDc));
    EXPECT_EQ(App().RecomputeOffset, 1);
    EXPECT_EQ(Pane(2), "  Clip  a.asc  Pt 0 to 1151");

    Command(PlotwinCmdNext);  // the offsets computed once and kept
    EXPECT_EQ(App().RecomputeOffset, 0);
    Command(PlotwinCmdResetDc);
    EXPECT_EQ(App().RecomputeOffset, 1);

    const int height = window->GetPlotArea().y;
    Command(PlotwinCmdStatusBar);
    EXPECT_FALSE(Checked(PlotwinCmdStatusBar));
    EXPECT_FALSE(window->StatusBar()->IsShown());
    // The plot area grows into the freed space once the resize is handled, so its height is read
    // after pumping events. The bottom ruler then follows, 5 pixels above the new lower edge.
    UiTestPump();
    EXPECT_GT(window->GetPlotArea().y, height);
    EXPECT_EQ(Layout().BottomRulerY, window->GetPlotArea().y - 5);
    Command(PlotwinCmdStatusBar);
    EXPECT_TRUE(window->StatusBar()->IsShown());
    EXPECT_TRUE(recorder.boxes.empty());
}

TEST_F(Commands, PanesAndDebugInfo) {
    ASSERT_NE(Start({}), nullptr);
    EXPECT_EQ(Pane(0), "Spacebar scrolls, + - changes amplitude");
    EXPECT_EQ(Pane(1), "( , )");
    // A highlighted menu item shows its prompt until the menu closes.
    wxMenuEvent highlight(wxEVT_MENU_HIGHLIGHT, UiWxId(PlotwinCmdNext));
    window->ProcessWindowEvent(highlight);
    EXPECT_EQ(Pane(0), "View the next buffer of data");
    wxMenuEvent close(wxEVT_MENU_CLOSE, wxID_ANY, window->GetMenuBar()->GetMenu(2));
    window->ProcessWindowEvent(close);
    EXPECT_EQ(Pane(0), "Spacebar scrolls, + - changes amplitude");
    Command(PlotwinCmdDebugInfo);
    ASSERT_EQ(recorder.boxes.size(), 1u);
    int ppi = 0;
    int height = 0;
    int end = 0;
    // sscanf does not count %n, so two numbers give 2. %n stores how many characters were read;
    // comparing that with the size of the box text shows that nothing follows the second number.
    ASSERT_EQ(sscanf(LastBox().c_str(), "LOGPIXELSY = %d, VERTRES = %d\n%n", &ppi, &height, &end), 2) << LastBox();
    EXPECT_EQ(static_cast<size_t>(end), LastBox().size());
    EXPECT_GT(ppi, 0);
    EXPECT_GT(height, 0);
    window->MouseMove(Layout().PlotLeft + 20, Layout().Baseline[2] + 20);
    // The pane gives samples from the left edge of the plot, the distance to a baseline and the
    // trace number. Here the pointer is 20 below baseline 2, shown with <; above a baseline the
    // sign is >.
    EXPECT_EQ(Pane(1), "( 0020, 020 < 2  )");
    window->MouseMove(0, 0);
    char above[32];
    // The window corner lies left of the plot, so the sample is held at 0. The distance is the
    // full height of baseline 0, which depends on the layout, so the text is built from it.
    snprintf(above, sizeof above, "( 0000, %03d > 0  )", Layout().Baseline[0]);
    EXPECT_EQ(Pane(1), above);
}

TEST_F(Commands, ExitEndsTheProgram) {
    ASSERT_NE(Start({}), nullptr);
    Command(PlotwinCmdExit);
    UiTestPump();
    EXPECT_EQ(CViewApp::m_pMainWnd, nullptr);
    // The main window is gone after Exit, so the fixture's pointer is cleared and can't be used
    // again.
    window = nullptr;
}

}  // namespace

namespace {

TEST_F(Commands, MovesPastFourGiBLongNamesAndOutOfRangeTraceCounts) {
    ScanGenOptions options = Points(2000);
    // That is 5,480,000,165, more than 32 bits can hold, so the read works only if file offsets
    // are 64 bits wide.
    options.alsoAt = 40000000;  // byte 165 + 40000000 * 137: past 4 GiB
    WriteScan("sparse.asc", options);
    ASSERT_NE(Start({"sparse.asc"}), nullptr);
    const PlotRaster atStart = Image();
    // Set one step short of the far points, so that Next itself does the read there: 39999872 +
    // 128 = 40000000.
    App().StartPoint = 40000000 - 128;  // as Go To would leave it
    Command(PlotwinCmdNext);
    EXPECT_EQ(App().StartPoint, 40000000);
    EXPECT_TRUE(recorder.boxes.empty()) << LastBox();
    EXPECT_EQ(Pane(2), "  AutoDC  sparse.asc  Pt 40000000 to 40001151");
    // The same points as at the start of the file, drawn the same.
    window->MarkForRepaint();
    const PlotRaster& far = Image();
    int differing = 0;
    for (int y = 0; y < far.Height(); ++y)
        for (int x = 0; x < far.Width(); ++x) differing += far.Pixel(x, y) != atStart.Pixel(x, y);
    EXPECT_EQ(differing, 0);

    // 251 + 4 = 255 characters, the usual limit for a file name. With the text before and after it
    // the pane would exceed 255, so it must be cut; the next checks show that its beginning is
    // kept.
    const std::string longName = std::string(251, 'n') + ".asc";
    WriteScan(longName, Points(500));
    recorder.AnswerFile(wxString::FromUTF8(longName));
    Command(PlotwinCmdOpen);
    EXPECT_TRUE(recorder.boxes.empty()) << LastBox();
    EXPECT_LE(Pane(2).size(), 255u);
    EXPECT_EQ(Pane(2).substr(0, 20), "  AutoDC  nnnnnnnnnn");

    // Counts and positions out of range must be brought back by the time the view is painted: 99
    // traces become 8 and a first trace of -3 becomes 0.
    App().TracesShown = 99;
    App().FirstTrace = -3;
    ASSERT_EQ(window->ComputeLayout(), 1);
    Image();
    EXPECT_EQ(App().TracesShown, 8);
    EXPECT_EQ(App().FirstTrace, 0);
    App().TracesShown = 0;
    ASSERT_EQ(window->ComputeLayout(), 1);
    // Paging is tried straight after a count of 0 was set, and at least one trace must be shown
    // once painted.
    Key(PlotVkPageDown);
    Image();
    EXPECT_GE(App().TracesShown, 1);
}

}  // namespace
