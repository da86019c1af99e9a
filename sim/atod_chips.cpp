/*
 * Simulates the A/D converter chips: Pass decodes a chip command and applies it to all chips
 * alike, so only the calibration registers differ between them. A read request merely stores its
 * first register, which a later ReadBack starts from. A calibration sets the busy count that
 * PollBusy then uses up.
 */
#include "sim/atod_chips.h"

namespace {

constexpr uint8_t kPowerOn[kSimAtodRegisters] = {0x30, 0x01, 0x20, 0xF0, 0xE0, 0, 0, 0, 0, 0, 0};
constexpr uint8_t kChipId = 0x30;  // read-only high nibble of register 0
constexpr uint8_t kWriteRegisters = 0x50;
constexpr uint8_t kReadRegisters = 0x10;
constexpr uint8_t kFirstCalibration = 0xF0;
constexpr uint8_t kLastCalibration = 0xF4;
constexpr int kFirstCalibrationRegister = 5;

// Data-rate codes and the divisors of the 10 MHz clock they select.
struct RateCode {
    int code;
    double divisor;
};
constexpr RateCode kRates[] = {
    {0x03, 3072000}, {0x13, 1536000}, {0x23, 768000}, {0x33, 512000}, {0x43, 307200}, {0x53, 256000},
    {0x63, 153600},  {0x72, 128000},  {0x82, 76800},  {0x92, 15360},  {0xA1, 7680},   {0xB0, 3840},
    {0xC0, 2048},    {0xD0, 1024},    {0xE0, 512},    {0xF0, 256},
};

bool Spans(int first, int count) { return count >= 1 && first + count <= kSimAtodRegisters; }

}  // namespace

// The code must match a table entry exactly: 0xF0 gives 1.0e7 / 256 = 39062.5.
double SimAtodRate(int code) {
    for (const RateCode& r : kRates)
        if (r.code == code) return 1.0e7 / r.divisor;
    return 0.0;
}

SimAtodChips::SimAtodChips() { Reset(); }

void SimAtodChips::Reset() {
    for (auto& chip : registers_)
        for (int r = 0; r < kSimAtodRegisters; ++r) chip[r] = kPowerOn[r];
    // Also ends a calibration under way, even an endless one. The calibration count is kept, so
    // the values filled in below still depend on it.
    readFirst_ = 0;
    busyPolls_ = 0;
    FillCalibration(kFirstCalibration);
}

bool SimAtodChips::Pass(const uint8_t* bytes, uint32_t count) {
    if (count == 1 && bytes[0] >= kFirstCalibration && bytes[0] <= kLastCalibration) {
        Calibrate(bytes[0]);
        return true;
    }
    if (count < 2) return false;
    const int kind = bytes[0] & 0xF0;
    const int first = bytes[0] & 0x0F;
    const int n = bytes[1] + 1;
    if (kind == kReadRegisters && count == 2 && Spans(first, n)) {
        readFirst_ = first;
        return true;
    }
    // The bytes 0x53, 0x00, 0xF0 write one value to register 3: n is 1 and count must be 3.
    if (kind != kWriteRegisters || count != 2u + static_cast<uint32_t>(n) || !Spans(first, n)) return false;
    for (auto& chip : registers_)
        for (int i = 0; i < n; ++i) chip[first + i] = bytes[2 + i];
    // A write that covers register 0 changes only its low nibble.
    for (auto& chip : registers_) chip[0] = static_cast<uint8_t>(kChipId | (chip[0] & 0x0F));
    return true;
}

void SimAtodChips::ReadBack(int count, std::vector<uint8_t>& out) const {
    for (int r = readFirst_; r < readFirst_ + count; ++r) {
        // With 0x30 in all four chips the eight bytes are 0, 0, 0x0F, 0x0F, 0, 0, 0, 0. Registers
        // past the last one read as 0.
        for (int bit = 7; bit >= 0; --bit) {
            uint8_t sliced = 0;
            for (int c = 0; c < kSimAtodChips; ++c) {
                const uint8_t value = r < kSimAtodRegisters ? registers_[c][r] : 0;
                sliced = static_cast<uint8_t>(sliced | ((value >> bit) & 1) << c);
            }
            out.push_back(sliced);
        }
    }
}

uint8_t SimAtodChips::PollBusy() {
    // Tested before the countdown, which would otherwise change the -1 marker.
    if (busyPolls_ == kSimBusyForever) return 1;
    if (busyPolls_ == 0) return 0;
    --busyPolls_;
    return 1;
}

void SimAtodChips::Calibrate(uint8_t code) {
    ++calibrations_;
    lastCalibration_ = code;
    busyPolls_ = calibrationPolls_;
    FillCalibration(code);
}

// Each chip finds its own offset and gain: the calibration registers differ from chip to chip.
void SimAtodChips::FillCalibration(uint8_t code) {
    for (int c = 0; c < kSimAtodChips; ++c)
        for (int r = kFirstCalibrationRegister; r < kSimAtodRegisters; ++r)
            registers_[c][r] = static_cast<uint8_t>(0x11 * (c + 1) + 0x1D * r + code + calibrations_);
}
