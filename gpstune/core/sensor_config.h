// The sensor configuration record, its factory defaults and sentence presets,
// and the baud-rate conversions of its BaudCode.
//
// Integer fields are signed 16-bit (BaseModel 32-bit), fractional fields
// single precision except the two datum shape values. A field with a value
// set (FixMode, DiffMode, DgpsMode, PowerSaveMode, the hemispheres,
// BaudCode, DatumIndex, BaseModel) can hold a value outside its set when a
// file or a sensor delivers one; such a value is never used as a table index
// (see sensor_tables.h for the guarded look-ups).
#pragma once

#include <cstdint>
#include <string>

constexpr int SENTENCE_COUNT = 14;  // entries of SentenceEnabled and of the sentence name table

struct SensorConfig {
    int32_t BaseModel;
    int16_t SentenceEnabled[SENTENCE_COUNT];
    int16_t ComPort;
    int16_t LatDegrees;
    float LatMinutes;
    int16_t LatHemisphere;
    int16_t LonDegrees;
    float LonMinutes;
    int16_t LonHemisphere;
    float Altitude;
    double DatumDA;
    double DatumDF;
    float DatumDX;
    float DatumDY;
    float DatumDZ;
    int16_t DiffMode;
    int16_t BaudCode;
    int16_t DatumIndex;
    int16_t CfgField11;
    int16_t FixMode;
    int16_t PpsMode;
    int16_t PpsLengthCode;
    float DeadReckonTime;
    int16_t NmeaOutputTime;
    int16_t PhaseOutput;
    int16_t Cfg1Field3;
    float BeaconFrequency;
    int16_t BeaconBitRate;
    int16_t Cfg1Field6;
    int16_t Nmea230Mode;
    int16_t PowerSaveMode;
    int16_t DgpsMode;
    int16_t Cfg1Field10;
    int16_t Cfg1Field11;
    int16_t Cfg1Field12;
    int16_t PpsAutoOff;
    int16_t Cfg1Field14;

    // ComPort 1, then the factory defaults of base model 0.
    SensorConfig();

    // Factory defaults of a base model; ComPort is not touched. For a model
    // above 3 the seven model-dependent fields keep their values.
    void SetModelDefaults(unsigned model);
    // Sentence enables of the "GPS Specific" reset choice.
    void SetGpsSentencePreset(int model);
    // Sentence enables of the "Loran Specific" reset choice.
    void SetLoranSentencePreset();

    // BaudCode in bits per second; 0 for a code outside 1..10.
    int BaudCodeToRate() const;
    // BaudCode from bits per second; a rate not in the table sets 3 (4800).
    void BaudRateToCode(int rate);
    // Decimal text of a code's rate; "0" for a code outside 1..10.
    static std::string BaudCodeToText(int code);
    // The code whose text equals text exactly; 3 when none does.
    static int BaudTextToCode(const std::string& text);
};

// The configuration: the editor's one process-wide record.
extern SensorConfig TheSensorConfig;

// Factory defaults that stand in for a value that cannot be used.
constexpr int DEFAULT_BAUD_CODE = 3;             // 4800
constexpr int DEFAULT_DATUM_INDEX = 100;         // "WGS 84"
constexpr int USER_DATUM_INDEX = 96;             // "User Defined": shape and shift from DatumDA..DatumDZ
constexpr double WGS84_DATUM_DA = 6378137.0;
constexpr double WGS84_DATUM_DF = 298.257223563;
constexpr float DEFAULT_ALTITUDE = 300.0f;
// Dead-reckoning time: valid 0.2..30 s; anything else (NaN included) becomes 0.2.
constexpr float DEAD_RECKON_MIN = 0.2f;
constexpr float DEAD_RECKON_MAX = 30.0f;
float ClampDeadReckonTime(float seconds);
