// Checks of the acquisition library's device layer against a simulated board,
// shared by the in-process test (tests/acq) and the simulator program test
// (tests/sim), so that both forms of the device pass the same checks.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "acq/qnkvrxtn_device.h"
#include "acq/qnkvrxtn_error.h"
#include "acq/qnkvrxtn_firmware.h"
#include "acq/qnkvrxtn_open.h"
#include "platform/registry.h"
#include "platform/win_error.h"
#include "sim/board_console.h"
#include "tests/support/test_files.h"

inline const char kParametersKey[] = "System\\CurrentControlSet\\Services\\QnKvrXtn\\Parameters";

// The board under test and its knobs, reached in-process or through the simulator's console.
class BoardUnderTest {
public:
    virtual ~BoardUnderTest() = default;
    virtual void QueuePackets(int count) = 0;  // numbered packets 0..count-1
    virtual void QueueResult(const std::vector<uint8_t>& bytes) = 0;
    virtual void TearNextRead(int bytes) = 0;
    virtual void FailNextRequests(int count) = 0;
    virtual void ReportNextCount(int count) = 0;
    virtual void SetVanished(bool vanished) = 0;
    virtual bool CpuHeld() = 0;
    virtual int Reads() = 0;
};

inline std::string DeviceLogText() {
    FILE* file = fopen("QnKvrXtn.err", "r");
    if (file == nullptr) return {};
    fclose(file);
    return ReadWholeFile("QnKvrXtn.err");
}

inline int LineCount(const std::string& text) {
    int lines = 0;
    for (char c : text) lines += c == '\n';
    return lines;
}

// Commands pass only while the controller runs; results come back through the result read.
// (The sanity reset is a command without result bytes of its own.)
inline void CheckCommandsAndResults(BoardUnderTest& board, int handle) {
    const uint8_t status[1] = {0x1A};
    int error = -1;
    EXPECT_EQ(QnKvrXtnCmdSend(handle, status, 1, &error), 0) << "a held controller takes no command";
    EXPECT_EQ(error, QNERR_WRITE_FAILED);
    EXPECT_EQ(QnKvrXtnLastOsError, PLATFORM_ERROR_GEN_FAILURE);

    EXPECT_EQ(QnKvrXtnCpuHold(handle, 1), 1);
    EXPECT_TRUE(board.CpuHeld());
    ASSERT_EQ(QnKvrXtnDownload(handle, QnKvrXtnFirmware), 1) << QnKvrXtnLastMsg;
    EXPECT_EQ(QnKvrXtnCpuHold(handle, 0), 1);
    EXPECT_FALSE(board.CpuHeld());

    EXPECT_EQ(QnKvrXtnCmdSend(handle, status, 1, &error), 1);
    EXPECT_EQ(error, QNERR_NONE);
    board.QueueResult({0x11, 0x22, 0x33});
    uint8_t result[8] = {};
    EXPECT_EQ(QnKvrXtnCmdRead(handle, result, sizeof result, &error), 3) << "fewer bytes than asked";
    EXPECT_EQ(error, QNERR_NONE);
    EXPECT_EQ(result[0], 0x11);
    EXPECT_EQ(result[2], 0x33);
}

// Driver misbehaviour and failed requests map to the transport's error codes.
inline void CheckTransportFailures(BoardUnderTest& board, int handle) {
    int error = -1;
    board.ReportNextCount(2);
    EXPECT_EQ(QnKvrXtnCpuHold(handle, 0), 0) << "two bytes taken for a one-byte write";

    board.QueueResult({1, 2, 3, 4, 5, 6, 7, 8, 9});
    board.ReportNextCount(9);
    uint8_t result[4] = {};
    EXPECT_EQ(QnKvrXtnCmdRead(handle, result, sizeof result, &error), 4) << "never more than the size";
    EXPECT_EQ(error, QNERR_READ_RESULTS_FAILED);

    board.FailNextRequests(1);
    uint8_t data[2] = {0, 0};
    EXPECT_EQ(QnKvrXtnVendorRequest(handle, QN_VENDOR_FIRMWARE_LOAD, 0x0100, 0, data, 2, &error), 0);
    EXPECT_EQ(error, QNERR_DRIVER_REQUEST);
    EXPECT_EQ(QnKvrXtnLastOsError, PLATFORM_ERROR_GEN_FAILURE);

    board.ReportNextCount(0);
    const uint8_t command[2] = {0x08, 0x15};
    EXPECT_EQ(QnKvrXtnCmdSend(handle, command, 2, &error), 0) << "not every byte taken";
    EXPECT_EQ(error, QNERR_WRITE_FAILED);
}

// The packet reader: whole packets in order, fewer when the board has no more, torn and failed reads.
inline void CheckPacketReader(BoardUnderTest& board, int handle) {
    remove("QnKvrXtn.err");
    QnDatUsbPacket packets[10] = {};
    unsigned got = 99;
    int error = -1;
    board.QueuePackets(3);
    const int readsBefore = board.Reads();
    EXPECT_EQ(QnKvrXtnGetDataAsPackets(handle, packets, 10, &got, &error), 3);
    EXPECT_EQ(got, 3u);
    EXPECT_EQ(error, QNERR_NONE);
    EXPECT_EQ(board.Reads() - readsBefore, 1) << "10 asked with 3 there takes one read";
    for (int i = 0; i < 3; ++i) EXPECT_EQ(packets[i].Byte[1], i) << "packet " << i << " out of order";
    EXPECT_EQ(DeviceLogText(), "") << "a good read logs nothing";

    board.QueuePackets(2);
    board.TearNextRead(100);
    EXPECT_EQ(QnKvrXtnGetDataAsPackets(handle, packets, 2, &got, &error), 0);
    EXPECT_EQ(error, QNERR_NO_DATA_RECEIVED_ON_READ);
    EXPECT_EQ(got, 1u);
    std::string log = DeviceLogText();
    EXPECT_EQ(LineCount(log), 1);
    EXPECT_NE(log.find(" QnKvrXtnReadPacketsFromBoard - Exit Evt IoRead Invalid ! bytes read\n"), std::string::npos)
        << log;

    board.FailNextRequests(1);
    EXPECT_EQ(QnKvrXtnGetDataAsPackets(handle, packets, 2, &got, &error), 0);
    EXPECT_EQ(error, QNERR_READ_RESULTS_FAILED);
    EXPECT_EQ(got, 0u);
    log = DeviceLogText();
    EXPECT_EQ(LineCount(log), 2);
    EXPECT_NE(log.find(" QnKvrXtnReadPacketsFromBoard - Exit Evt IoRead Not Ok, read results failed\n"),
              std::string::npos)
        << log;
}

// Port reset, and port power cycle after which the same handle works again.
inline void CheckPortResetAndCycle(BoardUnderTest& board, int handle) {
    EXPECT_EQ(QnKvrXtnPortReset(handle), 1);
    EXPECT_EQ(QnKvrXtnLastOsError, 0);
    EXPECT_EQ(QnKvrXtnPortCycle(handle), 1);
    EXPECT_TRUE(board.CpuHeld()) << "a power cycle holds the controller";
    EXPECT_EQ(QnKvrXtnDownload(handle, QnKvrXtnFirmware), 1) << "the same handle works after the power cycle";
    EXPECT_EQ(QnKvrXtnCpuHold(handle, 0), 1);
    EXPECT_FALSE(board.CpuHeld());
}

// An unplugged board fails requests on open handles and refuses new opens.
inline void CheckVanishing(BoardUnderTest& board, int handle, const char* driverName) {
    board.SetVanished(true);
    int error = -1;
    const uint8_t command[1] = {0x02};
    EXPECT_EQ(QnKvrXtnCmdSend(handle, command, 1, &error), 0);
    EXPECT_EQ(error, QNERR_WRITE_FAILED);
    EXPECT_EQ(QnKvrXtnLastOsError, PLATFORM_ERROR_DEVICE_NOT_CONNECTED);
    EXPECT_EQ(QnKvrXtnDeviceOpen(driverName, &error), QN_INVALID_HANDLE);
    EXPECT_EQ(error, QNERR_NO_DEVICE_DRIVER);
    EXPECT_EQ(QnKvrXtnLastOsError, PLATFORM_ERROR_FILE_NOT_FOUND);
    board.SetVanished(false);
    EXPECT_EQ(QnKvrXtnCmdSend(handle, command, 1, &error), 1) << "plugged back in";
}

// The whole road: registry look-up, open, transport, packets, recovery, close.
inline void RunDeviceChecks(BoardUnderTest& board, const char* driverName) {
    int error = -1;
    const int handle = QnKvrXtnDeviceOpen(driverName, &error);
    ASSERT_NE(handle, QN_INVALID_HANDLE) << QnKvrXtnLastMsg << " os error " << QnKvrXtnLastOsError;
    EXPECT_EQ(error, QNERR_NONE);
    EXPECT_EQ(QnKvrXtnLastOsError, 0);
    {
        SCOPED_TRACE("commands and results");
        CheckCommandsAndResults(board, handle);
    }
    {
        SCOPED_TRACE("transport failures");
        CheckTransportFailures(board, handle);
    }
    {
        SCOPED_TRACE("packet reader");
        CheckPacketReader(board, handle);
    }
    {
        SCOPED_TRACE("port reset and cycle");
        CheckPortResetAndCycle(board, handle);
    }
    {
        SCOPED_TRACE("vanishing board");
        CheckVanishing(board, handle, driverName);
    }
    EXPECT_EQ(QnKvrXtnCloseHandle(handle), 1);
    EXPECT_EQ(QnKvrXtnCloseHandle(handle), 0) << "a closed handle is not open";
}
