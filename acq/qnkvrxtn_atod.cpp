// The A/D chips: reset, register write and bit-sliced read-back, busy flag,
// calibration and the set-up for a sample rate.
#include <cstdio>

#include "acq/qnkvrxtn_cmd_bytes.h"
#include "acq/qnkvrxtn_cmd_call.h"
#include "acq/qnkvrxtn_commands.h"
#include "acq/qnkvrxtn_device.h"
#include "acq/qnkvrxtn_error.h"

namespace {

constexpr int kBusyReads = 2000;  // the busy wait's bound: a count of reads, not a time

enum BusyWaitResult { kBusyFailed = 0, kBusyDone = 1, kBusyRanOut = 2 };

// Reads the busy byte until it is not 1, at most kBusyReads times.
BusyWaitResult AtodBusyWait(int handle, int* error) {
    for (int i = 0; i < kBusyReads; ++i) {
        int busy = -1;
        if (!QnKvrXtnAtodBusy(handle, &busy, error)) return kBusyFailed;
        // Any byte other than 1 ends the wait as done, whatever its value; -1 cannot arrive here
        // because a failed read has already returned above.
        if (busy != 1) return kBusyDone;
    }
    return kBusyRanOut;
}

// Sends one calibration code to every chip; the send's result.
int SendCalibration(int handle, int code, int* error) {
    // The second byte counts the bytes passed on to the chips, here just the code: self
    // calibration goes out as 0x10 0x01 0xF0.
    const uint8_t command[3] = {QN_CMD_ATOD_PASS, 0x01, static_cast<uint8_t>(code)};
    return QnKvrXtnCmdSend(handle, command, 3, error) == 3;
}

// Reads back count (1..8) registers from first into values; 1, or 0 with the error set.
int ReadChunk(int handle, int first, int count, uint8_t* values, int* error) {
    // A read takes two commands: the first makes the chips fetch the registers, the second returns
    // the fetched bits. For first 8 and count 3 they are 0x10 0x02 0x18 0x02, then 0x12 0x03 0x18,
    // and 24 bytes must come back.
    uint8_t request[4];
    QnKvrXtnAtodReadRequestBytes(first, count, request);
    if (QnKvrXtnCmdSend(handle, request, 4, error) != 4) return 0;
    uint8_t readBack[3];
    QnKvrXtnAtodReadBackBytes(count, readBack);
    uint8_t sliced[QN_ATOD_READ_CHUNK * QN_SLICED_REG_BYTES];
    const int wanted = count * QN_SLICED_REG_BYTES;
    int transport = QNERR_NONE;
    const int got = QnKvrXtnCommandReply(handle, readBack, 3, sliced, wanted, &transport);
    // A short reply counts as a failure even when the transport reports none, since unslicing it
    // would use bytes of sliced that were never filled.
    if (transport != QNERR_NONE || got != wanted) {
        QnSetError(error, transport != QNERR_NONE ? transport : QNERR_NO_DATA_RECEIVED_ON_READ);
        return 0;
    }
    // Register r takes bytes 8r to 8r + 7 and gives four values, one per chip, at values[4r] to
    // values[4r + 3].
    for (int r = 0; r < count; ++r)
        QnKvrXtnRegUnslice(sliced + r * QN_SLICED_REG_BYTES, values + r * QN_ATOD_CHIPS);
    return 1;
}

// Checks shared by the register transfers: a count of 0 does nothing (error 0);
// a null buffer or a range outside the sixteen registers is refused (error 16).
bool RegisterArgumentsOk(int first, int count, const void* values, int* error) {
    // Tested before the pointer, so a null buffer with count 0 is no error. The callers still
    // return 0 then, and only the error cell tells this from a refusal.
    if (count == 0) {
        QnSetError(error, QNERR_NONE);
        return false;
    }
    if (values == nullptr || !QnKvrXtnAtodRegsValid(first, count)) {
        QnSetError(error, QNERR_INVALID_PARAMETER_PASSED);
        return false;
    }
    return true;
}

}  // namespace

int QnKvrXtnAtodReset(int handle, int* error) {
    const uint8_t command[1] = {QN_CMD_ATOD_RESET};
    // The transport's own code is dropped here, so a caller sees the one reset error whatever went
    // wrong in the send.
    if (QnKvrXtnCmdSend(handle, command, 1, nullptr) != 1) {
        QnSetError(error, QNERR_COULD_NOT_RESET_A_D_CHIPS);
        return 0;
    }
    QnSetError(error, QNERR_NONE);
    return 1;
}

// Every chip receives the same values, as the command has no field that selects a chip.
int QnKvrXtnAtodWriteRegs(int handle, int first, int count, const uint8_t* values, int* error) {
    if (!RegisterArgumentsOk(first, count, values, error)) return 0;
    uint8_t command[4 + QN_ATOD_MAX_REGS];
    const int size = QnKvrXtnAtodWriteBytes(first, count, values, command);
    return QnKvrXtnCmdSend(handle, command, size, error) == size ? 1 : 0;
}

// The buffer must hold count * 4 bytes, grouped by register and then by chip. Eleven registers
// from 2 are read as eight from 2 and three from 10, the latter stored from values[32]. If a later
// chunk fails, the values of the earlier ones stay written.
int QnKvrXtnAtodReadRegs(int handle, int first, int count, uint8_t* values, int* error) {
    if (!RegisterArgumentsOk(first, count, values, error)) return 0;
    for (int done = 0; done < count;) {
        const int chunk = count - done < QN_ATOD_READ_CHUNK ? count - done : QN_ATOD_READ_CHUNK;
        if (!ReadChunk(handle, first + done, chunk, values + done * QN_ATOD_CHIPS, error)) return 0;
        done += chunk;
    }
    QnSetError(error, QNERR_NONE);
    return 1;
}

int QnKvrXtnAtodBusy(int handle, int* busy, int* error) {
    const uint8_t command[1] = {QN_CMD_ATOD_BUSY};
    uint8_t reply[1] = {0};
    int transport = QNERR_NONE;
    const int got = QnKvrXtnCommandReply(handle, command, 1, reply, 1, &transport);
    if (got == 1 && transport == QNERR_NONE) {
        if (busy != nullptr) *busy = reply[0];
        QnSetError(error, QNERR_NONE);
        return 1;
    }
    // With -1 a caller can tell a failed read from any real busy byte, which lies in 0 to 255.
    if (busy != nullptr) *busy = -1;
    QnSetError(error, transport != QNERR_NONE ? transport : QNERR_NO_DATA_RECEIVED_ON_READ);
    return 0;
}

// Blocks until the chips stop reporting busy or the read bound is reached, so a result of 1 means
// the calibration has ended, not merely started.
int QnKvrXtnAtodCalibrate(int handle, int code, int* error) {
    if (code < QN_ATOD_SELF_CAL || code > QN_ATOD_LAST_CAL) {
        QnSetError(error, QNERR_INVALID_PARAMETER_PASSED);
        return 0;
    }
    if (!SendCalibration(handle, code, error)) return 0;
    switch (AtodBusyWait(handle, error)) {
        case kBusyDone:
            QnSetError(error, QNERR_NONE);
            return 1;
        case kBusyRanOut:
            QnSetError(error, QNERR_INVALID_SAMPLE_RATE);
            return 0;
        default:
            // The failed busy read has already put its code in the error cell.
            return 0;
    }
}

int QnKvrXtnHelperSpsInit(int handle, int index, int* error) {
    int code = 0;
    if (index < 0 || index >= QN_SPS_ROWS || !QnKvrXtnSpsIndexLookup(index, nullptr, &code, nullptr)) {
        printf("QnKvrXtnHelperSpsInit - index < %d or > %d\n", 0, QN_SPS_ROWS - 1);
        QnSetError(error, QNERR_SPS_OUT_OF_RANGE);
        return 0;
    }
    // The order matters: the reset comes first so that it cannot undo the register values, and the
    // calibration comes last so that it runs with the new rate in place. A failure at any step
    // leaves the later ones undone.
    if (!QnKvrXtnAtodReset(handle, error)) return 0;
    // Registers 0 to 4 in one write; only register 3 depends on the sample rate. The block sent is
    // 0x10 0x07 0x50 0x04 followed by these five bytes.
    const uint8_t registers[5] = {0x00, 0x10, 0x00, static_cast<uint8_t>(code), 0x00};
    if (!QnKvrXtnAtodWriteRegs(handle, 0, 5, registers, error)) return 0;
    // Both calls get a null error cell because a failed send, a failed read and a wait that ran
    // out are all reported as the same calibration error.
    if (!SendCalibration(handle, QN_ATOD_SELF_CAL, nullptr) || AtodBusyWait(handle, nullptr) != kBusyDone) {
        QnSetError(error, QNERR_BAD_CALIBRATION);
        return 0;
    }
    QnSetError(error, QNERR_NONE);
    return 1;
}
