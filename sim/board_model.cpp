/*
 * Simulates a USB board behind the device interface. Each I/O control or read first passes one
 * gate that decides whether the board is unplugged, away, in its power-cycle window or due to
 * fail; only then is it carried out. Vendor writes fill controller memory and, through one control
 * byte, hold or release the processor, which in turn decides whether commands, results and packet
 * reads work. Command replies collect in a queue that result reads drain. Resets and power cycles
 * clear parts of this state and may cure download faults.
 */
#include "sim/board_model.h"

#include <algorithm>
#include <cstring>

#include "platform/clock.h"
#include "platform/win_error.h"
#include "sim/board_ioctl.h"

namespace {

// Joins both clock fields into one number: 12 s and 345 ms give 12345. Both time windows compare
// against it.
int64_t NowMs() {
    const PlatformUtcTime now = PlatformUtcNow();
    return now.seconds * 1000 + now.milliseconds;
}

}  // namespace

BoardModel::BoardModel(PacketSource* source, CommandHandler* handler)
    : source_(source), handler_(handler), memory_(kControllerMemorySize, 0) {}

int BoardModel::Open() {
    if (faults_.vanished || Gone()) return PLATFORM_ERROR_FILE_NOT_FOUND;
    ++openHandles_;
    return PLATFORM_ERROR_SUCCESS;
}

// A surplus close is ignored, so the count never goes below zero.
void BoardModel::Close() {
    if (openHandles_ > 0) --openHandles_;
}

// Fault knobs, counters and open handles survive. The handler is told last, when memory, processor
// state and results are already fresh.
void BoardModel::PowerUp() {
    std::fill(memory_.begin(), memory_.end(), 0);
    cpuHeld_ = true;
    results_.clear();
    if (handler_ != nullptr) handler_->PoweredUp();
}

// The count must rise here because Gone reports false until there has been a reset. The return
// time is fixed now from the current reappear setting.
void BoardModel::ResetBoard() {
    ++boardResets_;
    PowerUp();
    goneUntilMs_ = NowMs() + reappearMs_;
    Recovered(DownloadFault::UntilBoardReset);
}

// Setting staysGone has no effect before the first board reset. After one it takes the device away
// at once, even if it had come back.
bool BoardModel::Gone() { return boardResets_ > 0 && (faults_.staysGone || NowMs() < goneUntilMs_); }

// A recovery cures download faults up to its own strength.
void BoardModel::Recovered(DownloadFault cured) {
    // Relies on the enum running from weakest to strongest: a port power cycle cures
    // UntilPortReset and UntilPortCycle but leaves UntilBoardReset. Always is never cured.
    if (faults_.downloadFault != DownloadFault::Always && faults_.downloadFault <= cured)
        faults_.downloadFault = DownloadFault::None;
}

void BoardModel::QueueResult(const uint8_t* bytes, uint32_t count) {
    results_.insert(results_.end(), bytes, bytes + count);
}

// The error that every request gets now, or 0 when requests are served.
int BoardModel::Refusal() {
    // Tested before the failRequests countdown, so requests refused while the board is away or in
    // its window do not use up that count.
    if (faults_.vanished || Gone()) return PLATFORM_ERROR_DEVICE_NOT_CONNECTED;
    if (NowMs() < cycleWindowEndMs_) return PLATFORM_ERROR_GEN_FAILURE;
    if (faults_.failRequests > 0) {
        --faults_.failRequests;
        return PLATFORM_ERROR_GEN_FAILURE;
    }
    return PLATFORM_ERROR_SUCCESS;
}

// Counts the request even when it is refused. The one-shot byte count is applied last, so it
// replaces the real count and is used up on failed requests too.
int BoardModel::Ioctl(uint32_t code, const uint8_t* in, uint32_t inSize, uint8_t* out, uint32_t outSize,
                      uint32_t* returned) {
    *returned = 0;
    ++requests_;
    int error = Refusal();
    if (error == PLATFORM_ERROR_SUCCESS) error = Dispatch(code, in, inSize, out, outSize, returned);
    if (faults_.nextReturnedCount >= 0) {
        *returned = static_cast<uint32_t>(faults_.nextReturnedCount);
        faults_.nextReturnedCount = -1;
    }
    return error;
}

int BoardModel::Dispatch(uint32_t code, const uint8_t* in, uint32_t inSize, uint8_t* out, uint32_t outSize,
                         uint32_t* returned) {
    switch (code) {
        case kIoctlCommandSend:
            return Command(in, inSize, returned);
        case kIoctlResultRead:
            return ResultRead(out, outSize, returned);
        case kIoctlVendorRequest:
            return VendorRequest(in, inSize, out, outSize, returned);
        case kIoctlControlRequest:
            return ControlRequest(in, inSize, outSize, returned);
        case kIoctlValueA:
            return ValueRequest(0, in, inSize);
        case kIoctlValueC:
            return ValueRequest(1, in, inSize);
        case kIoctlPortReset:
            ++portResets_;
            // Memory and the processor state stay as they are, unlike in a power cycle.
            results_.clear();
            Recovered(DownloadFault::UntilPortReset);
            return PLATFORM_ERROR_SUCCESS;
        case kIoctlPortCycle:
            ++portCycles_;
            PowerUp();
            // The window opens after this request has passed the gate, so the power cycle itself
            // succeeds and the following requests fail.
            cycleWindowEndMs_ = NowMs() + cycleWindowMs_;
            Recovered(DownloadFault::UntilPortCycle);
            return PLATFORM_ERROR_SUCCESS;
        default:
            return PLATFORM_ERROR_INVALID_FUNCTION;
    }
}

int BoardModel::Command(const uint8_t* in, uint32_t inSize, uint32_t* returned) {
    // Must come first, because the next test reads in[0].
    if (inSize == 0) return PLATFORM_ERROR_INVALID_PARAMETER;
    if (cpuHeld_ && (handler_ == nullptr || !handler_->ServedWhileHeld(in[0]))) return PLATFORM_ERROR_GEN_FAILURE;
    std::vector<uint8_t> reply;
    // The reply is gathered apart and queued only on success, so a failed command leaves no result
    // bytes behind.
    const int error = handler_ != nullptr ? handler_->Handle(*this, in, inSize, reply) : PLATFORM_ERROR_SUCCESS;
    if (error != PLATFORM_ERROR_SUCCESS) return error;
    QueueResult(reply.data(), static_cast<uint32_t>(reply.size()));
    *returned = inSize;
    return PLATFORM_ERROR_SUCCESS;
}

int BoardModel::ResultRead(uint8_t* out, uint32_t outSize, uint32_t* returned) {
    if (cpuHeld_) return PLATFORM_ERROR_GEN_FAILURE;
    // A short buffer takes only the front of the queue: with 5 bytes queued and room for 2, the
    // other 3 wait for the next read.
    const uint32_t count = std::min<uint32_t>(outSize, static_cast<uint32_t>(results_.size()));
    if (count > 0) memcpy(out, results_.data(), count);
    results_.erase(results_.begin(), results_.begin() + count);
    *returned = count;
    return PLATFORM_ERROR_SUCCESS;
}

// Despite its name, out holds the data to be written to the board; it is only read here.
int BoardModel::VendorRequest(const uint8_t* in, uint32_t inSize, const uint8_t* out, uint32_t outSize,
                              uint32_t* returned) {
    if (inSize != kSetupSize) return PLATFORM_ERROR_INVALID_PARAMETER;
    const UsbSetup setup = DecodeVendorSetup(in);
    if (setup.request[0] != kVendorFirmwareLoad) return PLATFORM_ERROR_GEN_FAILURE;  // the controller stalls
    // A write may end exactly at the top of memory: address FFF0 with length 10 (both hexadecimal)
    // passes, length 11 does not.
    if (setup.length > outSize || setup.index != 0 || setup.value + setup.length > kControllerMemorySize)
        return PLATFORM_ERROR_INVALID_PARAMETER;
    // With maxTake 16 a write of 64 bytes stores and reports 16, so the caller sees a partial
    // transfer that still succeeds.
    const uint32_t taken = faults_.maxTake > 0 ? std::min(setup.length, faults_.maxTake) : setup.length;
    const int error = WriteMemory(setup.value, out, taken);
    if (error == PLATFORM_ERROR_SUCCESS) *returned = taken;
    return error;
}

// Writes controller memory; a write that lets the processor run starts the firmware.
int BoardModel::WriteMemory(uint16_t address, const uint8_t* data, uint32_t length) {
    // True when the range covers the control byte, even in the middle: two bytes at E5FF do, one
    // byte there does not.
    const bool control = address <= kCpuControlAddress && kCpuControlAddress < address + length;
    // A one-byte write to the control address still passes during a download fault, so the
    // processor can be held or released while downloads fail.
    if (faults_.downloadFault != DownloadFault::None && !(control && length == 1))
        return PLATFORM_ERROR_GEN_FAILURE;
    if (length > 0) memcpy(memory_.data() + address, data, length);
    if (!control) return PLATFORM_ERROR_SUCCESS;
    const bool hold = (memory_[kCpuControlAddress] & 1) != 0;
    // The firmware is asked to start only on the change from held to running; writing 0 again
    // while it runs does not start it afresh.
    if (!hold && cpuHeld_ && handler_ != nullptr && !handler_->FirmwareStarts(memory_.data())) {
        // Puts the hold bit back so that memory agrees with cpuHeld_, which is still true. Other
        // bytes of the same write stay stored.
        memory_[kCpuControlAddress] = 1;
        return PLATFORM_ERROR_GEN_FAILURE;
    }
    cpuHeld_ = hold;
    return PLATFORM_ERROR_SUCCESS;
}

int BoardModel::ControlRequest(const uint8_t* in, uint32_t inSize, uint32_t outSize, uint32_t* returned) {
    if (inSize != kSetupSize) return PLATFORM_ERROR_INVALID_PARAMETER;
    const UsbSetup setup = DecodeControlSetup(in);
    if (setup.length > outSize) return PLATFORM_ERROR_INVALID_PARAMETER;
    *returned = setup.length;
    return PLATFORM_ERROR_SUCCESS;
}

int BoardModel::ValueRequest(int which, const uint8_t* in, uint32_t inSize) {
    if (inSize != 4) return PLATFORM_ERROR_INVALID_PARAMETER;
    // The top byte is widened to unsigned before its shift, since 80 or more shifted by 24 would
    // overflow a signed int.
    const uint32_t value = static_cast<uint32_t>(in[0] | in[1] << 8 | in[2] << 16) | static_cast<uint32_t>(in[3]) << 24;
    if (value > 5) return PLATFORM_ERROR_INVALID_PARAMETER;
    values_[which] = value;
    return PLATFORM_ERROR_SUCCESS;
}

int BoardModel::Read(uint8_t* buffer, uint32_t size, uint32_t* bytesRead) {
    *bytesRead = 0;
    ++requests_;
    ++reads_;
    const int error = Refusal();
    if (error != PLATFORM_ERROR_SUCCESS) return error;
    // Comes after the gate, so a read from a held processor still uses up one of the failRequests.
    if (cpuHeld_) return PLATFORM_ERROR_GEN_FAILURE;
    *bytesRead = ReadBytes(buffer, size);
    return PLATFORM_ERROR_SUCCESS;
}

// Fills buffer with whole packets from the source, or with the torn byte count
// of the nextReadBytes knob; returns the bytes delivered.
uint32_t BoardModel::ReadBytes(uint8_t* buffer, uint32_t size) {
    // Taken and cleared before anything else, so the knob is spent even when there is no source or
    // no packet waiting.
    const int64_t torn = faults_.nextReadBytes;
    faults_.nextReadBytes = -1;
    if (source_ == nullptr) return 0;
    if (torn >= 0) {
        const uint32_t count = static_cast<uint32_t>(std::min<int64_t>(torn, size));
        // Rounds up to whole packets, as the source deals only in those. For 100 bytes it asks for
        // two 64-byte packets, delivers 100 and drops the last 28; if just one packet comes, it
        // delivers 64.
        std::vector<uint8_t> packets((count + kBoardPacketSize - 1) / kBoardPacketSize * kBoardPacketSize);
        const size_t got = source_->NextPackets(packets.data(), packets.size() / kBoardPacketSize);
        const uint32_t delivered = std::min<uint32_t>(count, static_cast<uint32_t>(got * kBoardPacketSize));
        if (delivered > 0) memcpy(buffer, packets.data(), delivered);
        return delivered;
    }
    // Room for part of a packet stays unused: a buffer of 200 bytes gets at most 3 packets, 192
    // bytes.
    uint32_t wanted = size / kBoardPacketSize;
    if (faults_.maxPacketsPerRead > 0) wanted = std::min(wanted, faults_.maxPacketsPerRead);
    return static_cast<uint32_t>(source_->NextPackets(buffer, wanted) * kBoardPacketSize);
}
