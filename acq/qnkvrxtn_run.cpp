// Start, stop and close of acquisition, and the board reset.
//
// Start owns the acquisition-run arrays from their set-up on (which frees those
// of a run that was never stopped): every failure after it frees them again.
#include <cstdio>

#include "acq/qndat_nmea.h"
#include "acq/qndat_packet.h"
#include "acq/qndat_serial.h"
#include "acq/qnkvrxtn_cmd_bytes.h"
#include "acq/qnkvrxtn_commands.h"
#include "acq/qnkvrxtn_device.h"
#include "acq/qnkvrxtn_error.h"
#include "acq/qnkvrxtn_open.h"
#include "acq/qnkvrxtn_ts.h"

namespace {

// Sends a one-byte run command; 1 when it went with no error and one byte sent.
int SendRunCommand(int handle, uint8_t command, const char* label) {
    int transport = QNERR_NONE;
    const int sent = QnKvrXtnCmdSend(handle, &command, 1, &transport);
    if (sent == 1 && transport == QNERR_NONE) return 1;
    printf("%s requested, BytesSent 0x%lX, Error %d\n", label, static_cast<unsigned long>(sent), transport);
    return 0;
}

int StartFailure(int code, int* error) {
    QnKvrXtnAcqRunFree();
    QnSetError(error, code);
    return 0;
}

}  // namespace

int QnKvrXtnStart(int handle, int* error) {
    QnDatUsbStreamReset();
    if (!QnKvrXtnAcqRunInit()) return StartFailure(QNERR_NO_SPACE_AVAILABLE, error);
    if (!QnKvrXtnPowerOk(handle)) return StartFailure(QNERR_POWER_IS_TOO_LOW_FOR_START, error);
    if (!SendRunCommand(handle, QN_CMD_START, "Start")) return StartFailure(QNERR_START_COMMAND_NOT_SENT, error);
    QnSetError(error, QNERR_NONE);
    return 1;
}

int QnKvrXtnStop(int handle, int* error) {
    if (!SendRunCommand(handle, QN_CMD_STOP, "Stop ")) {  // the line reads "Stop  requested"
        QnSetError(error, QNERR_STOP_COMMAND_NOT_SENT);
        return 0;
    }
    QnKvrXtnAcqRunFree();
    QnSetError(error, QNERR_NONE);
    return 1;
}

int QnKvrXtnClose(int handle) {
    if (handle == QN_INVALID_HANDLE) {
        QnKvrXtnLastOsError = QN_OS_ERROR_INVALID_HANDLE;
        return 1;
    }
    QnKvrXtnConfigUserGps(handle, 0, QN_GPS_VELDOR, nullptr);
    QnKvrXtnCpuHold(handle, 1);
    if (!QnKvrXtnCloseHandle(handle)) return 0;
    QnKvrXtnLastOsError = 0;
    return 1;
}

int QnKvrXtnBoardReset(int handle) {
    const uint8_t command[1] = {QN_CMD_BOARD_RESET};
    QnKvrXtnCmdSend(handle, command, 1, nullptr);
    QnKvrXtnClose(handle);
    return QN_INVALID_HANDLE;
}

int QnKvrXtnAtodModelId() { return QN_ATOD_MODEL_KVR4TN; }
