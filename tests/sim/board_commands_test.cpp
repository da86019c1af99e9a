// The simulated firmware on its own: reply sizes, refused blocks, the firmware
// check, the board reset, busy polls and the PC-time sentence in the stream.
#include "sim/board_commands.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/win_error.h"
#include "sim/board_commands_console.h"
#include "sim/board_ioctl.h"
#include "sim/firmware_image.h"
#include "tests/support/fake_clock.h"

namespace {

using Bytes = std::vector<uint8_t>;

// A board with the firmware, loaded with the image (written here from the sim's own bytes) and running.
class FirmwareTest : public ::testing::Test {
protected:
    // Members are built in the order they are declared, so the firmware exists before the board
    // gets its address, and it outlives the board.
    explicit FirmwareTest(const BoardCommandsConfig& config = {})
        : firmware(config), board(&firmware, &firmware), clock(1718000000) {}
    // Loads the image one byte per request and releases the processor last, since the release is
    // refused while a covered byte differs. A fatal failure here keeps gtest from running the test
    // body.
    void SetUp() override {
        for (uint16_t a = 0; a < 0x0800; ++a) {
            if (SimFirmwareCovers(a)) {
                ASSERT_EQ(Write(a, {SimFirmwareByte(a)}), 0);
            }
        }
        ASSERT_EQ(Write(kCpuControlAddress, {0}), 0);
    }

    // Writes controller memory through a vendor request and returns its error, 0 for success. The
    // address goes low byte first, so 0x0400 is sent as 0x00, 0x04. The length has one byte here,
    // which limits data to 255 bytes. Data is taken by value because the call wants a writable
    // buffer.
    int Write(uint16_t address, Bytes data) {
        const uint32_t n = static_cast<uint32_t>(data.size());
        const uint8_t setup[kSetupSize] = {kVendorFirmwareLoad, 0, static_cast<uint8_t>(address),
                                           static_cast<uint8_t>(address >> 8), 0, 0, 0, 0, static_cast<uint8_t>(n), 0,
                                           0, 0};
        uint32_t taken = 0;
        return board.Ioctl(kIoctlVendorRequest, setup, kSetupSize, data.data(), n, &taken);
    }
    // Sends one block; the error, with the result bytes it queued in *reply.
    int Send(const Bytes& block, Bytes* reply = nullptr) {
        uint32_t returned = 0;
        const int error = board.Ioctl(kIoctlCommandSend, block.data(), static_cast<uint32_t>(block.size()), nullptr,
                                      0, &returned);
        // Room to spare for the longest reply asked for in these tests, 16384 bytes.
        Bytes result(70000);
        // Read even when the caller wants no reply or the block was refused, so that queued bytes
        // do not turn up in the next Send.
        board.Ioctl(kIoctlResultRead, nullptr, 0, result.data(), static_cast<uint32_t>(result.size()), &returned);
        result.resize(returned);
        if (reply != nullptr) *reply = result;
        return error;
    }

    // Sets the outputs to 0, 1, ... count - 1 and writes three bytes to the GPS port.
    void SendOutputsAndGpsBytes(int count) {
        // The value is cut to one byte, so a count over 256 would start again at 0.
        for (int n = 0; n < count; ++n) ASSERT_EQ(Send({0x08, static_cast<uint8_t>(n)}), 0);
        ASSERT_EQ(Send({0x1C, 3, 'a', 'b', 'c'}), 0);
    }
    std::string StateLine() {
        bool handled = false;
        return BoardCommandsConsole(board, firmware, "board", &handled);
    }

    BoardCommands firmware;
    BoardModel board;
    FakeClock clock;
};

// The simulator program's board, which may run for days.
class FirmwareWithoutHistoryTest : public FirmwareTest {
protected:
    FirmwareWithoutHistoryTest() : FirmwareTest(BoardCommandsConfig{.keepHistory = false}) {}
};

// What both history settings must print after SendOutputsAndGpsBytes(20): a count of 20, the last
// eight values 12 to 19, and three port bytes. The closing blank keeps gps-port=3 from matching
// gps-port=30.
constexpr char kOutputsState[] = " outputs=20 latest-outputs=12,13,14,15,16,17,18,19 gps-port=3 ";

// The blocks run in turn on one board, so the checks after the loop see what all of them left
// behind.
TEST_F(FirmwareTest, ReplySizesOfEveryCommand) {
    struct Case {
        const char* legend;
        Bytes block;
        size_t reply;
    };
    // Reply sizes follow from the block. A read-back of 3 carries 3 * 8 = 24 (0x18) and returns as
    // many bytes. Board memory with 0x02, 0x05 gives 2 * 64 + 5 = 133, and with 0xFF, 0x40 it
    // gives 255 * 64 + 64 = 16384. In a 0x10 block the second byte counts the bytes after it.
    const Case cases[] = {
        {"status", {0x02}, 8},
        {"GPS set-up", {0x06, 0x08, 0x00, 'Z', 'D', 'A'}, 0},
        {"outputs", {0x08, 0x15}, 0},
        {"A/D reset", {0x0E}, 0},
        {"register write", {0x10, 0x03, 0x53, 0x00, 0x92}, 0},
        {"read request", {0x10, 0x02, 0x10, 0x0A}, 0},
        {"read-back of 8", {0x12, 0x08, 0x40}, 64},
        {"read-back of 3", {0x12, 0x03, 0x18}, 24},
        {"calibration", {0x10, 0x01, 0xF0}, 0},
        {"busy", {0x18}, 1},
        {"sanity reset", {0x1A}, 0},
        {"GPS port, two chunks", {0x1C, 0x01, 'a', 0x1C, 0x02, 'b', 'c'}, 0},
        {"board memory", {0x1E, 0x02, 0x05}, 133},
        {"board memory, 255 packets and 64", {0x1E, 0xFF, 0x40}, 16384},
        {"user write", {0x22, 0x01, 0x00}, 0},
        {"EEPROM", {0x24, 0x40}, 64},
        {"PC time", {0x2A, 0x03, '$', 'G', 'P'}, 0},
        {"word", {0x2C}, 2},
        {"start", {0x14}, 0},
        {"stop", {0x16}, 0},
    };
    for (const Case& c : cases) {
        Bytes reply;
        EXPECT_EQ(Send(c.block, &reply), 0) << c.legend;
        EXPECT_EQ(reply.size(), c.reply) << c.legend;
    }
    EXPECT_EQ(firmware.Chips().DataRateCode(), 0x92);
    // The two chunks of one block arrive joined, in order.
    EXPECT_EQ(firmware.GpsPortBytes(), (Bytes{'a', 'b', 'c'}));
    EXPECT_EQ(firmware.Starts(), 1);
    EXPECT_EQ(firmware.Stops(), 1);
}

TEST_F(FirmwareTest, MalformedBlocksAreRefused) {
    struct Case {
        const char* legend;
        Bytes block;
    };
    // The low half of a register command is the first register, and the next byte is the count
    // less one: 0x5A, 0x01 would write registers 10 and 11, and 0x18, 0x05 would read 8 to 13. A
    // read-back's size byte must be eight times its count, so 0x02 needs 0x10; 0x09 is refused
    // although 0x48 matches it.
    const Case cases[] = {
        {"status with a parameter", {0x02, 0x00}},
        {"outputs without their byte", {0x08}},
        {"GPS set-up cut short", {0x06, 0x00, 0x01, 'G'}},
        {"pass count not matching", {0x10, 0x03, 0x50, 0x00}},
        {"write past register 10", {0x10, 0x04, 0x5A, 0x01, 1, 2}},
        {"read request past register 10", {0x10, 0x02, 0x18, 0x05}},
        {"not a chip command", {0x10, 0x01, 0x77}},
        {"read-back size byte wrong", {0x12, 0x02, 0x08}},
        {"read-back of 9", {0x12, 0x09, 0x48}},
        {"empty GPS chunk", {0x1C, 0x00}},
        {"GPS chunk over 62", Bytes{0x1C, 63}},
        {"GPS chunk longer than the block", {0x1C, 0x05, 1, 2}},
        {"memory extra over 64", {0x1E, 0x00, 0x41}},
        {"EEPROM over 64", {0x24, 0x41}},
        {"PC time length wrong", {0x2A, 0x05, 'a', 'b'}},
        {"unknown command", {0x30}},
    };
    for (const Case& c : cases) EXPECT_EQ(Send(c.block), PLATFORM_ERROR_GEN_FAILURE) << c.legend;
}

TEST_F(FirmwareTest, FirmwareStartsOnlyFromTheImage) {
    // Writing 1 holds the processor and 0 releases it. The release compares memory with the image,
    // and the processor stays held when it fails.
    ASSERT_EQ(Write(kCpuControlAddress, {1}), 0);
    // Flipping one bit makes the byte differ from the image whatever its value is.
    ASSERT_EQ(Write(0x0400, {static_cast<uint8_t>(SimFirmwareByte(0x0400) ^ 0x01)}), 0);
    EXPECT_EQ(Write(kCpuControlAddress, {0}), PLATFORM_ERROR_GEN_FAILURE) << "one byte differs";
    EXPECT_TRUE(board.CpuHeld());
    ASSERT_EQ(Write(0x0400, {SimFirmwareByte(0x0400)}), 0);
    ASSERT_EQ(Write(0x0090, {0x55}), 0);
    EXPECT_EQ(Write(kCpuControlAddress, {0}), 0) << "bytes outside the image do not matter";
    firmware.Faults().firmwareStalls = true;
    // The release above succeeded, so the processor must be held again before another start can be
    // tried.
    ASSERT_EQ(Write(kCpuControlAddress, {1}), 0);
    EXPECT_EQ(Write(kCpuControlAddress, {0}), PLATFORM_ERROR_GEN_FAILURE);
    EXPECT_EQ(Send({0x04}), 0) << "the reset works with the processor held";
}

TEST_F(FirmwareTest, BoardResetTakesTheDeviceAwayForAWhile) {
    EXPECT_EQ(Send({0x04}), 0);
    EXPECT_EQ(board.Open(), PLATFORM_ERROR_FILE_NOT_FOUND);
    EXPECT_EQ(Send({0x02}), PLATFORM_ERROR_DEVICE_NOT_CONNECTED);
    // 1199 ms after the reset the board is still away; one millisecond later it is back.
    clock.Set(1718000001, 199);
    EXPECT_TRUE(board.Gone());
    clock.Set(1718000001, 200);
    EXPECT_EQ(board.Open(), 0) << "back after 1200 ms";
    EXPECT_TRUE(board.CpuHeld()) << "powered up afresh";
    // The memory is cleared too, so the image has to be loaded again before the processor can
    // start.
    EXPECT_EQ(board.ControllerMemory()[0x0100], 0);

    board.Faults().staysGone = true;
    board.ResetBoard();
    // Far past the 1200 ms, so only the fault can still keep the board away.
    clock.Set(1718000100);
    EXPECT_EQ(board.Open(), PLATFORM_ERROR_FILE_NOT_FOUND) << "never back";
}

TEST_F(FirmwareTest, BusyIsCountedInPollsNotTime) {
    // Two polls answer busy and the third answers 0. The clock's jump of 9999 seconds must not use
    // up either of them.
    firmware.Chips().SetCalibrationPolls(2);
    ASSERT_EQ(Send({0x10, 0x01, 0xF0}), 0);
    Bytes busy;
    clock.Set(1718009999);
    Send({0x18}, &busy);
    EXPECT_EQ(busy, Bytes{1}) << "time alone ends nothing";
    Send({0x18}, &busy);
    EXPECT_EQ(busy, Bytes{1});
    Send({0x18}, &busy);
    EXPECT_EQ(busy, Bytes{0});
}

TEST_F(FirmwareTest, PcTimeSentenceBecomesTheStreamsZda) {
    ASSERT_EQ(Send({0x06, 0x08, 0x00, 'Z', 'D', 'A'}), 0);
    // The rate code goes in before the start, and the stream must then run at 1.0e7 / 15360, about
    // 651.04 samples per second.
    ASSERT_EQ(Send({0x10, 0x03, 0x53, 0x00, 0x92}), 0);
    ASSERT_EQ(Send({0x14}), 0);
    ASSERT_NE(firmware.Stream(), nullptr);
    EXPECT_EQ(firmware.Stream()->SampleRate(), 1.0e7 / 15360) << "the data-rate register's rate";
    // The sentence names 06:13:20.5, half a second past the fixture's clock. With CR LF it has 38
    // characters, which fits the block's single length byte.
    const std::string zda = "$GPZDA,061320.500000,10,06,2024,,*6D\r\n";
    Bytes block{0x2A, static_cast<uint8_t>(zda.size())};
    block.insert(block.end(), zda.begin(), zda.end());
    ASSERT_EQ(Send(block), 0);
    std::vector<uint8_t> packets(64 * 2000);
    firmware.NextPackets(packets.data(), 2000);  // past two PPS edges at 651 samples per second
    const GroundTruth& truth = firmware.Stream()->Truth();
    // The checks below index the first two seconds, so both must be there.
    ASSERT_GE(truth.seconds.size(), 2u);
    EXPECT_EQ(truth.seconds[0].sentences, std::vector<std::string>{zda}) << "the host's sentence, as sent";
    EXPECT_EQ(truth.seconds[1].sentences.size(), 1u);
    EXPECT_EQ(truth.seconds[1].sentences[0].rfind("$GPZDA,", 0), 0u) << "then the board's own again";
    EXPECT_NE(truth.seconds[1].sentences[0], zda);
}

TEST_F(FirmwareTest, StateLineCountsTheOutputsAndListsTheLatest) {
    SendOutputsAndGpsBytes(20);
    EXPECT_EQ(firmware.Outputs().size(), 20u) << "every output kept";
    EXPECT_NE(StateLine().find(kOutputsState), std::string::npos) << StateLine();
}

// Without history the sample, edge and second lists stay empty and the outputs are cut to the last
// eight, so memory does not grow with the running time; the counts go on.
TEST_F(FirmwareWithoutHistoryTest, KeepsCountsAndTheLatestOutputsButNoRecordOfTheStream) {
    SendOutputsAndGpsBytes(20);
    ASSERT_EQ(Send({0x14}), 0);
    std::vector<uint8_t> packets(64 * 20000);
    ASSERT_EQ(firmware.NextPackets(packets.data(), 20000), 20000u);  // about a minute at 651 samples per second
    const GroundTruth& truth = firmware.Stream()->Truth();
    EXPECT_TRUE(truth.samples.empty() && truth.edges.empty() && truth.seconds.empty());
    // 38000 samples at 651 per second are about 58 seconds, counted although no sample is kept.
    EXPECT_GT(truth.samplesSent, 38000);
    EXPECT_EQ(firmware.Outputs(), (Bytes{12, 13, 14, 15, 16, 17, 18, 19}));
    EXPECT_NE(StateLine().find(kOutputsState), std::string::npos) << StateLine();
}

}  // namespace
