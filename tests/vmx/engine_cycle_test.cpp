// The voltmeter engine's start-up and board cycle on the in-process board:
// rate and read size, reads with and without samples, packets kept between
// reads, a failing status read, the LEDs, close while running, open failures.
#include <functional>

#include "acq/qnkvrxtn_commands.h"
#include "tests/vmx/vmx_board.h"

namespace {

using EngineCycle = VmxBoardTest;

// The settings given here change decimals and file format only, yet rate, read size and interval
// keep their fixed values. A read may take 692 samples while about 651 arrive in the 1000 ms
// between reads, so a small backlog can drain instead of growing.
TEST_F(EngineCycle, InitSetsTheRateAndTheReadWhateverTheSettings) {
    Init("ChannelPlaces 0 = 3\nOutputFileFormat = csv\n");
    const VmxState& v = gVmxState;
    EXPECT_EQ(v.SampleRate, 651.0416666666666);
    EXPECT_EQ(v.SamplesPerRead, 692);
    EXPECT_EQ(v.TimerIntervalMs, 1000);
    EXPECT_EQ(v.SanityState, -1);
    EXPECT_EQ(v.Running, 0);
    EXPECT_STREQ(gVmxSettings.ProgramName, "VmxTest");
    // No output file has been created yet, so the status line shows the name pattern with letters
    // in place of the time. The csv ending shows that the ini file has already been applied.
    EXPECT_STREQ(v.StatusLine[0], "Output file = ./VmxData/YYYY-MM-DD-at-hh-mm-ss.csv");
    EXPECT_STREQ(v.StatusLine[1], "Power and Temperature unknown until running");
    EXPECT_EQ(v.StatusLineCount, 2);

    // Later calls may leave out the message function and the program name.
    ASSERT_EQ(VmxInit(nullptr, "test.ini", nullptr), 1);
    // A null message function keeps the one set earlier, but a null program name is not kept: it
    // falls back to "Vmx".
    EXPECT_EQ(v.MessageFunction, RecordVmxMessage);
    EXPECT_STREQ(gVmxSettings.ProgramName, "Vmx");
    // A missing file and a bad value both make VmxInit return 0, but they are reported apart: the
    // first as a message, the second as an ini report with file name and line number.
    EXPECT_EQ(VmxInit(nullptr, "missing.ini", nullptr), 0);
    EXPECT_EQ(VmxMessages().back().text, "ini file missing.ini does not exist     \n\n   Try again or run with no ini file");
    WriteWholeFile("bad.ini", "ChannelPlaces 0 = 11\n");
    EXPECT_EQ(VmxInit(nullptr, "bad.ini", nullptr), 0);
    EXPECT_EQ(IniReports().back(), FullMessage("bad.ini", 1, "channel places must be 1 to 10"));
}

// Start turns the LED on, and each read that yields samples then sends one LED command. The first
// read sends on again, so the sequence seen is 1, then 1, 0, 1, 0, and stopping sends a final 0.
TEST_F(EngineCycle, ReadsOfTheBoardStreamBlinkTheLeds) {
    Init();
    OpenAndStart();
    EXPECT_EQ(TakeLeds(), std::vector<int>{1}) << "on after start";
    for (int expectedLed : {1, 0, 1, 0}) {
        // The start value of -5 cannot come from a read, so a count that was never written would
        // show.
        int count = -5;
        ASSERT_EQ(VmxAtodRead(&count), 1);
        EXPECT_GT(count, 600);
        // A packet carries two samples, so a count made of whole packets is even.
        EXPECT_EQ(count % 2, 0);
        EXPECT_EQ(TakeLeds(), std::vector<int>{expectedLed});
    }
    // With nothing left over, each read asks for 692 / 2 = 346 packets.
    EXPECT_EQ(source.asked, std::vector<size_t>(4, 346));
    EXPECT_EQ(gVmxState.LeftoverPackets, 0);
    EXPECT_EQ(gVmxState.BoardStatus, 3);
    // The raw temperature has 256 steps to a degree: 0x1980 is 6528, and 6528 / 256 = 25.5 C.
    EXPECT_EQ(gVmxState.TempRaw, 0x1980);
    EXPECT_STREQ(gVmxState.StatusLine[1], "Power is Good         Temp = 25.5C  (78.0F)");
    ASSERT_EQ(VmxAtodStop(), 1);
    EXPECT_EQ(TakeLeds(), std::vector<int>{0});
    EXPECT_EQ(VmxIsRunning(), 0);
}

// The result -1 means that the read worked but gave no samples. Status, digital inputs and PC time
// are still updated, while the LED keeps its state because only reads with samples blink it.
TEST_F(EngineCycle, AReadWithoutSamplesStillRefreshesStatusAndTime) {
    Init();
    OpenAndStart();
    TakeLeds();
    // From here the source delivers only what the test pushes, and nothing is pushed, so the read
    // comes back empty.
    source.Craft();
    // Status byte 1 holds the power state and byte 6 the digital inputs. A power value of 1 shows
    // as BAD, where the 3 of a normal run shows as Good.
    firmware.Status()[1] = 0x01;
    firmware.Status()[6] = 0x0A;
    // A raw temperature of 0xFFFF is shown as 999.0 in both units instead of being scaled.
    firmware.SetTemperature(0xFFFF);
    clock.Set(1283177200, 125);
    int count = -5;
    EXPECT_EQ(VmxAtodRead(&count), -1);
    EXPECT_EQ(count, 0);
    EXPECT_EQ(gVmxState.BoardStatus, 1);
    EXPECT_EQ(gVmxState.DigitalInputs, 0x0A);
    EXPECT_STREQ(gVmxState.StatusLine[1], "Power is BAD         Temp = 999.0C  (999.0F)");
    EXPECT_EQ(gVmxState.PcSeconds, 1283177200.125);
    // The 125 ms of the clock appear both as the fraction .125 of PcSeconds and as 125000
    // microseconds.
    EXPECT_EQ(gVmxState.PcUsec, 125000);
    EXPECT_EQ(gVmxState.PcMinute, 6);
    EXPECT_EQ(gVmxState.PcSecond, 40);
    EXPECT_TRUE(TakeLeds().empty());
}

TEST_F(EngineCycle, KeptPacketsAreProcessedFirstAndTheRestAskedFor) {
    Init();
    OpenAndStart();
    // 344 packets in sequence, then two whose halves count on as if one half was lost.
    for (int p = 0; p < 344; ++p) source.PushData(2 * p, 1000 + 2 * p);
    // These halves count 1, 2 and 3, 4. The break comes before the first of them, so the read
    // keeps both packets for the next read instead of dropping them.
    source.PushData(1, 50000);
    source.PushData(3, 60000);
    int count = -5;
    EXPECT_EQ(VmxAtodRead(&count), -1) << "a packet out of sequence spoils the read's samples";
    EXPECT_EQ(gVmxState.LeftoverPackets, 2);

    // The new packets count on from 5, right after the kept halves 1 to 4, so the second read sees
    // one unbroken sequence.
    for (int p = 0; p < 344; ++p) source.PushData(5 + 2 * p, 70000 + 2 * p);
    ASSERT_EQ(VmxAtodRead(&count), 1);
    // The second request is smaller by the two kept packets: 346 - 2 = 344. Asking for 346 again
    // would exceed the 692 samples of a read.
    EXPECT_EQ(source.asked, (std::vector<size_t>{346, 344}));
    EXPECT_EQ(count, 692);
    // Kept packets come first, two samples each: samples 0 to 3 are theirs and the new data starts
    // at sample 4. The last one, 691, is the second half of new packet 343, since 4 + 2 * 343 + 1
    // = 691.
    EXPECT_EQ(gVmxState.Samples[0].Chan[0], 50000);
    EXPECT_EQ(gVmxState.Samples[2].Chan[0], 60000);
    EXPECT_EQ(gVmxState.Samples[4].Chan[0], 70000);
    EXPECT_EQ(gVmxState.Samples[691].Chan[0], 70000 + 2 * 343 + 1);
    EXPECT_EQ(gVmxState.LeftoverPackets, 0);
    EXPECT_EQ(source.Pending(), 0u);
}

TEST_F(EngineCycle, AFailedStatusReadChangesNothing) {
    Init();
    OpenAndStart();
    int count = 0;
    ASSERT_EQ(VmxAtodRead(&count), 1);
    TakeLeds();
    // A full copy taken after a good read, so that the comparisons below have real values to hold
    // on to rather than the zeros of a fresh start.
    const VmxState before = gVmxState;
    // Command 0x02 is the status read. A refusal of -1 is not used up by one call, so the read at
    // the end of the test fails as well.
    firmware.Faults().refused[0x02] = -1;
    clock.Set(1283177300);
    count = 77;
    EXPECT_EQ(VmxAtodRead(&count), 0);
    // A failed read leaves the caller's count alone, unlike a read without samples, which sets it
    // to 0.
    EXPECT_EQ(count, 77);
    EXPECT_EQ(gVmxState.PcSeconds, before.PcSeconds);
    EXPECT_EQ(gVmxState.BoardStatus, before.BoardStatus);
    EXPECT_EQ(gVmxState.LedState, before.LedState);
    EXPECT_STREQ(gVmxState.StatusLine[1], before.StatusLine[1]);
    EXPECT_TRUE(TakeLeds().empty());
    EXPECT_EQ(VmxAtodRead(nullptr), 0) << "the count may be left out";
}

// Closing a running board sends the stop first, which also turns the LED off, and then releases
// the handle. Callers need not stop before they close.
TEST_F(EngineCycle, CloseWhileRunningStopsFirst) {
    Init();
    OpenAndStart();
    TakeLeds();
    EXPECT_EQ(VmxAtodClose(), 1);
    EXPECT_EQ(firmware.Stops(), 1);
    EXPECT_EQ(TakeLeds(), std::vector<int>{0});
    EXPECT_EQ(gVmxState.Running, 0);
    EXPECT_EQ(gVmxState.BoardHandle, QN_INVALID_HANDLE);
    EXPECT_EQ(model.OpenHandles(), 0);
    EXPECT_EQ(VmxAtodClose(), 1) << "a second close is harmless";
}

TEST_F(EngineCycle, AFailedStopLeavesRunningAndCloseTriesAgain) {
    Init();
    OpenAndStart();
    // A refusal count of 1 fails only the first stop command, so the stop repeated by the close
    // gets through.
    firmware.Faults().refused[0x16] = 1;
    EXPECT_EQ(VmxAtodStop(), 0);
    EXPECT_EQ(VmxIsRunning(), 1);
    EXPECT_EQ(VmxAtodClose(), 1);
    // Stop was sent twice, but only the accepted one is counted.
    EXPECT_EQ(firmware.Stops(), 1);
    EXPECT_EQ(VmxIsRunning(), 0);
}

// With the board gone no stop can succeed, neither the caller's nor the one made by the close. The
// close still returns 1, clears Running and drops the handle, so the engine can be opened again
// later.
TEST_F(EngineCycle, CloseAfterTheBoardWentAwayLeavesTheEngineStopped) {
    Init();
    OpenAndStart();
    model.Faults().vanished = true;
    EXPECT_EQ(VmxAtodStop(), 0);
    EXPECT_EQ(VmxAtodClose(), 1);
    EXPECT_EQ(VmxIsRunning(), 0) << "a closed board acquires nothing";
    EXPECT_EQ(gVmxState.BoardHandle, QN_INVALID_HANDLE);
}

// A refused start returns 0 without a message and keeps the handle valid, so the caller still has
// to close the board.
TEST_F(EngineCycle, AFailedStartLeavesTheBoardOpenAndStopped) {
    Init();
    ASSERT_EQ(VmxAtodOpen(), 1);
    firmware.Faults().refused[0x14] = -1;
    EXPECT_EQ(VmxAtodStart(), 0);
    EXPECT_EQ(VmxIsRunning(), 0);
    EXPECT_NE(gVmxState.BoardHandle, QN_INVALID_HANDLE);
    EXPECT_TRUE(VmxMessages().empty());
}

// A board of its own for one row of a table, attached in place of the fixture's.
struct RowBoard {
    // The attach runs in the constructor's body, after both members are built. The firmware is
    // declared before the model because the model is built on its address.
    RowBoard() { PlatformDeviceAttach("KVRSIM0", &model); }
    BoardCommands firmware{BoardCommandsConfig{}};
    BoardModel model{&firmware, &firmware};
};

TEST_F(EngineCycle, OpenFailuresNameTheCodeAndItsText) {
    Init();
    struct Case {
        const char* legend;
        // Applied to the row's own board before the open, so a fault set for one row cannot reach
        // the next.
        std::function<void(RowBoard&)> fault;
        const char* settings;
        int code;  // 0: the open works
    };
    const Case cases[] = {
        {"works after a port reset",
         [](RowBoard& b) { b.model.Faults().downloadFault = DownloadFault::UntilPortReset; }, "", 0},
        {"board unplugged", [](RowBoard& b) { b.model.Faults().vanished = true; }, "", 22},
        {"driver name not in the registry", [](RowBoard&) {}, "AtodDriverName = QnKvrXtn7", 22},
        {"A/D model the board open refuses", [](RowBoard&) {}, "AtodModelName = KVR8TN", 3},
        {"GPS model DEFAULT (-1)", [](RowBoard&) {}, "GpsModelName = DEFAULT", 4},
        {"download always fails", [](RowBoard& b) { b.model.Faults().downloadFault = DownloadFault::Always; }, "",
         6},
        {"firmware does not start", [](RowBoard& b) { b.firmware.Faults().firmwareStalls = true; }, "", 7},
        {"power too low", [](RowBoard& b) { b.firmware.Status()[1] = 0; }, "", 8},
        {"GPS set-up refused", [](RowBoard& b) { b.firmware.Faults().refused[0x06] = -1; }, "", 19},
        {"A/D reset refused", [](RowBoard& b) { b.firmware.Faults().refused[0x0E] = -1; }, "", 26},
        {"calibration never ends", [](RowBoard& b) { b.firmware.Chips().SetCalibrationPolls(kSimBusyForever); },
         "", 27},
    };
    for (const Case& c : cases) {
        RowBoard board;
        c.fault(board);
        // Settings are loaded again for each row, so a wrong driver or model name does not carry
        // over.
        Init(c.settings);
        VmxMessages().clear();
        EXPECT_EQ(VmxAtodOpen(), c.code == 0 ? 1 : 0) << c.legend;
        if (c.code == 0) {
            EXPECT_TRUE(VmxMessages().empty()) << c.legend;
        } else {
            const std::string text = "QnKvrXtnOpen failed with error # " + std::to_string(c.code) + ": " +
                                     QnKvrXtnErrorText[c.code] + ".";
            // The whole list is compared, so a failed open must send exactly one message.
            EXPECT_EQ(VmxMessages(), (std::vector<VmxSentMessage>{{2, 0, text}})) << c.legend;
            EXPECT_EQ(gVmxState.BoardHandle, QN_INVALID_HANDLE) << c.legend;
        }
        // The close is made after failed opens too. The handle count then shows that no failure
        // path leaves the device open.
        VmxAtodClose();
        EXPECT_EQ(board.model.OpenHandles(), 0) << c.legend;
    }
    // The expected texts above come from the table itself and would follow any change in it. This
    // literal pins one entry, so a shifted table is noticed.
    EXPECT_STREQ(QnKvrXtnErrorText[8], "POWER IS TOO LOW FOR OPEN");
}

}  // namespace
