// The values the editor itself can store in a configuration: the ranges that
// Sensor Configuration accepts on OK, the beacon values its checks allow,
// flags 0 or 1 and datum indexes of the table. A loaded file is held to them.
#pragma once

struct ValueRange {
    double low;
    double high;
    bool Holds(double value) const { return value >= low && value <= high; }
};

constexpr ValueRange LAT_DEGREES_RANGE{0, 99};
constexpr ValueRange LON_DEGREES_RANGE{0, 180};
constexpr ValueRange MINUTES_RANGE{0, 60};
constexpr ValueRange ALTITUDE_RANGE{-1500, 18000};
constexpr ValueRange DATUM_DA_RANGE{6360000.0, 6380000.0};
constexpr ValueRange DATUM_DF_RANGE{285.0, 310.999999999};
constexpr ValueRange DATUM_SHIFT_RANGE{-5000, 5000};  // DX, DY and DZ
constexpr ValueRange PPS_LENGTH_MS_RANGE{20, 980};
constexpr int PPS_STEP_MS = 20;  // the stored PpsLengthCode is ms / 20 - 1
constexpr ValueRange NMEA_OUTPUT_TIME_RANGE{0, 900};
constexpr ValueRange FIELD11_NUMBER_RANGE{2, 255};
constexpr ValueRange FLAG_RANGE{0, 1};
// A beacon frequency is 0 (off) or within this range, in kHz.
constexpr ValueRange BEACON_FREQUENCY_RANGE{283.5, 325.0};
constexpr int BEACON_BIT_RATES[] = {0, 25, 50, 100, 200};
