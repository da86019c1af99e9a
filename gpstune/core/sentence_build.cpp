/*
 * Turns a configuration into the comma-separated text a sensor takes, and holds the fixed commands
 * and queries beside it. A field is known by its place alone, so the builders keep every comma
 * even where a value is left empty or replaced by a default. BuildUploadSentences puts the four
 * builders' results in sending order. Nothing here keeps state or sends anything, so equal
 * arguments give equal text.
 */
#include "gpstune/core/sentence_build.h"

#include <cmath>

#include "gpstune/core/number_text.h"
#include "gpstune/core/sensor_tables.h"

// These have the shape of BuildSentenceEnable with the name left empty: a letter, or nothing,
// stands where the 1 or 0 would be.
const char* const PROBE_SENTENCE = "$PVDRO,,\r\n";
const char* const TO_BINARY_SENTENCE = "$PVDRO,,G\r\n";
const char* const NONVOLATILE_RESET_SENTENCE = "$PVDRO,,E\r\n";
const char* const TEST_MODE_SENTENCE = "$PVDRO,,T\r\n";
// The six empty fields match the six that BuildPositionSentence fills, so the letter lands in the
// seventh.
const char* const RESET_SENTENCE = "$PVDRI,,,,,,,R\r\n";
const char* const AUTOLOCATE_SENTENCE = "$PVDRI,,,,,,,A\r\n";
// The checksum brings id, size, data and itself to 0 modulo 256: 0x0A + 0x02 + 0x26 + 0x00 = 0x32,
// and 0x100 - 0x32 = 0xCE. A changed data byte needs a new checksum.
const unsigned char TO_NMEA_PACKET[TO_NMEA_PACKET_SIZE] = {0x10, 0x0A, 0x02, 0x26, 0x00, 0xCE, 0x10, 0x03};

const char* const POSITION_QUERY = "$PVDRIX\r\n";
const char* const CONFIG_QUERY = "$PVDRCX\r\n";
const char* const CONFIG1_QUERY = "$PVDRC1X\r\n";

namespace {

constexpr const char* END = "\r\n";

// A switch field as the sensor takes it: 2 on, 1 off.
std::string OnOff(int value) { return value != 0 ? "2" : "1"; }

std::string Number(int value) { return FormatInt(value); }

}  // namespace

// Unlike OnOff, this takes any value but 1 as off, so 2 gives "0".
std::string BuildSentenceEnable(const char* name, int enableValue) {
    return std::string("$PVDRO,") + name + "," + (enableValue == 1 ? "1" : "0") + END;
}

// Degrees and minutes share one field without a separator, so their fixed widths are what lets a
// reader split them. The year keeps its last two digits; adding 100 brings a negative remainder
// into range, so -1 becomes 99.
std::string BuildPositionSentence(const SensorConfig& config, const PlatformCivilTime& utc) {
    return "$PVDRI," + FormatInt(config.LatDegrees, 2) + FormatFixed(FiniteOr(config.LatMinutes, 0.0), 3, 6) + "," +
           LatHemisphereLetter(config.LatHemisphere) + "," + FormatInt(config.LonDegrees, 3) +
           FormatFixed(FiniteOr(config.LonMinutes, 0.0), 3, 6) + "," + LonHemisphereLetter(config.LonHemisphere) +
           "," + FormatInt(utc.day, 2) + FormatInt(utc.month, 2) + FormatInt(((utc.year % 100) + 100) % 100, 2) +
           "," + FormatInt(utc.hour, 2) + FormatInt(utc.minute, 2) + FormatInt(utc.second, 2) + END;
}

std::string BuildConfigSentence(const SensorConfig& config) {
    // The checked index is both printed and used to choose the variant, so an index of 200 goes
    // out as the default with empty datum fields.
    const int datum = config.DatumIndex >= 0 && config.DatumIndex < DATUM_COUNT ? config.DatumIndex
                                                                                 : DEFAULT_DATUM_INDEX;
    const int baud = config.BaudCode >= 1 && config.BaudCode <= BAUD_CODE_COUNT ? config.BaudCode
                                                                                 : DEFAULT_BAUD_CODE;
    std::string text = std::string("$PVDRC,") + FixModeLetter(config.FixMode) + "," +
                       FormatFixed(FiniteOr(config.Altitude, DEFAULT_ALTITUDE), 1) + "," + Number(datum) + ",";
    if (datum == USER_DATUM_INDEX) {
        text += FormatFixed(FiniteOr(config.DatumDA, WGS84_DATUM_DA), 3) + "," +
                FormatFixed(FiniteOr(config.DatumDF, WGS84_DATUM_DF), 9) + "," +
                FormatFixed(FiniteOr(config.DatumDX, 0.0), 1) + "," + FormatFixed(FiniteOr(config.DatumDY, 0.0), 1) +
                "," + FormatFixed(FiniteOr(config.DatumDZ, 0.0), 1) + ",";
    } else {
        // Five commas stand for the five fields of the other branch, which keeps DiffMode in ninth
        // place in both variants.
        text += ",,,,,";
    }
    // Clamping first keeps the later cast within int. A time of 2.7 is sent as "2.7" with
    // BaseModel 3 and as "2" otherwise.
    const float deadReckon = ClampDeadReckonTime(config.DeadReckonTime);
    text += std::string(1, DiffModeLetter(config.DiffMode)) + "," + Number(baud) + "," + Number(config.CfgField11) +
            "," + (config.PpsMode != 0 ? "2" : "1") + "," + Number(config.PpsLengthCode) + "," +
            (config.BaseModel == 3 ? FormatFixed(deadReckon, 1) : Number(static_cast<int>(deadReckon))) + END;
    return text;
}

// The number in a name such as Cfg1Field10 is the field's place after the sentence name, counted
// from 1, which helps to check the order after a change.
std::string BuildConfig1Sentence(const SensorConfig& config) {
    return "$PVDRC1," + Number(config.NmeaOutputTime) + "," + OnOff(config.PhaseOutput) + "," +
           OnOff(config.Cfg1Field3) + "," + FormatFixed(FiniteOr(config.BeaconFrequency, 0.0), 1) + "," +
           Number(config.BeaconBitRate) + "," + OnOff(config.Cfg1Field6) + "," + OnOff(config.Nmea230Mode) + "," +
           DgpsModeLetter(config.DgpsMode) + "," + PowerSaveLetter(config.PowerSaveMode) + "," +
           OnOff(config.Cfg1Field10) + "," + OnOff(config.Cfg1Field11) + "," + OnOff(config.Cfg1Field12) + "," +
           OnOff(config.PpsAutoOff) + "," + OnOff(config.Cfg1Field14) + END;
}

std::vector<std::string> BuildUploadSentences(const SensorConfig& config, const PlatformCivilTime& utc) {
    std::vector<std::string> sentences;
    sentences.reserve(UPLOAD_SENTENCE_COUNT);
    for (int index = 0; index < SENTENCE_COUNT; ++index) {
        // One index reads both arrays, so SentenceNames and SentenceEnabled must keep the same
        // order.
        sentences.push_back(BuildSentenceEnable(SentenceNames[index], config.SentenceEnabled[index]));
    }
    sentences.push_back(BuildPositionSentence(config, utc));
    sentences.push_back(BuildConfigSentence(config));
    sentences.push_back(BuildConfig1Sentence(config));
    return sentences;
}
