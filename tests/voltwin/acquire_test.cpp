// Voltwin's Run, timer steps and Stop in-process: readings, sample number and
// status after reads, the enable rules, reads without samples or without
// board status (which end the run), failures to open and to start, and messages that end the
// program from inside a handler.
#include <sys/stat.h>

#include <wx/filefn.h>

#include <functional>

#include "VMX/vmx_state.h"
#include "tests/voltwin/voltwin_fixture.h"

namespace {

using Acquire = VoltwinTest;

// The name holds the start time of the run, so it fits only while the test clock stands at that
// time when Run is given.
const char kOutputFile[] = "VmxData/2010-08-30-at-14-05-09.asc";

// Rows of an output file: the lines that are not header lines.
std::vector<std::string> DataRows(const std::string& path) {
    std::vector<std::string> rows;
    const std::string text = ReadWholeFile(path);
    size_t start = 0;
    // Only lines with a line end count, so a row cut off at the end of the file is left out. An
    // empty line counts as a row, since its first character is not '#'.
    for (size_t end; (end = text.find('\n', start)) != std::string::npos; start = end + 1) {
        if (text[start] != '#') rows.push_back(text.substr(start, end - start));
    }
    return rows;
}

// Uses the platform's own clock and time zone, so the expected text follows the test clock in
// whatever zone the test runs.
std::string LocalClockText() {
    struct tm local {};
    PlatformLocalTime(PlatformUtcNow().seconds, &local);
    char text[16];
    snprintf(text, sizeof text, "%02d:%02d:%02d", local.tm_hour, local.tm_min, local.tm_sec);
    return text;
}

TEST_F(Acquire, RunReadsAndShowsEachChannelTheSampleNumberAndTheStatus) {
    ASSERT_NE(StartWith(""), nullptr);
    // The default slope is about 1 / 1048576 volt for each count, so 5242880 counts make 5 V.
    SetInputs(1048576, -2097152, 0, 5242880);  // 1, -2, 0 and 5 V at the default slope
    Command(VoltwinCmdRun);
    EXPECT_EQ(dialog->GetTitle(), "USB VMX test.ini - Running");
    EXPECT_EQ(Text(VoltwinOutputFileCtl), std::string("Output file = ./") + kOutputFile);
    EXPECT_TRUE(dialog->TimerArmed());
    EXPECT_TRUE(firmware.Running());
    EXPECT_EQ(DataRows(kOutputFile).size(), 0u) << "the header only";

    // The steps are called directly, so the number of reads does not depend on real time.
    for (int tick = 1; tick <= 3; ++tick) dialog->OnTimer();
    EXPECT_EQ(Text(VoltwinSampleCtl), "Sample #3");
    const char* readings[] = {"+1.00000", "-2.00000", "+0.00000", "+5.00000"};
    // The controls of neighbouring channels are three ids apart, hence the factor 3.
    for (int row = 0; row < 4; ++row) EXPECT_EQ(Text(VoltwinData0Ctl + 3 * row), readings[row]) << "row " << row;
    EXPECT_EQ(Text(VoltwinStatusCtl), "Power is Good         Temp = 25.5C  (78.0F)");
    EXPECT_EQ(Pane(1), LocalClockText());
    EXPECT_TRUE(dialog->TimerArmed());
    const std::vector<std::string> rows = DataRows(kOutputFile);
    ASSERT_EQ(rows.size(), 3u);
    // Only the start of the row is compared: the sample number padded to ten digits, then the four
    // readings in columns.
    EXPECT_EQ(rows[2].rfind("0000000003   +1.00000    -2.00000    +0.00000    +5.00000 ", 0), 0u) << rows[2];

    Command(VoltwinCmdStop);
    EXPECT_EQ(dialog->GetTitle(), "USB VMX test.ini - Stopped");
    EXPECT_FALSE(dialog->TimerArmed());
    EXPECT_FALSE(firmware.Running());
    EXPECT_EQ(model.OpenHandles(), 0) << "Stop closes the board";
    EXPECT_TRUE(recorder.boxes.empty());
}

TEST_F(Acquire, RunAndRefreshAreEnabledOnlyWhileStoppedStopOnlyWhileRunning) {
    ASSERT_NE(StartWith("OutputFileNaming = None\n"), nullptr);
    struct Case {
        const char* legend;
        int command;  // given before the menu is looked at; 0: none
        bool run, stop, refresh;
    };
    // The cases form one sequence: each command acts on the state that the case before left, so
    // their order matters.
    const Case cases[] = {
        {"stopped after start-up", 0, true, false, true},
        {"running", VoltwinCmdRun, false, true, false},
        {"Run again changes nothing", VoltwinCmdRun, false, true, false},
        {"Refresh is refused while running", VoltwinCmdRefreshIni, false, true, false},
        {"stopped again", VoltwinCmdStop, true, false, true},
        {"Stop again changes nothing", VoltwinCmdStop, true, false, true},
    };
    for (const Case& c : cases) {
        if (c.command != 0) Command(c.command);
        EXPECT_EQ(MenuEnabled(VoltwinCmdRun), c.run) << c.legend;
        EXPECT_EQ(MenuEnabled(VoltwinCmdStop), c.stop) << c.legend;
        EXPECT_EQ(MenuEnabled(VoltwinCmdRefreshIni), c.refresh) << c.legend;
        // These commands stay enabled in every state, running or not.
        for (int always : {VoltwinCmdExit, VoltwinCmdOpenIni, VoltwinCmdEditIni, VoltwinCmdHelp, VoltwinCmdSyntaxHelp,
                           VoltwinCmdUserManual, VoltwinCmdAbout})
            EXPECT_TRUE(MenuEnabled(always)) << c.legend << ": command " << always;
    }
    // Calling the handler directly goes past the menu, which would not offer Run a second time.
    dialog->OnRun();
    dialog->OnRun();  // the handler itself also refuses a second run
    // One start comes from the first Run in the table and one from the first direct call. The
    // repeated Run of each pair adds none.
    EXPECT_EQ(firmware.Starts(), 2) << "one start per run that was not already running";
    EXPECT_TRUE(recorder.boxes.empty()) << LastBox();
}

TEST_F(Acquire, ATickWithoutSamplesShowsOnlyTheTime) {
    ASSERT_NE(StartWith(""), nullptr);
    SetInputs(1048576, 0, 0, 0);
    Command(VoltwinCmdRun);
    dialog->OnTimer();
    ASSERT_EQ(Text(VoltwinSampleCtl), "Sample #1");
    // If the next tick took a sample after all, it would show +2.00000, so the unchanged +1.00000
    // below proves that it did not.
    SetInputs(2097152, 0, 0, 0);
    // Three seconds on, so the time shown tells that the tick did run.
    clock.Set(1283177112, 500);
    model.Faults().nextReadBytes = 0;  // the board has nothing this time
    dialog->OnTimer();
    EXPECT_EQ(Text(VoltwinSampleCtl), "Sample #1");
    EXPECT_EQ(Text(VoltwinData0Ctl), "+1.00000");
    EXPECT_EQ(Pane(1), "14:05:12");
    EXPECT_TRUE(dialog->TimerArmed());
    EXPECT_EQ(DataRows(kOutputFile).size(), 1u);
}

// A board that fails its status read, or answers but sends no samples for
// five reads in a row, ends the run with a warning and no row; Run reads again.
TEST_F(Acquire, AFailedReadOrABoardWithoutSamplesStopsTheRunWithAWarningAndRunReadsAgain) {
    struct Case {
        const char* legend;
        // Called before each tick because an empty read is set for the next read only, while the
        // failing requests last until they are cleared.
        std::function<void()> breakRead;  // before each tick
        // A failed status read ends the run at once. Empty reads are put up with until the fifth
        // in a row.
        int ticks;                        // the tick that ends the run
        const char* message;
    };
    const Case cases[] = {
        {"status read fails", [this] { model.Faults().failRequests = 1000; }, 1,
         "The board status could not be read (device error # 31).\n"},
        {"no samples", [this] { model.Faults().nextReadBytes = 0; }, 5,
         "The board has sent no samples in 5 reads.\n"},
    };
    // Single naming always writes to VmxOutput.asc and refuses to run while that file exists, so
    // the file is removed before each new run.
    ASSERT_NE(StartWith("OutputFileNaming = Single\n"), nullptr);
    for (const Case& c : cases) {
        recorder.boxes.clear();
        Command(VoltwinCmdRun);
        // One good read first, so that the row count below can tell this row from any added by the
        // failed reads.
        dialog->OnTimer();
        ASSERT_EQ(Text(VoltwinSampleCtl), "Sample #1") << c.legend;
        for (int tick = 1; tick <= c.ticks; ++tick) {
            // Checked before every tick, so a warning that comes too early fails the test: with no
            // samples, the first four empty ticks must pass in silence.
            EXPECT_TRUE(recorder.boxes.empty()) << c.legend << ": before tick " << tick << ": " << LastBox();
            c.breakRead();
            dialog->OnTimer();
        }
        // The board must answer again before the second run below.
        model.Faults().failRequests = 0;
        ASSERT_EQ(recorder.boxes.size(), 1u) << c.legend;
        EXPECT_TRUE(recorder.boxes[0].text.StartsWith("Warning occurred on 08/30/10 at ")) << c.legend;
        EXPECT_TRUE(recorder.boxes[0].text.EndsWith(
            std::string(c.message) + "Acquisition has stopped; check the board and Run again.\n"))
            << c.legend << ": " << recorder.boxes[0].text;
        EXPECT_EQ(dialog->GetTitle(), "USB VMX test.ini - Stopped") << c.legend;
        EXPECT_FALSE(dialog->TimerArmed()) << c.legend;
        EXPECT_TRUE(MenuEnabled(VoltwinCmdRun)) << c.legend;
        EXPECT_FALSE(MenuEnabled(VoltwinCmdStop)) << c.legend;
        EXPECT_EQ(model.OpenHandles(), 0) << c.legend;
        // The row of the good read is kept, and the failed reads add nothing to it.
        EXPECT_EQ(DataRows("VmxOutput.asc").size(), 1u) << c.legend << ": no row for the failed reads";

        ASSERT_EQ(remove("VmxOutput.asc"), 0) << c.legend;
        Command(VoltwinCmdRun);
        dialog->OnTimer();
        EXPECT_EQ(Text(VoltwinSampleCtl), "Sample #1") << c.legend << ": counted from 1 again";
        EXPECT_TRUE(dialog->TimerArmed()) << c.legend;
        Command(VoltwinCmdStop);
        ASSERT_EQ(remove("VmxOutput.asc"), 0) << c.legend;
    }
}

// The odd empty tick does not add up to a dead board: samples in between start the count again.
TEST_F(Acquire, EmptyTicksBetweenSamplesKeepTheRunGoing) {
    ASSERT_NE(StartWith("OutputFileNaming = None\n"), nullptr);
    Command(VoltwinCmdRun);
    for (int tick = 1; tick <= 12; ++tick) {
        // Ticks 4, 8 and 12 bring samples, so never more than three empty ones follow each other.
        // All nine together would pass the limit of five if the count did not start again.
        if (tick % 4 != 0) model.Faults().nextReadBytes = 0;
        dialog->OnTimer();
    }
    EXPECT_EQ(Text(VoltwinSampleCtl), "Sample #3");
    EXPECT_TRUE(dialog->TimerArmed());
    EXPECT_EQ(dialog->GetTitle(), "USB VMX test.ini - Running");
    EXPECT_TRUE(recorder.boxes.empty()) << LastBox();
}

TEST_F(Acquire, AFailedOpenShowsTheEnginesMessageAndLeavesTheProgramReadyToRun) {
    // Each case breaks the board, tries to run, mends it and runs again in the same program, which
    // shows that the failure left nothing behind.
    struct Case {
        const char* legend;
        std::function<void()> breakBoard;
        std::function<void()> mendBoard;
        const char* message;
    };
    // Clearing byte 1 of the status makes the open fail for lack of power. In the second case the
    // board works but its registry entry is gone, so no device is found.
    const Case cases[] = {
        {"power too low", [this] { firmware.Status()[1] = 0; }, [this] { firmware.Status()[1] = 3; },
         "QnKvrXtnOpen failed with error # 8: POWER IS TOO LOW FOR OPEN.\n"},
        {"no board published", [] { PlatformRegDeleteValue(kBoardParametersKey, "QnKvrXtn0"); },
         [] { PlatformRegSetString(kBoardParametersKey, "QnKvrXtn0", "\\??\\KVRSIM0"); },
         "QnKvrXtnOpen failed with error # 22: NO DEVICE DRIVER.\n"},
    };
    ASSERT_NE(StartWith("OutputFileNaming = Single\n"), nullptr);
    for (const Case& c : cases) {
        recorder.boxes.clear();
        c.breakBoard();
        Command(VoltwinCmdRun);
        ASSERT_EQ(recorder.boxes.size(), 1u) << c.legend;
        EXPECT_TRUE(recorder.boxes[0].text.StartsWith("Error occurred on 08/30/10 at ")) << c.legend;
        EXPECT_TRUE(recorder.boxes[0].text.EndsWith(c.message)) << c.legend << ": " << recorder.boxes[0].text;
        EXPECT_EQ(dialog->GetTitle(), "USB VMX test.ini - Stopped") << c.legend;
        EXPECT_FALSE(dialog->TimerArmed()) << c.legend;
        EXPECT_EQ(model.OpenHandles(), 0) << c.legend;
        // The file is made before the board is opened, so a failed open has to remove it. With
        // Single naming it would otherwise block the next Run.
        EXPECT_FALSE(wxFileExists("VmxOutput.asc")) << c.legend << ": the run's header-only file is gone";

        c.mendBoard();
        Command(VoltwinCmdRun);
        EXPECT_EQ(dialog->GetTitle(), "USB VMX test.ini - Running") << c.legend << ": " << LastBox();
        Command(VoltwinCmdStop);
        ASSERT_EQ(remove("VmxOutput.asc"), 0) << c.legend;
    }
}

// Mended: a start that the board refuses is reported, the board is closed
// and the program is ready to run again (the run's output file removed, so
// that Single naming does not find it).
TEST_F(Acquire, AFailedStartIsReportedAndClosesTheBoard) {
    ASSERT_NE(StartWith("OutputFileNaming = Single\n"), nullptr);
    // The open itself still succeeds and only the start is refused, so here the program has a
    // board to close again.
    firmware.Faults().refused[0x14] = -1;
    Command(VoltwinCmdRun);
    ASSERT_EQ(recorder.boxes.size(), 1u);
    EXPECT_TRUE(recorder.boxes[0].text.EndsWith(
        "Could not start acquiring data on the board.\nThe board is closed again; check its power and Run again.\n"))
        << recorder.boxes[0].text;
    // No handle may stay open, as the next Run opens the board anew.
    EXPECT_EQ(model.OpenHandles(), 0);
    EXPECT_FALSE(dialog->TimerArmed());
    EXPECT_EQ(dialog->GetTitle(), "USB VMX test.ini - Stopped");
    EXPECT_TRUE(MenuEnabled(VoltwinCmdRun));
    EXPECT_FALSE(MenuEnabled(VoltwinCmdStop));
    EXPECT_FALSE(wxFileExists("VmxOutput.asc"));

    firmware.Faults().refused.erase(0x14);
    Command(VoltwinCmdRun);
    dialog->OnTimer();
    EXPECT_EQ(Text(VoltwinSampleCtl), "Sample #1");
    EXPECT_EQ(DataRows("VmxOutput.asc").size(), 1u);
    // Still the one box of the refused start, so the second run gave no message.
    EXPECT_EQ(recorder.boxes.size(), 1u) << LastBox();
}

TEST_F(Acquire, AQuitMessageInsideTheTimerStepClosesTheProgramAndTheStepGoesNoFurther) {
    ASSERT_NE(StartWith(""), nullptr);
    SetInputs(1048576, 0, 0, 0);
    Command(VoltwinCmdRun);
    dialog->OnTimer();
    // The output file is opened by name for each row. A folder under that name therefore makes the
    // next row fail, although the run began well.
    ASSERT_EQ(remove(kOutputFile), 0);
    ASSERT_EQ(mkdir(kOutputFile, 0755), 0);  // the next row cannot be written
    // New inputs, so that a dialog updated after the message would show +2.00000 in place of the
    // old reading.
    SetInputs(2097152, 0, 0, 0);
    dialog->OnTimer();

    ASSERT_EQ(recorder.boxes.size(), 1u);
    EXPECT_TRUE(
        recorder.boxes[0].text.EndsWith(std::string("Could not open out file ") + kOutputFile + " to write data.\n"));
    EXPECT_TRUE(dialog->Gone());
    EXPECT_EQ(CVmxApp::m_pMainDlg, nullptr);
    // A message that ends the program gives exit code 1, where closing it by hand gives 0.
    EXPECT_EQ(QuitCode(), 1);
    EXPECT_FALSE(dialog->TimerArmed());
    EXPECT_FALSE(firmware.Running());
    EXPECT_EQ(model.OpenHandles(), 0) << "stopped and closed before the box";
    // The dialog is already gone when the message returns, so the rest of the step must not write
    // to its controls.
    EXPECT_EQ(Text(VoltwinSampleCtl), "Sample #1") << "the dialog was not touched after the message";
    EXPECT_EQ(Text(VoltwinData0Ctl), "+1.00000");
    EXPECT_EQ(dialog->GetTitle(), "USB VMX test.ini - Stopped");
}

TEST_F(Acquire, AQuitMessageFromRunEndsTheProgramBeforeTheBoardIsOpened) {
    // Single naming does not overwrite, so a file left from before is enough to make Run give up.
    WriteWholeFile("VmxOutput.asc", "from an earlier run\n");
    ASSERT_NE(StartWith("OutputFileNaming = Single\n"), nullptr);
    Command(VoltwinCmdRun);
    ASSERT_EQ(recorder.boxes.size(), 1u);
    EXPECT_TRUE(recorder.boxes[0].text.EndsWith(
        "Output file VmxOutput.asc already exists.  Please delete before running again.\n"));
    EXPECT_TRUE(dialog->Gone());
    EXPECT_EQ(QuitCode(), 1);
    // No request has reached the board, which shows that the output file is checked before the
    // board is opened.
    EXPECT_EQ(model.Requests(), 0);
    // The refused run leaves the old file as it was.
    EXPECT_EQ(ReadWholeFile("VmxOutput.asc"), "from an earlier run\n");
}

TEST_F(Acquire, CloseAndExitStopTheBoardAndEndTheProgram) {
    struct Case {
        const char* legend;
        std::function<void(CVmxDlg*)> end;
    };
    // Both ways out start from a running acquisition and must leave the same state: board stopped,
    // handle closed, exit code 0.
    const Case cases[] = {
        {"close box", [](CVmxDlg* d) { d->Close(); }},
        {"Exit", [this](CVmxDlg*) { Command(VoltwinCmdExit); }},
    };
    for (const Case& c : cases) {
        ASSERT_NE(StartWith("OutputFileNaming = None\n"), nullptr) << c.legend;
        Command(VoltwinCmdRun);
        dialog->OnTimer();
        c.end(dialog);
        EXPECT_TRUE(dialog->Gone()) << c.legend;
        EXPECT_EQ(QuitCode(), 0) << c.legend;
        EXPECT_FALSE(firmware.Running()) << c.legend;
        EXPECT_EQ(model.OpenHandles(), 0) << c.legend;
        // The program is started again for the next case, so waiting events and the quit request
        // of this one are used up first. A request left over would belong to the wrong run.
        UiTestPump();
        wxTheApp->OnRun();  // takes the quit request
    }
    EXPECT_TRUE(recorder.boxes.empty()) << LastBox();
}

}  // namespace
