// The simulated board behind the device interface: its USB controller, the
// command and result path, packet reads and the fault knobs.
//
// Controller: 64 KiB of memory written by vendor request 0xA0 (value = address,
// index 0). The byte at 0xE600 holds the processor (1) or lets it run (0). The
// board powers up with cleared memory and the processor held.
// Commands (I/O control 0xA2D36019) and result reads (0xA2D3A016) and packet reads
// work only while the processor runs (save commands the handler serves while held);
// otherwise they fail with 31. A command block
// goes to the CommandHandler, which appends its result bytes to a queue that result
// reads drain. Without a handler every command block is taken whole and queues no
// result bytes (a result read then returns 0 bytes).
// Port reset (0xA2D3A024) drops queued results. Port power cycle (0xA2D3A028) powers
// the board up afresh; during the following window (1000 ms by default, timed by the
// platform clock) every request fails at once with 31, then the same handle works again.
// Board reset (ResetBoard, the firmware's answer to its reset command) powers the board
// up afresh and takes the device away for a while (1200 ms by default, platform clock):
// opens fail with 2 and requests with 1167 until it comes back.
// Letting the processor run starts the firmware: the CommandHandler (the firmware's
// command set) may refuse to start, and the write of 0 to 0xE600 then fails with 31.
// Other I/O controls: control request 0xA2D3E035 takes its data and does nothing;
// 0xA2D3A01C and 0xA2D3A020 keep a value 0..5; an unknown code fails with 1.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/board_device.h"
#include "sim/packet_source.h"

class BoardModel;

constexpr uint32_t kControllerMemorySize = 0x10000;
constexpr uint16_t kCpuControlAddress = 0xE600;

// The board's command set: handles one block of command bytes.
class CommandHandler {
public:
    virtual ~CommandHandler() = default;
    // Returns 0 when the board took every byte (result bytes appended to reply),
    // else a Windows error.
    virtual int Handle(BoardModel& board, const uint8_t* bytes, uint32_t count, std::vector<uint8_t>& reply) = 0;
    // Whether the command is served even while the processor is held (by the controller itself).
    virtual bool ServedWhileHeld(uint8_t /*command*/) { return false; }
    // The processor is let run with this controller memory: false when the firmware does not start.
    virtual bool FirmwareStarts(const uint8_t* /*memory*/) { return true; }
    // The board lost its power (port power cycle or board reset).
    virtual void PoweredUp() {}
};

// Downloads into controller memory fail (31) until the given recovery, or always.
// A stronger recovery also cures a weaker fault: port reset < port power cycle < board reset.
enum class DownloadFault { None, UntilPortReset, UntilPortCycle, UntilBoardReset, Always };

// Fault knobs; each one-shot knob resets itself once used.
struct BoardFaults {
    int failRequests = 0;            // the next this-many requests fail with 31
    int64_t nextReadBytes = -1;      // the next packet read returns this many bytes (at most the size asked)
    uint32_t maxPacketsPerRead = 0;  // a read hands out at most this many packets (0: no limit)
    int64_t nextReturnedCount = -1;  // the next I/O control reports this byte count whatever it took
    bool vanished = false;           // unplugged: opens fail with 2, requests with 1167
    DownloadFault downloadFault = DownloadFault::None;  // vendor writes other than to 0xE600 fail
    uint32_t maxTake = 0;            // a vendor write takes at most this many bytes (0: all)
    bool staysGone = false;          // after a board reset the device never comes back
};

class BoardModel : public PlatformDeviceBackend {
public:
    explicit BoardModel(PacketSource* source = nullptr, CommandHandler* handler = nullptr);

    int Open() override;
    int Ioctl(uint32_t code, const uint8_t* in, uint32_t inSize, uint8_t* out, uint32_t outSize,
              uint32_t* returned) override;
    int Read(uint8_t* buffer, uint32_t size, uint32_t* bytesRead) override;
    void Close() override;

    // Memory cleared, processor held, queued results dropped.
    void PowerUp();
    void QueueResult(const uint8_t* bytes, uint32_t count);
    void SetPortCycleWindowMs(int milliseconds) { cycleWindowMs_ = milliseconds; }
    // Powers the board up afresh and takes the device away for the reappear time.
    void ResetBoard();
    void SetBoardReappearMs(int milliseconds) { reappearMs_ = milliseconds; }
    // Away after a board reset (not yet back, or the staysGone knob).
    bool Gone();

    BoardFaults& Faults() { return faults_; }
    const uint8_t* ControllerMemory() const { return memory_.data(); }
    bool CpuHeld() const { return cpuHeld_; }
    int OpenHandles() const { return openHandles_; }
    int PortResets() const { return portResets_; }
    int PortCycles() const { return portCycles_; }
    int BoardResets() const { return boardResets_; }
    uint32_t ValueControl(int which) const { return values_[which]; }  // 0: 0xA2D3A01C, 1: 0xA2D3A020
    size_t PendingResultBytes() const { return results_.size(); }
    int Requests() const { return requests_; }  // I/O controls and reads that reached the board
    int Reads() const { return reads_; }

private:
    int Refusal();
    int Dispatch(uint32_t code, const uint8_t* in, uint32_t inSize, uint8_t* out, uint32_t outSize,
                 uint32_t* returned);
    int Command(const uint8_t* in, uint32_t inSize, uint32_t* returned);
    int ResultRead(uint8_t* out, uint32_t outSize, uint32_t* returned);
    int VendorRequest(const uint8_t* in, uint32_t inSize, const uint8_t* out, uint32_t outSize, uint32_t* returned);
    int ControlRequest(const uint8_t* in, uint32_t inSize, uint32_t outSize, uint32_t* returned);
    int ValueRequest(int which, const uint8_t* in, uint32_t inSize);
    uint32_t ReadBytes(uint8_t* buffer, uint32_t size);
    int WriteMemory(uint16_t address, const uint8_t* data, uint32_t length);
    void Recovered(DownloadFault cured);

    PacketSource* source_;
    CommandHandler* handler_;
    BoardFaults faults_;
    std::vector<uint8_t> memory_;
    std::vector<uint8_t> results_;
    bool cpuHeld_ = true;
    int openHandles_ = 0;
    int portResets_ = 0;
    int portCycles_ = 0;
    int boardResets_ = 0;
    int requests_ = 0;
    int reads_ = 0;
    uint32_t values_[2] = {0, 0};
    int cycleWindowMs_ = 1000;
    int64_t cycleWindowEndMs_ = 0;  // platform UTC clock, milliseconds
    int reappearMs_ = 1200;
    int64_t goneUntilMs_ = 0;  // platform UTC clock, milliseconds
};
