// Board status, LEDs and user outputs.
#include "acq/qnkvrxtn_cmd_bytes.h"
#include "acq/qnkvrxtn_cmd_call.h"
#include "acq/qnkvrxtn_commands.h"
#include "acq/qnkvrxtn_device.h"

// Last output state: bits 0-3 digital outputs, bits 4-5 LEDs. The command carries the whole byte,
// so each setter must keep the other's bits.
uint8_t OutputByte = 0;

namespace {

int SendOutputByte(int handle) {
    const uint8_t command[2] = {QN_CMD_OUTPUTS, OutputByte};
    return QnKvrXtnCmdSend(handle, command, 2, nullptr);
}

// The bit's value, or -1 when the status could not be read.
int FlagBit(int handle, int bit) {
    QnKvrXtnStatus status{};
    return QnKvrXtnStatusRead(handle, &status) ? QnKvrXtnStatusBit(status.Flags, bit) : -1;
}

}  // namespace

// A reply of the wrong length returns 0 and leaves the caller's struct untouched.
int QnKvrXtnStatusRead(int handle, QnKvrXtnStatus* status) {
    if (status == nullptr) return 0;
    const uint8_t command[1] = {QN_CMD_STATUS};
    uint8_t reply[QN_STATUS_BYTES] = {};
    if (QnKvrXtnCommandReply(handle, command, 1, reply, QN_STATUS_BYTES, nullptr) != QN_STATUS_BYTES) return 0;
    // The order of these addresses is the order of the reply bytes.
    int* fields[QN_STATUS_BYTES] = {&status->Byte0,    &status->Power,   &status->Byte2,     &status->Byte3,
                                    &status->TempHigh, &status->TempLow, &status->DigitalIn, &status->Flags};
    for (int i = 0; i < QN_STATUS_BYTES; ++i) *fields[i] = reply[i];
    return 1;
}

// Tests bit 0 of reply byte 1. A failed read counts as no power, so QnKvrXtnStart refuses to run
// then.
int QnKvrXtnPowerOk(int handle) {
    QnKvrXtnStatus status{};
    return QnKvrXtnStatusRead(handle, &status) && (status.Power & 1) ? 1 : 0;
}

int QnKvrXtnStatusByte0(int handle, int* byte0) {
    QnKvrXtnStatus status{};
    const int ok = QnKvrXtnStatusRead(handle, &status);
    if (byte0 != nullptr) *byte0 = ok ? status.Byte0 : 0;
    return ok;
}

// A result of 0 means either a failed read or inputs that are all 0.
int QnKvrXtnDigitalIn(int handle, int* digitalIn) {
    QnKvrXtnStatus status{};
    const int value = QnKvrXtnStatusRead(handle, &status) ? status.DigitalIn : 0;
    if (digitalIn != nullptr) *digitalIn = value;
    return value;
}

// The outputs come in the order 2, 4, 3. After a failed read the flags are split as 0.
int QnKvrXtnStatusFlags(int handle, int* bit2, int* bit4, int* bit3) {
    QnKvrXtnStatus status{};
    const int ok = QnKvrXtnStatusRead(handle, &status);
    QnKvrXtnFlagsSplit(ok ? status.Flags : 0, bit2, bit4, bit3);
    return ok;
}

int QnKvrXtnStatusBit2(int handle) { return FlagBit(handle, 2); }

int QnKvrXtnStatusBit4(int handle) { return FlagBit(handle, 4); }

int QnKvrXtnStatusBit3(int handle) { return FlagBit(handle, 3); }

int QnKvrXtnSetLeds(int handle, int led1On, int led2On) {
    // With OutputByte 0x25, LED 1 on and LED 2 off give 0x15; the low four bits stay 5.
    OutputByte = static_cast<uint8_t>((OutputByte & ~0x30) | (led1On ? 0x10 : 0) | (led2On ? 0x20 : 0));
    return SendOutputByte(handle);
}

int QnKvrXtnSetDigitalOut(int handle, int value) {
    // The mask keeps a value above 15 from reaching the LED bits.
    OutputByte = static_cast<uint8_t>((OutputByte & ~0x0F) | (value & 0x0F));
    return SendOutputByte(handle);
}
