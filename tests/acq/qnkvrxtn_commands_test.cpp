// Board commands against the simulated board: the exact blocks the board
// receives, the functions' results and error codes.
#include "acq/qnkvrxtn_commands.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "acq/qndat_nmea.h"
#include "acq/qndat_packet.h"
#include "acq/qnkvrxtn_error.h"
#include "tests/acq/sim_board.h"

namespace {

using Blocks = std::vector<std::string>;

// Fixture for command tests that need an opened, running board. The tests call the library through
// the handle, then compare what the simulated firmware received, and they inject refusals or short
// replies through its fault settings.
class CommandsTest : public SimBoardTest {
protected:
    // The base set-up comes first. The output byte is cleared because LED and digital output
    // commands each keep the other's bits, so bits left from an earlier test would change the
    // first expected block, "08 05".
    void SetUp() override {
        SimBoardTest::SetUp();
        OutputByte = 0;
        OpenRunning();
    }
};

// Each case makes one call and compares the complete list of blocks it caused, so an extra,
// missing or reordered command fails. The cases share one board and run in table order.
TEST_F(CommandsTest, ExactBlocksTheBoardReceives) {
    // These are the values for registers 0 to 4. Register 3 holds 0x92, the code of rate row 9,
    // which is why the rate set-up case for index 9 expects the same register block.
    const uint8_t rateRegisters[5] = {0x00, 0x10, 0x00, 0x92, 0x00};
    const uint8_t one = 0x20;
    QnKvrXtnStatus status{};
    uint8_t buffer[20000];
    int word = 0, busy = 0;
    struct Case {
        const char* legend;
        std::function<int()> call;
        int result;
        Blocks blocks;
    };
    // The output cases build on each other: 05, then 15 with LED 1, 25 with LED 2, and 2A with new
    // low bits under the kept LED bit. A register write is 0x10, the number of bytes that follow,
    // 0x50 plus the first register, the count less one, then the values. A read selects with 0x10
    // plus the first register, then asks with 0x12 for the count and its reply size of eight bytes
    // per register: 3 gives 0x18 and 8 gives 0x40. Three busy polls mean four reads, the last one
    // finding the chips done.
    const Case cases[] = {
        {"status", [&] { return QnKvrXtnStatusRead(handle, &status); }, 1, {"02"}},
        {"outputs 0x5", [&] { return QnKvrXtnSetDigitalOut(handle, 0x5); }, 2, {"08 05"}},
        {"LED 1 keeps the outputs", [&] { return QnKvrXtnSetLeds(handle, 1, 0); }, 2, {"08 15"}},
        {"LED 2 alone", [&] { return QnKvrXtnSetLeds(handle, 0, 7); }, 2, {"08 25"}},
        {"outputs use the low four bits", [&] { return QnKvrXtnSetDigitalOut(handle, 0x1A); }, 2, {"08 2A"}},
        {"A/D reset", [&] { return QnKvrXtnAtodReset(handle, nullptr); }, 1, {"0E"}},
        {"register write", [&] { return QnKvrXtnAtodWriteRegs(handle, 0, 5, rateRegisters, nullptr); }, 1,
         {"10 07 50 04 00 10 00 92 00"}},
        {"one register", [&] { return QnKvrXtnAtodWriteRegs(handle, 2, 1, &one, nullptr); }, 1, {"10 03 52 00 20"}},
        {"read 3 registers", [&] { return QnKvrXtnAtodReadRegs(handle, 0, 3, buffer, nullptr); }, 1,
         {"10 02 10 02", "12 03 18"}},
        {"read 11 registers in chunks of 8 and 3",
         [&] { return QnKvrXtnAtodReadRegs(handle, 0, 11, buffer, nullptr); }, 1,
         {"10 02 10 07", "12 08 40", "10 02 18 02", "12 03 18"}},
        {"busy", [&] { return QnKvrXtnAtodBusy(handle, &busy, nullptr); }, 1, {"18"}},
        {"calibration with three busy polls", [&] { return QnKvrXtnAtodCalibrate(handle, 0xF1, nullptr); }, 1,
         {"10 01 F1", "18", "18", "18", "18"}},
        {"rate set-up", [&] { return QnKvrXtnHelperSpsInit(handle, 9, nullptr); }, 1,
         {"0E", "10 07 50 04 00 10 00 92 00", "10 01 F0", "18", "18", "18", "18"}},
        {"GPS set-up model 4", [&] { return QnKvrXtnConfigUserGps(handle, 0xFF, 4, nullptr); }, 1,
         {"06 F7 01 52 4D 43"}},
        {"GPS set-up PC time", [&] { return QnKvrXtnConfigUserGps(handle, 0, 3, nullptr); }, 1,
         {"06 08 00 5A 44 41"}},
        {"sanity reset", [&] { return QnKvrXtnSanityReset(handle); }, 1, {"1A"}},
        {"EEPROM", [&] { return QnKvrXtnEepromRead(handle, buffer, 10, nullptr); }, 10, {"24 0A"}},
        {"word", [&] { return QnKvrXtnReadWord2C(handle, &word); }, 1, {"2C"}},
        {"board memory 20000 bytes", [&] { return QnKvrXtnDramRead(handle, buffer, 20000, nullptr); }, 20000,
         {"1E FF 40", "1E 38 20"}},
        {"board memory of whole packets", [&] { return QnKvrXtnDramRead(handle, buffer, 128, nullptr); }, 128,
         {"1E 02 00"}},
    };
    // The blocks are taken after every call, so a case is compared with its own traffic and not
    // with that of the case before.
    for (const Case& c : cases) {
        EXPECT_EQ(c.call(), c.result) << c.legend;
        EXPECT_EQ(TakeBlocks(), c.blocks) << c.legend;
    }
    EXPECT_EQ(firmware.Outputs(), (std::vector<uint8_t>{0x05, 0x15, 0x25, 0x2A})) << "the board records each byte";
}

// Both writes split the data into chunks with a two-byte header, command and length, yet hand the
// board one block. The return values differ: the GPS write counts data bytes alone, while the user
// write counts the headers too.
TEST_F(CommandsTest, ChunkedWritesGoAsOneBlock) {
    std::vector<uint8_t> data(400);
    // Multiplying by 7 makes bytes one chunk apart differ: 62 * 7 modulo 256 is 178, and 83 * 7
    // modulo 256 is 69. A repeated or skipped chunk therefore shows in the data the board
    // collects.
    for (size_t i = 0; i < data.size(); ++i) data[i] = static_cast<uint8_t>(i * 7);
    int error = -1;
    EXPECT_EQ(QnKvrXtnGpsWrite(handle, data.data(), 130, &error), 130);
    EXPECT_EQ(error, QNERR_NONE);
    ASSERT_EQ(firmware.Blocks().size(), 1u);
    const std::vector<uint8_t>& gps = firmware.Blocks()[0];
    ASSERT_EQ(gps.size(), 136u);
    // A GPS chunk is at most 64 bytes, of which 62 (0x3E) are data. 130 bytes split into 62 + 62 +
    // 6, and three headers bring the block to 136.
    EXPECT_EQ(gps[0] << 8 | gps[1], 0x1C3E);
    EXPECT_EQ(gps[64] << 8 | gps[65], 0x1C3E);
    EXPECT_EQ(gps[128] << 8 | gps[129], 0x1C06);
    EXPECT_EQ(firmware.GpsPortBytes(), std::vector<uint8_t>(data.begin(), data.begin() + 130));

    firmware.ClearBlocks();
    // A user chunk is 85 bytes with 83 of data. 400 bytes make four full chunks, 332 bytes, and a
    // last one of 68; five headers add 10, giving 410.
    EXPECT_EQ(QnKvrXtnUserWrite(handle, data.data(), 400, &error), 410);
    ASSERT_EQ(firmware.Blocks().size(), 1u);
    const std::vector<uint8_t>& user = firmware.Blocks()[0];
    ASSERT_EQ(user.size(), 410u);
    for (int chunk = 0; chunk < 5; ++chunk) {
        EXPECT_EQ(user[chunk * 85], 0x22) << "chunk " << chunk;
        EXPECT_EQ(user[chunk * 85 + 1], chunk < 4 ? 83 : 68) << "chunk " << chunk;
    }
    EXPECT_EQ(firmware.UserBytes(), data);
}

TEST_F(CommandsTest, StatusFieldsAndFailedReads) {
    // The eight bytes all differ, so a field filled from the wrong position can't pass. 0x0A is
    // the digital input value 10, and 0x14 sets flag bits 2 and 4 but not 3.
    const uint8_t bytes[8] = {0x11, 0x03, 0x22, 0x33, 0x19, 0x80, 0x0A, 0x14};
    std::copy(bytes, bytes + 8, firmware.Status());
    QnKvrXtnStatus status{};
    ASSERT_EQ(QnKvrXtnStatusRead(handle, &status), 1);
    const int fields[8] = {status.Byte0, status.Power,   status.Byte2,     status.Byte3,
                           status.TempHigh, status.TempLow, status.DigitalIn, status.Flags};
    for (int i = 0; i < 8; ++i) EXPECT_EQ(fields[i], bytes[i]) << "status byte " << i;
    int value = -1, bit2 = -1, bit4 = -1, bit3 = -1;
    EXPECT_EQ(QnKvrXtnPowerOk(handle), 1);
    EXPECT_EQ(QnKvrXtnDigitalIn(handle, &value), 10);
    EXPECT_EQ(value, 10);
    EXPECT_EQ(QnKvrXtnStatusByte0(handle, &value), 1);
    EXPECT_EQ(value, 0x11);
    EXPECT_EQ(QnKvrXtnStatusFlags(handle, &bit2, &bit4, &bit3), 1);
    EXPECT_EQ(bit2 * 100 + bit4 * 10 + bit3, 110);
    EXPECT_EQ(QnKvrXtnStatusBit2(handle), 1);
    EXPECT_EQ(QnKvrXtnStatusBit3(handle), 0);

    firmware.Status()[1] = 0x02;
    EXPECT_EQ(QnKvrXtnPowerOk(handle), 0) << "power-good without bit 0 is not enough";

    // The helpers send the status command themselves, so one refusal makes each of them fail. Most
    // report 0 and zero their outputs, but a single-bit query returns -1, because 0 already means
    // that the bit is clear.
    firmware.Faults().refused[0x02] = -1;
    EXPECT_EQ(QnKvrXtnStatusRead(handle, &status), 0);
    EXPECT_EQ(QnKvrXtnPowerOk(handle), 0);
    EXPECT_EQ(QnKvrXtnDigitalIn(handle, &value), 0);
    EXPECT_EQ(value, 0);
    EXPECT_EQ(QnKvrXtnStatusFlags(handle, &bit2, &bit4, &bit3), 0);
    EXPECT_EQ(bit2 + bit4 + bit3, 0);
    EXPECT_EQ(QnKvrXtnStatusBit4(handle), -1);
    // The refusal is lifted first, so that the next failure can come from the short reply alone.
    firmware.Faults().refused.clear();
    firmware.Faults().shortReply = 7;
    EXPECT_EQ(QnKvrXtnStatusRead(handle, &status), 0) << "seven bytes are not a status";
}

// Setting the rate first gives the registers written and calibrated contents. Eleven registers
// exceed the eight of one read, so the comparison also covers the join between the two chunks.
TEST_F(CommandsTest, RegisterReadBackMatchesEveryChip) {
    ASSERT_EQ(QnKvrXtnHelperSpsInit(handle, 9, nullptr), 1);
    // The result is laid out by register, four chip values each: register r of chip c is at r * 4
    // + c.
    uint8_t values[11 * 4] = {};
    int error = -1;
    ASSERT_EQ(QnKvrXtnAtodReadRegs(handle, 0, 11, values, &error), 1);
    EXPECT_EQ(error, QNERR_NONE);
    for (int r = 0; r < 11; ++r)
        for (int c = 0; c < 4; ++c)
            EXPECT_EQ(values[r * 4 + c], firmware.Chips().Register(c, r)) << "register " << r << " chip " << c;
    EXPECT_EQ(values[3 * 4], 0x92) << "the data rate written";
    // A register write carries one value for the chips together, so written registers could hide
    // mixed-up chips. Calibration leaves different values in register 5, which makes such a mix-up
    // visible.
    EXPECT_NE(values[5 * 4], values[5 * 4 + 1]) << "calibrated chips differ, so the slicing is seen";

    // Reading from register 9 puts register 10 in the second group, so index 4 + 3 is register 10
    // of chip 3.
    uint8_t part[2 * 4] = {};
    ASSERT_EQ(QnKvrXtnAtodReadRegs(handle, 9, 2, part, &error), 1);
    EXPECT_EQ(part[4 + 3], firmware.Chips().Register(3, 10)) << "from a first register other than 0";

    // Three registers need 24 reply bytes, so 20 is rejected as a whole rather than decoded in
    // part.
    firmware.Faults().shortReply = 20;
    EXPECT_EQ(QnKvrXtnAtodReadRegs(handle, 0, 3, values, &error), 0);
    EXPECT_EQ(error, QNERR_NO_DATA_RECEIVED_ON_READ) << "a read-back of the wrong size";
    firmware.Faults().refused[0x12] = 1;
    EXPECT_EQ(QnKvrXtnAtodReadRegs(handle, 0, 3, values, &error), 0);
    EXPECT_EQ(error, QNERR_WRITE_FAILED) << "the transport's error is passed on";
}

// The wait is limited to 2000 busy reads instead of a time, so the limit can be tested exactly and
// without a clock. Running out of polls, a refused command and an empty reply each have their own
// error code.
TEST_F(CommandsTest, BusyWaitIsCountedInPolls) {
    struct Case {
        const char* legend;
        int polls;
        int refuse;  // command byte refused, or 0
        int shortReply;
        int code;
        int result;
        int error;
    };
    // The two boundary cases fix the limit: after 1999 busy answers the 2000th read may still
    // succeed, while 2000 busy answers use up the allowance. Codes up to 0xF4 are tried as valid,
    // and 0xF5 is turned down as a parameter. A short reply of -1 leaves replies at full length.
    const Case cases[] = {
        {"three busy polls", 3, 0, -1, 0xF0, 1, QNERR_NONE},
        {"1999 busy polls, the 2000th read says done", 1999, 0, -1, 0xF4, 1, QNERR_NONE},
        {"2000 busy polls run out", 2000, 0, -1, 0xF0, 0, QNERR_INVALID_SAMPLE_RATE},
        {"busy for ever", kSimBusyForever, 0, -1, 0xF0, 0, QNERR_INVALID_SAMPLE_RATE},
        {"busy read refused", 3, 0x18, -1, 0xF0, 0, QNERR_WRITE_FAILED},
        {"busy reply without its byte", 3, 0, 0, 0xF0, 0, QNERR_NO_DATA_RECEIVED_ON_READ},
        {"calibration not taken", 3, 0x10, -1, 0xF0, 0, QNERR_WRITE_FAILED},
        {"not a calibration code", 3, 0, -1, 0xF5, 0, QNERR_INVALID_PARAMETER_PASSED},
    };
    for (const Case& c : cases) {
        // Poll count, refusals and reply length stay in the simulated board between cases, so all
        // three are set again each time. Without this, a refused 0x18 would also break the cases
        // after it.
        firmware.Chips().SetCalibrationPolls(c.polls);
        firmware.Faults().refused.clear();
        if (c.refuse != 0) firmware.Faults().refused[c.refuse] = -1;
        firmware.Faults().shortReply = c.shortReply;
        int error = -1;
        EXPECT_EQ(QnKvrXtnAtodCalibrate(handle, c.code, &error), c.result) << c.legend;
        EXPECT_EQ(error, c.error) << c.legend;
    }
}

// The set-up checks the index, resets the chips, writes the registers and calibrates, and the
// first step to fail decides the error. Refusing 0x10 stops it at the register write, before
// calibration uses the same command. Calibration failures come back as one code here, although the
// calibration call on its own tells them apart.
TEST_F(CommandsTest, RateSetUpFailures) {
    struct Case {
        const char* legend;
        int index;
        int refuse;
        int polls;
        int error;
    };
    const Case cases[] = {
        {"index below the table", -1, 0, 3, QNERR_SPS_OUT_OF_RANGE},
        {"index above the table", 16, 0, 3, QNERR_SPS_OUT_OF_RANGE},
        {"A/D reset not taken", 9, 0x0E, 3, QNERR_COULD_NOT_RESET_A_D_CHIPS},
        {"register write not taken", 9, 0x10, 3, QNERR_WRITE_FAILED},
        {"busy read refused", 9, 0x18, 3, QNERR_BAD_CALIBRATION},
        {"calibration never ends", 9, 0, kSimBusyForever, QNERR_BAD_CALIBRATION},
    };
    for (const Case& c : cases) {
        firmware.Faults().refused.clear();
        if (c.refuse != 0) firmware.Faults().refused[c.refuse] = -1;
        firmware.Chips().SetCalibrationPolls(c.polls);
        int error = -1;
        // Standard output is captured for every case, because the message belongs to the index
        // check alone and the other failures must print nothing. The capture has to end within the
        // same pass, since GoogleTest allows one at a time.
        testing::internal::CaptureStdout();
        EXPECT_EQ(QnKvrXtnHelperSpsInit(handle, c.index, &error), 0) << c.legend;
        const std::string printed = testing::internal::GetCapturedStdout();
        EXPECT_EQ(error, c.error) << c.legend;
        EXPECT_EQ(printed, c.error == QNERR_SPS_OUT_OF_RANGE ? "QnKvrXtnHelperSpsInit - index < 0 or > 15\n" : "")
            << c.legend;
    }
}

// Arguments are checked before anything goes to the board. A count of zero returns 0 without an
// error, while a null pointer or a count or register out of range returns 0 with an error code.
TEST_F(CommandsTest, BadArgumentsSendNothing) {
    uint8_t values[64] = {};
    struct Case {
        const char* legend;
        std::function<int(int*)> call;
        int result;
        int error;
    };
    // Registers end at 15, so 10 with a count of 7 and 8 with a count of 9 both reach 16 and fail.
    // Twelve registers are refused although they would fit below 16. EEPROM length stops at 64.
    // The last case sets GpsModel before its call, so a case added after it would run with model
    // 4.
    const Case cases[] = {
        {"no registers", [&](int* e) { return QnKvrXtnAtodWriteRegs(handle, 0, 0, values, e); }, 0, QNERR_NONE},
        {"null values", [&](int* e) { return QnKvrXtnAtodWriteRegs(handle, 0, 2, nullptr, e); }, 0, 16},
        {"negative count", [&](int* e) { return QnKvrXtnAtodWriteRegs(handle, 0, -1, values, e); }, 0, 16},
        {"twelve registers", [&](int* e) { return QnKvrXtnAtodWriteRegs(handle, 0, 12, values, e); }, 0, 16},
        {"first register 16", [&](int* e) { return QnKvrXtnAtodWriteRegs(handle, 16, 1, values, e); }, 0, 16},
        {"negative first register", [&](int* e) { return QnKvrXtnAtodWriteRegs(handle, -1, 1, values, e); }, 0, 16},
        {"registers past 15", [&](int* e) { return QnKvrXtnAtodWriteRegs(handle, 10, 7, values, e); }, 0, 16},
        {"read of no registers", [&](int* e) { return QnKvrXtnAtodReadRegs(handle, 0, 0, values, e); }, 0, 0},
        {"read into null", [&](int* e) { return QnKvrXtnAtodReadRegs(handle, 0, 2, nullptr, e); }, 0, 16},
        {"read past register 15", [&](int* e) { return QnKvrXtnAtodReadRegs(handle, 8, 9, values, e); }, 0, 16},
        {"GPS write of nothing", [&](int* e) { return QnKvrXtnGpsWrite(handle, values, 0, e); }, 0, QNERR_NONE},
        {"GPS write of negative length", [&](int* e) { return QnKvrXtnGpsWrite(handle, values, -5, e); }, 0, 16},
        {"GPS write of null", [&](int* e) { return QnKvrXtnGpsWrite(handle, nullptr, 5, e); }, 0, 16},
        {"user write of negative length", [&](int* e) { return QnKvrXtnUserWrite(handle, values, -1, e); }, 0, 16},
        {"memory read of nothing", [&](int* e) { return QnKvrXtnDramRead(handle, values, 0, e); }, 0, QNERR_NONE},
        {"memory read of negative length", [&](int* e) { return QnKvrXtnDramRead(handle, values, -1, e); }, 0, 16},
        {"memory read into null", [&](int* e) { return QnKvrXtnDramRead(handle, nullptr, 8, e); }, 0, 16},
        {"EEPROM of 65 bytes", [&](int* e) { return QnKvrXtnEepromRead(handle, values, 65, e); }, 0, 37},
        {"EEPROM of negative length", [&](int* e) { return QnKvrXtnEepromRead(handle, values, -1, e); }, 0, 37},
        {"EEPROM into null", [&](int* e) { return QnKvrXtnEepromRead(handle, nullptr, 4, e); }, 0, 16},
        {"PC time with a receiver", [&](int* e) { GpsModel = 4; return QnKvrXtnSendPcTime(handle, e); }, 0, 73},
    };
    for (const Case& c : cases) {
        // Starting from -1 shows that the error is written even when the outcome is no error.
        int error = -1;
        EXPECT_EQ(c.call(&error), c.result) << c.legend;
        EXPECT_EQ(error, c.error) << c.legend;
        EXPECT_EQ(TakeBlocks(), Blocks{}) << c.legend;
    }
}

// 20000 bytes take two commands, 16384 and 3616, and the bytes must continue across the join as if
// read in one piece.
TEST_F(CommandsTest, BoardMemoryStopsOnAShortReply) {
    // The 64 spare bytes are filled with 0xEE so that a write beyond the requested length can be
    // seen.
    std::vector<uint8_t> buffer(20000 + 64, 0xEE);
    int error = -1;
    ASSERT_EQ(QnKvrXtnDramRead(handle, buffer.data(), 20000, &error), 20000);
    for (uint32_t i = 0; i < 20000; ++i) ASSERT_EQ(buffer[i], BoardCommands::MemoryByte(i)) << "byte " << i;
    EXPECT_EQ(buffer[20000], 0xEE) << "nothing past the length";

    // The blocks of the full read are dropped here, so the count below covers just the short one.
    TakeBlocks();
    // The first request asks for 16384 bytes and gets 100. That ends the read: it returns 100
    // without an error, sends no second request and leaves the rest of the buffer as it was.
    firmware.Faults().shortReply = 100;
    std::fill(buffer.begin(), buffer.end(), 0xEE);
    EXPECT_EQ(QnKvrXtnDramRead(handle, buffer.data(), 20000, &error), 100);
    EXPECT_EQ(error, QNERR_NONE);
    EXPECT_EQ(TakeBlocks().size(), 1u) << "no further command after the board ran short";
    EXPECT_EQ(buffer[100], 0xEE);

    firmware.Faults().refused[0x1E] = 1;
    EXPECT_EQ(QnKvrXtnDramRead(handle, buffer.data(), 64, &error), 0);
    EXPECT_EQ(error, QNERR_DRAM_READ_COMMAND_NOT_SENT);
}

TEST_F(CommandsTest, EepromWordAndPcTime) {
    std::vector<uint8_t> eeprom(64);
    for (int i = 0; i < 64; ++i) eeprom[i] = static_cast<uint8_t>(0xC0 + i);
    firmware.SetEeprom(eeprom);
    uint8_t buffer[64];
    std::fill(buffer, buffer + 64, 0xEE);
    int error = -1;
    EXPECT_EQ(QnKvrXtnEepromRead(handle, buffer, 10, &error), 10);
    EXPECT_EQ(buffer[9], 0xC9);
    EXPECT_EQ(buffer[10], 0xEE) << "nothing past the length";
    // The first read left 0xC6 to 0xC9 in bytes 6 to 9, so finding zeros there proves that the
    // call clears them. A short board memory read, by contrast, leaves its remainder untouched.
    firmware.Faults().shortReply = 6;
    EXPECT_EQ(QnKvrXtnEepromRead(handle, buffer, 10, &error), 6);
    EXPECT_EQ(error, QNERR_NONE);
    EXPECT_EQ(buffer[5], 0xC5);
    for (int i = 6; i < 10; ++i) EXPECT_EQ(buffer[i], 0) << "the rest of the length is zero, byte " << i;

    int word = 1234;
    firmware.SetWord(0xBEEF);
    EXPECT_EQ(QnKvrXtnReadWord2C(handle, &word), 1);
    EXPECT_EQ(word, 0xBEEF);
    // The marker value is restored so that the failed read is not judged by the word stored just
    // before.
    word = 1234;
    firmware.Faults().refused[0x2C] = 1;
    EXPECT_EQ(QnKvrXtnReadWord2C(handle, &word), 0);
    EXPECT_EQ(word, 1234) << "a failed read stores nothing";

    // Sending the PC time requires this model; with receiver model 4 the call fails and sends
    // nothing. The blocks are then emptied so that the time sentence is the first one taken below.
    GpsModel = QN_GPS_PCTIME;
    TakeBlocks();
    EXPECT_EQ(QnKvrXtnSendPcTime(handle, &error), 1);
    EXPECT_EQ(error, QNERR_NONE);
    ASSERT_EQ(firmware.PcTimeSentences().size(), 1u);
    const std::string& sentence = firmware.PcTimeSentences()[0];
    // The comparison covers the 33 characters up to the empty zone fields. The length byte 0x26 is
    // 38, leaving five characters for the star, two checksum digits and line end of an NMEA
    // sentence.
    EXPECT_EQ(sentence.substr(0, 33), "$GPZDA,061320.250000,10,06,2024,,") << "the pinned clock's UTC time";
    EXPECT_EQ(TakeBlocks()[0].substr(0, 5), "2A 26") << "command and sentence length";
    firmware.Faults().refused[0x2A] = 1;
    EXPECT_EQ(QnKvrXtnSendPcTime(handle, &error), 0);
    EXPECT_EQ(error, QNERR_WRITE_FAILED);
}

}  // namespace
