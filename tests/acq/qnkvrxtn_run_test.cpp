// Start and stop against the simulated board: the stream switched on and off,
// the library's counters reset, the acquisition arrays held only while running.
#include <gtest/gtest.h>

#include <string>

#include "acq/qndat_packet.h"
#include "acq/qndat_serial.h"
#include "acq/qnkvrxtn_error.h"
#include "acq/qnkvrxtn_open.h"
#include "acq/qnkvrxtn_ts_run.h"
#include "tests/acq/sim_board.h"

namespace {

// Exercises start and stop on the simulated board and, after each call, compares the library's
// globals, the acquisition arrays and the firmware model's running state. The fixture opens the
// device, so the tests begin with a valid handle and no run. ArraysHeld is true as soon as one of
// the three arrays exists, so expecting false demands that all of them are freed.
bool ArraysHeld() {
    return TsRun.SamplePackets.Slots != nullptr || TsRun.StatusPackets.Packets != nullptr ||
           TsRun.Status.Entries != nullptr;
}

class RunTest : public SimBoardTest {
protected:
    // The base set-up has to come first: it attaches the board and registers the name QnKvrXtn0
    // that the open call looks up.
    void SetUp() override {
        SimBoardTest::SetUp();
        double actual = 0;
        int error = -1;
        handle = QnKvrXtnOpen("QnKvrXtn0", 20, 3, 0, 651.0, &actual, &error);
        ASSERT_NE(handle, QN_INVALID_HANDLE) << error;
    }
    // Frees the run even when a test stopped early at a failed ASSERT; TsRun is global and its
    // arrays would otherwise reach the next test.
    void TearDown() override {
        QnKvrXtnAcqRunFree();
        SimBoardTest::TearDown();
    }
};

TEST_F(RunTest, StartStreamsAndStopFreesTheArrays) {
    // Values a fresh run cannot have, so that the checks after the start prove a reset.
    PpsBase = 7;
    ExpectedDataSanity = 5;
    ExpectedStatusSanity = 9;
    SerialPpsBase = 256;
    QnDatUsbSerialBufferPut('$');
    int error = -1;
    ASSERT_EQ(QnKvrXtnStart(handle, &error), 1);
    EXPECT_EQ(error, QNERR_NONE);
    EXPECT_EQ(PpsBase, -1);
    // The planted values add up to 270; a counter that was left alone keeps the sum away from 0.
    EXPECT_EQ(ExpectedDataSanity + ExpectedStatusSanity + SerialPpsBase, 0);
    EXPECT_EQ(QnDatUsbSerialBufferIsEmpty(), 1) << "the serial ring is emptied";
    EXPECT_TRUE(QnTsRunReady());
    EXPECT_TRUE(firmware.Running());
    ASSERT_NE(firmware.Stream(), nullptr);
    // The open call asked for 651.0, but the stream must run at the rate really set, 1.0e7 / 15360
    // = 651.0417.
    EXPECT_EQ(firmware.Stream()->SampleRate(), 1.0e7 / 15360) << "the rate the chips were set to";

    QnDatUsbPacket packets[40];
    unsigned got = 0;
    EXPECT_EQ(QnKvrXtnGetDataAsPackets(handle, packets, 40, &got, &error), 40);
    EXPECT_EQ(packets[0].Byte[0], 0x00) << "the first packet of a run: data, sanity 0";

    ASSERT_EQ(QnKvrXtnStart(handle, &error), 1) << "a second start without a stop";
    EXPECT_TRUE(QnTsRunReady());
    EXPECT_EQ(firmware.Starts(), 2);

    ASSERT_EQ(QnKvrXtnStop(handle, &error), 1);
    EXPECT_EQ(error, QNERR_NONE);
    EXPECT_FALSE(ArraysHeld());
    EXPECT_FALSE(firmware.Running());
    EXPECT_EQ(QnKvrXtnGetDataAsPackets(handle, packets, 40, &got, &error), 0) << "no packets once stopped";
    EXPECT_EQ(error, QNERR_NONE);
}

TEST_F(RunTest, StartFailuresFreeTheArrays) {
    struct Case {
        const char* legend;
        int powerByte;
        int refuse;
        int error;
        const char* printed;
    };
    const Case cases[] = {
        {"power too low", 0x02, 0, QNERR_POWER_IS_TOO_LOW_FOR_START, ""},
        {"status not answered", 0x03, 0x02, QNERR_POWER_IS_TOO_LOW_FOR_START, ""},
        {"start not taken", 0x03, 0x14, QNERR_START_COMMAND_NOT_SENT, "Start requested, BytesSent 0x0, Error 40\n"},
    };
    for (const Case& c : cases) {
        firmware.Status()[1] = static_cast<uint8_t>(c.powerByte);
        // Faults stay in the firmware model between cases, so each case starts by removing those
        // of the one before.
        firmware.Faults().refused.clear();
        if (c.refuse != 0) firmware.Faults().refused[c.refuse] = -1;
        int error = -1;
        testing::internal::CaptureStdout();
        EXPECT_EQ(QnKvrXtnStart(handle, &error), 0) << c.legend;
        EXPECT_EQ(testing::internal::GetCapturedStdout(), c.printed) << c.legend;
        EXPECT_EQ(error, c.error) << c.legend;
        EXPECT_FALSE(ArraysHeld()) << c.legend;
        EXPECT_FALSE(firmware.Running()) << c.legend;
    }
}

TEST_F(RunTest, FailedStopKeepsTheArrays) {
    int error = -1;
    ASSERT_EQ(QnKvrXtnStart(handle, &error), 1);
    // A count of 1 refuses a single stop command: the second stop below succeeds without the fault
    // being cleared.
    firmware.Faults().refused[0x16] = 1;
    testing::internal::CaptureStdout();
    EXPECT_EQ(QnKvrXtnStop(handle, &error), 0);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "Stop  requested, BytesSent 0x0, Error 40\n");
    EXPECT_EQ(error, QNERR_STOP_COMMAND_NOT_SENT);
    EXPECT_TRUE(QnTsRunReady()) << "the run goes on";
    EXPECT_TRUE(firmware.Running());
    EXPECT_EQ(QnKvrXtnStop(handle, &error), 1) << "the next stop is taken";
    EXPECT_FALSE(ArraysHeld());
    EXPECT_EQ(QnKvrXtnStop(QN_INVALID_HANDLE, &error), 0);
    EXPECT_EQ(error, QNERR_STOP_COMMAND_NOT_SENT);
}

}  // namespace
