// The board's A/D converter chips as the firmware reaches them: eleven 8-bit
// registers per chip, commands passed to every chip at once, bit-sliced
// register read-back, self-calibration and the busy flag.
//
// Chip commands (bytes passed by board command 0x10):
//   0x50 | r, n - 1, n values   write registers r..r+n-1
//   0x10 | r, n - 1             read request for registers r..r+n-1
//   0xF0 .. 0xF4                calibration (0xF0 self-calibration)
// Registers: 0 status (high nibble the read-only chip id 3), 1 input select,
// 2 control, 3 data rate, 4 I/O, 5-7 offset and 8-10 gain calibration.
// Busy time is counted in busy-flag polls, never in wall time, so that the
// host's bounded busy wait sees the same board on any machine.
#pragma once

#include <cstdint>
#include <vector>

constexpr int kSimAtodChips = 4;
constexpr int kSimAtodRegisters = 11;
constexpr int kSimAtodDataRateRegister = 3;
constexpr int kSimBusyForever = -1;

class SimAtodChips {
public:
    SimAtodChips();

    // Power-on register values.
    void Reset();
    // Runs the bytes of one 0x10 command; false when they are not one whole chip command.
    bool Pass(const uint8_t* bytes, uint32_t count);
    // Appends count registers (1 to 8) of the last read request, 8 bytes each:
    // byte j holds bit 7 - j of every chip's value, chip c in bit c.
    void ReadBack(int count, std::vector<uint8_t>& out) const;
    // The busy byte: 1 while the polls of a calibration last, then 0.
    uint8_t PollBusy();

    // Busy polls each calibration lasts (kSimBusyForever: it never ends).
    void SetCalibrationPolls(int polls) { calibrationPolls_ = polls; }
    uint8_t Register(int chip, int reg) const { return registers_[chip][reg]; }
    int DataRateCode() const { return registers_[0][kSimAtodDataRateRegister]; }
    int Calibrations() const { return calibrations_; }
    int LastCalibration() const { return lastCalibration_; }

private:
    void Calibrate(uint8_t code);
    void FillCalibration(uint8_t code);

    uint8_t registers_[kSimAtodChips][kSimAtodRegisters];
    int readFirst_ = 0;
    int calibrationPolls_ = 3;
    int busyPolls_ = 0;
    int calibrations_ = 0;
    int lastCalibration_ = -1;
};

// Samples per second of a data-rate code; 0 for a code the chips do not know.
double SimAtodRate(int code);
