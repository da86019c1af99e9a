/*
 * Fills the configuration record with factory defaults, sentence presets and baud codes. The
 * defaults and both presets go through EnableDefaultSentences, which clears every flag before
 * setting five, so earlier choices are lost. The rate conversions share the BaudRates table, whose
 * first entry belongs to code 1.
 */
#include "gpstune/core/sensor_config.h"

#include "gpstune/core/sensor_tables.h"

// Its constructor reads no other global, so the order of static initialization across sources does
// not matter to it.
SensorConfig TheSensorConfig;

namespace {

// The five sentences both defaults and presets start from.
void EnableDefaultSentences(int16_t (&enabled)[SENTENCE_COUNT]) {
    for (int index = 0; index < SENTENCE_COUNT; ++index) enabled[index] = 0;
    for (int index : {SENTENCE_GPGGA, SENTENCE_GPGSA, SENTENCE_GPGSV, SENTENCE_GPRMC, SENTENCE_PVDRT}) {
        enabled[index] = 1;
    }
}

}  // namespace

SensorConfig::SensorConfig() {
    ComPort = 1;
    SetModelDefaults(0);
}

void SensorConfig::SetModelDefaults(unsigned model) {
    BaseModel = static_cast<int32_t>(model);
    EnableDefaultSentences(SentenceEnabled);
    LatDegrees = 0;
    LatMinutes = 0.0f;
    LatHemisphere = 0;
    LonDegrees = 0;
    LonMinutes = 0.0f;
    LonHemisphere = 0;
    Altitude = DEFAULT_ALTITUDE;
    DatumDA = WGS84_DATUM_DA;
    DatumDF = WGS84_DATUM_DF;
    DatumDX = DatumDY = DatumDZ = 0.0f;
    DiffMode = 0;
    DatumIndex = DEFAULT_DATUM_INDEX;
    CfgField11 = 1;
    FixMode = 0;
    // The constructor passes 0 and so enters this branch, which leaves no field uninitialized. A
    // negative model converted to unsigned lands above 3 and skips it.
    if (model <= 3) {
        const bool fiveHz = model == 3;
        PpsMode = 1;
        // Stands for 100 ms, as (4 + 1) * 20.
        PpsLengthCode = 4;
        DeadReckonTime = fiveHz ? 0.2f : 30.0f;
        NmeaOutputTime = 1;
        PhaseOutput = 0;
        // Code 5 is 19200 bits per second, code 3 is 4800.
        BaudCode = fiveHz ? 5 : 3;
        Cfg1Field14 = fiveHz ? 0 : 1;
    }
    PowerSaveMode = 0;
    DgpsMode = 1;
    Cfg1Field3 = 0;
    Nmea230Mode = 0;
    BeaconFrequency = 0.0f;
    BeaconBitRate = 0;
    Cfg1Field6 = 0;
    Cfg1Field10 = Cfg1Field11 = Cfg1Field12 = 0;
    PpsAutoOff = 0;
}

void SensorConfig::SetGpsSentencePreset(int model) {
    EnableDefaultSentences(SentenceEnabled);
    if (model == 3) {
        SentenceEnabled[SENTENCE_GPVTG] = 1;
        // Model 3 trades GPGSV for GPVTG, so five sentences stay enabled.
        SentenceEnabled[SENTENCE_GPGSV] = 0;
    }
}

void SensorConfig::SetLoranSentencePreset() { EnableDefaultSentences(SentenceEnabled); }

int SensorConfig::BaudCodeToRate() const {
    return BaudCode >= 1 && BaudCode <= BAUD_CODE_COUNT ? BaudRates[BaudCode - 1] : 0;
}

void SensorConfig::BaudRateToCode(int rate) {
    BaudCode = DEFAULT_BAUD_CODE;
    for (int code = 1; code <= BAUD_CODE_COUNT; ++code) {
        if (BaudRates[code - 1] == rate) BaudCode = static_cast<int16_t>(code);
    }
}

std::string SensorConfig::BaudCodeToText(int code) {
    return std::to_string(code >= 1 && code <= BAUD_CODE_COUNT ? BaudRates[code - 1] : 0);
}

int SensorConfig::BaudTextToCode(const std::string& text) {
    for (int code = 1; code <= BAUD_CODE_COUNT; ++code) {
        // Compared as text, so " 9600" with a leading blank gives 3, not 4.
        if (text == BaudCodeToText(code)) return code;
    }
    return DEFAULT_BAUD_CODE;
}

// A value out of range does not go to the nearest bound: 45 gives 0.2, not 30.
float ClampDeadReckonTime(float seconds) {
    // Written so that NaN fails the test too.
    return seconds >= DEAD_RECKON_MIN && seconds <= DEAD_RECKON_MAX ? seconds : DEAD_RECKON_MIN;
}
