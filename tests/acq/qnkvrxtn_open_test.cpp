// Open with recovery against the simulated board: every result code, the
// retries counted and spaced, the firmware image and its loader.
#include "acq/qnkvrxtn_open.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "acq/qndat_nmea.h"
#include "acq/qnkvrxtn_commands.h"
#include "acq/qnkvrxtn_error.h"
#include "acq/qnkvrxtn_ts.h"
#include "sim/firmware_image.h"
#include "tests/acq/sim_board.h"

namespace {

// The base fixture supplies the handle, clock, model and firmware that these tests use. Open
// overwrites the stored handle, so an earlier one has to be closed first.
class OpenTest : public SimBoardTest {
protected:
    // Opens QnKvrXtn0 as the voltmeter does (PC time, 651 samples per second).
    int Open(int* error, const char* driverName = "QnKvrXtn0") {
        double actual = 0;
        handle = QnKvrXtnOpen(driverName, 20, QN_GPS_PCTIME, 0, 651.0, &actual, error);
        return handle;
    }
};

// A board of its own for one row of a table, attached as KVRSIM0.
struct RowBoard {
    // The body runs after both members below are built, so the model is complete when it is
    // attached. A fresh board for each row starts with no faults set and its reset counters at
    // zero.
    RowBoard() { PlatformDeviceAttach("KVRSIM0", &model); }
    BoardCommands firmware{BoardCommandsConfig{}};
    BoardModel model{&firmware, &firmware};
};

// Open climbs a ladder when the board does not come up: port reset, power cycle, board reset.
// Success after each rung gives 9, 10 or 11, and success at once gives 0. If the last rung does
// not help, the code names the step that failed.
TEST_F(OpenTest, FaultMatrixGivesEveryResultCode) {
    struct Case {
        const char* legend;
        std::function<void(BoardModel&, BoardCommands&)> fault;
        int error;
        int sleeps;  // of 500 ms: after failed downloads that follow the power cycle, after failed reopens
        int portResets, portCycles, boardResets;
    };
    // Worked sleeps: the 1000 ms window after a power cycle fails two downloads, which gives 2 x
    // 500 ms. After a board reset of 1200 ms, the reopens at 0, 500 and 1000 ms fail and the one
    // at 1500 ms works, which gives 3. A download that keeps failing after the power cycle uses up
    // 10 sleeps. Faults in later steps show 2 + 3, because their downloads work once the window is
    // over.
    const Case cases[] = {
        {"plain success", [](BoardModel&, BoardCommands&) {}, 0, 0, 0, 0, 0},
        {"download fails until a port reset",
         [](BoardModel& m, BoardCommands&) { m.Faults().downloadFault = DownloadFault::UntilPortReset; }, 9, 0, 1, 0,
         0},
        {"download fails until a power cycle; its 1000 ms window costs two tries",
         [](BoardModel& m, BoardCommands&) { m.Faults().downloadFault = DownloadFault::UntilPortCycle; }, 10, 2, 1, 1,
         0},
        {"download fails until a board reset; the board is away 1200 ms, three reopens",
         [](BoardModel& m, BoardCommands&) { m.Faults().downloadFault = DownloadFault::UntilBoardReset; }, 11,
         10 + 3, 1, 1, 1},
        {"download always fails",
         [](BoardModel& m, BoardCommands&) { m.Faults().downloadFault = DownloadFault::Always; }, 6, 10 + 3, 1, 1, 1},
        {"the board never comes back after its reset",
         [](BoardModel& m, BoardCommands&) {
             // Both faults are needed. The failing download drives recovery as far as the board
             // reset, and only then does staying gone matter. It turns result 6 into 5 and the 3
             // reopen sleeps into 10.
             m.Faults().downloadFault = DownloadFault::Always;
             m.Faults().staysGone = true;
         },
         5, 10 + 10, 1, 1, 1},
        {"firmware does not start", [](BoardModel&, BoardCommands& f) { f.Faults().firmwareStalls = true; }, 7, 2 + 3,
         1, 1, 1},
        {"power too low", [](BoardModel&, BoardCommands& f) { f.Status()[1] = 0x02; }, 8, 2 + 3, 1, 1, 1},
        {"GPS set-up not taken", [](BoardModel&, BoardCommands& f) { f.Faults().refused[0x06] = -1; }, 19, 2 + 3, 1,
         1, 1},
        {"A/D reset not taken", [](BoardModel&, BoardCommands& f) { f.Faults().refused[0x0E] = -1; }, 26, 2 + 3, 1, 1,
         1},
        {"register write not taken", [](BoardModel&, BoardCommands& f) { f.Faults().refused[0x10] = -1; }, 40, 2 + 3,
         1, 1, 1},
        {"calibration never ends",
         [](BoardModel&, BoardCommands& f) { f.Chips().SetCalibrationPolls(kSimBusyForever); }, 27, 2 + 3, 1, 1, 1},
        {"board unplugged", [](BoardModel& m, BoardCommands&) { m.Faults().vanished = true; }, 22, 0, 0, 0, 0},
    };
    for (const Case& c : cases) {
        RowBoard board;
        c.fault(board.model, board.firmware);
        // The clock belongs to the fixture and collects the sleeps of all rows, so each row looks
        // only at those added after this point.
        const size_t sleptBefore = clock.Sleeps().size();
        int error = -1;
        const int opened = Open(&error);
        EXPECT_EQ(error, c.error) << c.legend;
        // A handle comes back exactly when the code counts as success, so a caller may test either
        // one.
        EXPECT_EQ(opened != QN_INVALID_HANDLE, QnKvrXtnOpenOk(c.error) == 1) << c.legend;
        const std::vector<int> sleeps(clock.Sleeps().begin() + static_cast<long>(sleptBefore), clock.Sleeps().end());
        EXPECT_EQ(sleeps, std::vector<int>(static_cast<size_t>(c.sleeps), 500)) << c.legend;
        EXPECT_EQ(board.model.PortResets(), c.portResets) << c.legend;
        EXPECT_EQ(board.model.PortCycles(), c.portCycles) << c.legend;
        EXPECT_EQ(board.model.BoardResets(), c.boardResets) << c.legend;
        // Recovery opens the device several times. Whatever the outcome, no handle but the
        // returned one may remain open.
        EXPECT_EQ(board.model.OpenHandles(), opened != QN_INVALID_HANDLE ? 1 : 0) << c.legend << ": handles left open";
        if (opened != QN_INVALID_HANDLE) {
            EXPECT_FALSE(board.model.CpuHeld()) << c.legend;
            EXPECT_EQ(board.firmware.Chips().DataRateCode(), 0x92) << c.legend;
            EXPECT_EQ(QnKvrXtnClose(opened), 1) << c.legend;
        }
        // The row's handle is closed or was not valid, and its board goes away with this
        // iteration, so the fixture must not hold on to it.
        handle = QN_INVALID_HANDLE;
    }
}

// The order is A/D model, GPS model, sample rate, driver name, device. The actual rate shows how
// far a call got: 0 before the rate was looked up, a table rate after that. 50000 fails but still
// reports 39062.5.
TEST_F(OpenTest, ArgumentsAreCheckedBeforeTheDevice) {
    struct Case {
        const char* legend;
        const char* driverName;
        int atodModel, gpsModel;
        double rate;
        int error;
        double actual;  // stored through the pointer; 0 when open stopped before the rate
    };
    const Case cases[] = {
        {"A/D model KVR1TN", "QnKvrXtn0", 17, 3, 651.0, 3, 0},
        {"A/D model KVR8TN", "QnKvrXtn0", 24, 3, 651.0, 3, 0},
        {"GPS model 6", "QnKvrXtn0", 20, 6, 651.0, 4, 0},
        {"GPS model -1", "QnKvrXtn0", 20, -1, 651.0, 4, 0},
        {"rate above the table", "QnKvrXtn0", 20, 1, 50000.0, 20, 39062.5},
        {"no driver name", nullptr, 20, 1, 651.0, 1, 651.0416666666666},
        {"driver not in the registry", "QnKvrXtn7", 20, 1, 651.0, 22, 651.0416666666666},
    };
    for (const Case& c : cases) {
        // Reset for each row, because a failed open can leave the global changed.
        GpsModel = 0;
        double actual = 0;
        int error = -1;
        EXPECT_EQ(QnKvrXtnOpen(c.driverName, c.atodModel, c.gpsModel, 0, c.rate, &actual, &error), QN_INVALID_HANDLE)
            << c.legend;
        EXPECT_EQ(error, c.error) << c.legend;
        EXPECT_EQ(actual, c.actual) << c.legend;
        // The GPS model is stored as soon as both model checks have passed, so a later failure,
        // such as a rate of 50000, still leaves it set.
        EXPECT_EQ(GpsModel, c.error == 3 || c.error == 4 ? 0 : c.gpsModel) << c.legend;
        EXPECT_EQ(model.Requests(), 0) << c.legend << ": the board was not touched";
    }
}

TEST_F(OpenTest, OpenAt651SetsTheChipsAndTheLibraryState) {
    double actual = 0;
    int error = -1;
    handle = QnKvrXtnOpen("QnKvrXtn0", QnKvrXtnAtodModelId(), QN_GPS_PCTIME, 0, 651.0, &actual, &error);
    ASSERT_NE(handle, QN_INVALID_HANDLE);
    EXPECT_EQ(error, 0);
    EXPECT_NEAR(actual, 651.04167, 0.000005);
    // The period follows the rate the chip really runs at, about 651.04, and not the 651.0 that
    // was asked for.
    EXPECT_EQ(SamplePeriod, 1.0 / actual);
    EXPECT_EQ(GpsModel, QN_GPS_PCTIME);
    EXPECT_EQ(firmware.Chips().DataRateCode(), 0x92);
    EXPECT_EQ(firmware.Chips().LastCalibration(), 0xF0);
    EXPECT_EQ(firmware.GpsConfig(), (std::vector<uint8_t>{0x08, 0x00, 'Z', 'D', 'A'}));
    EXPECT_EQ(firmware.StreamGpsModel(), QN_GPS_PCTIME) << "no receiver: the board sends ZDA";

    // Codes 9 to 11 count as success because the board works after recovery. They only tell how
    // much recovery was needed.
    for (int code : {0, 9, 10, 11}) EXPECT_EQ(QnKvrXtnOpenOk(code), 1) << code;
    for (int code : {1, 5, 6, 7, 8, 12, 22, -1}) EXPECT_EQ(QnKvrXtnOpenOk(code), 0) << code;
}

// Closing does more than release the handle: it stops the board's processor and switches the GPS
// set-up from ZDA to RMC.
TEST_F(OpenTest, CloseLeavesTheBoardHeldForModel4) {
    int error = -1;
    ASSERT_NE(Open(&error), QN_INVALID_HANDLE);
    EXPECT_EQ(QnKvrXtnClose(handle), 1);
    EXPECT_EQ(QnKvrXtnLastOsError, 0);
    EXPECT_TRUE(model.CpuHeld());
    EXPECT_EQ(firmware.GpsConfig(), (std::vector<uint8_t>{0x00, 0x01, 'R', 'M', 'C'}));
    EXPECT_EQ(model.OpenHandles(), 0);
    // Two kinds of bad handle behave differently. One that was closed before returns 0, while the
    // invalid handle returns 1 and records 1058.
    EXPECT_EQ(QnKvrXtnClose(handle), 0) << "a closed handle";
    handle = QN_INVALID_HANDLE;
    EXPECT_EQ(QnKvrXtnClose(QN_INVALID_HANDLE), 1);
    EXPECT_EQ(QnKvrXtnLastOsError, 1058);

    // The held board opens again, since open loads and starts the firmware itself. A board reset
    // then costs the caller the handle, and the value returned takes its place.
    ASSERT_NE(Open(&error), QN_INVALID_HANDLE);
    EXPECT_EQ(QnKvrXtnBoardReset(handle), QN_INVALID_HANDLE);
    handle = QN_INVALID_HANDLE;
    EXPECT_EQ(model.BoardResets(), 1);
    EXPECT_EQ(QnKvrXtnDeviceCreate("QnKvrXtn0"), QN_INVALID_HANDLE) << "away after the reset";
    // Moves the fake clock past the time the board stays away, so the test does not have to wait.
    clock.Set(1718000002);
    handle = QnKvrXtnDeviceCreate("QnKvrXtn0");
    EXPECT_NE(handle, QN_INVALID_HANDLE) << "back after the reappear time";
    EXPECT_TRUE(model.CpuHeld()) << "powered up afresh";
}

TEST_F(OpenTest, ProbeAndRecoverWithARecordList) {
    EXPECT_EQ(QnKvrXtnProbe("QnKvrXtn0"), 1);
    EXPECT_EQ(model.OpenHandles(), 0) << "the probe closes the device";
    EXPECT_EQ(QnKvrXtnProbe("QnKvrXtn9"), 0);

    // Values that open would not have left behind, so the checks below show that recovery alone
    // changes neither global.
    GpsModel = 2;
    SamplePeriod = 0.5;
    int error = -1;
    handle = QnKvrXtnOpenRecover("QnKvrXtn0", QnKvrXtnFirmware, &error);
    EXPECT_NE(handle, QN_INVALID_HANDLE);
    EXPECT_EQ(error, 0);
    EXPECT_EQ(GpsModel, 2);
    EXPECT_EQ(SamplePeriod, 0.5);
    QnKvrXtnClose(handle);
    handle = QN_INVALID_HANDLE;
    EXPECT_EQ(QnKvrXtnOpenRecover(nullptr, QnKvrXtnFirmware, &error), QN_INVALID_HANDLE);
    EXPECT_EQ(error, 1);

    // The device is still present and registered, but a probe succeeds only if the firmware starts
    // too.
    firmware.Faults().firmwareStalls = true;
    EXPECT_EQ(QnKvrXtnProbe("QnKvrXtn0"), 0);
}

// The image is a list of Intel HEX records: a colon, then the length, address, type, data and
// checksum as pairs of hex digits. These checks matter because the loader itself ignores
// checksums.
TEST(FirmwareImage, ShapeAndChecksums) {
    int dataRecords = 0, bytes = 0, sixteen = 0;
    std::vector<int> shortLengths;
    for (int i = 0; i < QN_FIRMWARE_RECORDS - 1; ++i) {
        const std::string record = QnKvrXtnFirmware[i];
        ASSERT_EQ(record[0], ':') << "record " << i;
        ASSERT_EQ(record.size() % 2, 1u) << "record " << i;
        int sum = 0;
        // Adds up every byte, the checksum included. A sound record gives 0 in the low byte, as
        // the end record does: 0x01 + 0xFF = 0x100.
        for (size_t at = 1; at < record.size(); at += 2) sum += std::stoi(record.substr(at, 2), nullptr, 16);
        EXPECT_EQ(sum & 0xFF, 0) << "checksum of record " << i;
        const int length = std::stoi(record.substr(1, 2), nullptr, 16);
        const int address = std::stoi(record.substr(3, 4), nullptr, 16);
        EXPECT_EQ(record.substr(7, 2), "00") << "record " << i << " is data";
        // The 11 fixed characters are 1 colon, 2 for length, 4 for address, 2 for type and 2 for
        // checksum. A 16-byte record is therefore 43 characters long.
        EXPECT_EQ(static_cast<int>(record.size()), 11 + 2 * length) << "record " << i;
        // Data must lie wholly in 0x0000 to 0x006A or in 0x0100 to 0x07F7. The last byte is tested
        // as well as the first, so a record cannot run out of its area.
        EXPECT_TRUE(address + length - 1 <= 0x006A || (address >= 0x0100 && address + length - 1 <= 0x07F7))
            << "record " << i;
        EXPECT_EQ(record.find_first_of("abcdef\r\n"), std::string::npos) << "upper case, record " << i;
        ++dataRecords;
        bytes += length;
        if (length == 16)
            ++sixteen;
        else
            shortLengths.push_back(length);
    }
    EXPECT_EQ(dataRecords, 122);
    EXPECT_EQ(sixteen, 115);
    EXPECT_EQ(shortLengths, (std::vector<int>{11, 5, 2, 8, 10, 1, 14}));
    // 115 records of 16 bytes make 1840, and the seven short ones add 51. The simulator expects
    // the same total, so a new image means changing both sides.
    EXPECT_EQ(bytes, 1891);
    EXPECT_EQ(bytes, kSimFirmwareBytes);
    EXPECT_STREQ(QnKvrXtnFirmware[QN_FIRMWARE_RECORDS - 1], ":00000001FF");
    EXPECT_EQ(QnKvrXtnFirmware[QN_FIRMWARE_RECORDS], nullptr);
}

TEST(HexField, Table) {
    struct Case {
        const char* legend;
        const char* text;
        int first, count;
        int result, value;
    };
    // Positions count the colon as 0, so the length field starts at 1 and the address at 3. Both
    // letter cases are read, and a failure stores 0 instead of leaving the caller's value.
    const Case cases[] = {
        {"length field", ":10010000", 1, 2, 1, 0x10},
        {"address field", ":10A1fB00", 3, 4, 1, 0xA1FB},
        {"not a digit", ":1G", 1, 2, 0, 0},
        {"text too short", ":1", 1, 2, 0, 0},
        {"null text", nullptr, 0, 1, 0, 0},
    };
    for (const Case& c : cases) {
        int value = -1;
        EXPECT_EQ(QnKvrXtnHexField(c.text, c.first, c.count, &value), c.result) << c.legend;
        EXPECT_EQ(value, c.value) << c.legend;
    }
}

// Starts from a device that is open but has no firmware loaded by the test, so each download
// result comes from the test's own call.
class DownloadTest : public SimBoardTest {
protected:
    void SetUp() override {
        SimBoardTest::SetUp();
        handle = QnKvrXtnDeviceOpen("QnKvrXtn0", nullptr);
        ASSERT_NE(handle, QN_INVALID_HANDLE);
    }
    // The firmware with record `at` replaced.
    static std::vector<const char*> Replaced(int at, const char* record) {
        // The extra element copies the closing null. Only pointers are copied, so a replacement
        // record has to stay alive as long as the list is in use.
        std::vector<const char*> list(QnKvrXtnFirmware, QnKvrXtnFirmware + QN_FIRMWARE_RECORDS + 1);
        list[at] = record;
        return list;
    }
};

TEST_F(DownloadTest, BadRecordsStopTheDownload) {
    const std::string longRecord = ":10" + std::string(260, '0');
    struct Case {
        const char* legend;
        int at;
        const char* record;
        const char* message;  // in QnKvrXtnLastMsg, or "" for none
    };
    // Positions count from 0 but messages count from 1, so the record at 2 is reported as record
    // 3. The address extension has a correct checksum and is refused for its type, 02. The last
    // row promises 16 bytes but carries only a few digits.
    const Case cases[] = {
        {"no colon", 1, "10001000C5", "No : at start of string |10001000C5|\n"},
        {"longer than 255 characters", 2, longRecord.c_str(), "Record 3 longer than 255 characters\n"},
        {"address extension", 0, ":020000021000EC", "Invalid segment type record\n"},
        {"bad length field", 0, ":1X0000", ""},
        {"bad data pair", 0, ":02000000ZZ00FE", ""},
        {"shorter than its length", 0, ":100000000102", ""},
    };
    for (const Case& c : cases) {
        // Marks the message so that rows without one can show that the failure left it alone.
        snprintf(QnKvrXtnLastMsg, sizeof QnKvrXtnLastMsg, "untouched");
        const std::vector<const char*> list = Replaced(c.at, c.record);
        EXPECT_EQ(QnKvrXtnDownload(handle, list.data()), 0) << c.legend;
        EXPECT_STREQ(QnKvrXtnLastMsg, c.message[0] != '\0' ? c.message : "untouched") << c.legend;
    }
}

TEST_F(DownloadTest, ShortTakeFailsAndACorruptImageDoesNotStart) {
    // The model now accepts one byte less than a full record. The loader must compare the count
    // taken with the count sent, and it stops at the first segment.
    model.Faults().maxTake = 15;
    EXPECT_EQ(QnKvrXtnDownload(handle, QnKvrXtnFirmware), 0) << "15 of 16 bytes taken";
    EXPECT_STREQ(QnKvrXtnLastMsg, "Failed download at segment 1\n");
    model.Faults().maxTake = 0;

    // One data digit changed (the loader does not check record checksums): the board does not run it.
    std::string corrupt = QnKvrXtnFirmware[5];
    // Index 9 is the first data digit, after the colon, 2 length, 4 address and 2 type digits, so
    // only the content changes and the record still parses.
    corrupt[9] = corrupt[9] == '0' ? '1' : '0';
    const std::vector<const char*> list = Replaced(5, corrupt.c_str());
    // The download succeeds although the image is wrong. The mistake shows only when the processor
    // is released, so callers must check that result too.
    EXPECT_EQ(QnKvrXtnDownload(handle, list.data()), 1);
    EXPECT_EQ(QnKvrXtnCpuHold(handle, 0), 0) << "the image does not match the board's";
    EXPECT_TRUE(model.CpuHeld());
    // A good image loaded over the bad one through the same handle is enough to recover, with no
    // reset in between.
    EXPECT_EQ(QnKvrXtnDownload(handle, QnKvrXtnFirmware), 1);
    EXPECT_TRUE(SimFirmwareLoaded(model.ControllerMemory()));
    EXPECT_EQ(QnKvrXtnCpuHold(handle, 0), 1);
}

}  // namespace
