/*
 * Lays a configuration out as text at fixed rows and columns and hands each piece to the sink's
 * DrawCell. Fixed headings and labels come first, then the values, then the list of enabled
 * sentences on the right. Labels and values meet only through their row numbers, so moving a line
 * means changing both the label table and the matching value call. Nothing is kept between calls,
 * but drawing can change the dead-reckoning time in the caller's configuration.
 */
#include "gpstune/app/config_summary.h"

#include "gpstune/core/number_text.h"
#include "gpstune/core/sensor_tables.h"

namespace {

// Field labels start at column 2 and the longest has 18 characters, ending at column 19, so values
// at 21 keep a blank between. A value longer than 22 characters would run into the sentence
// column.
constexpr int kValueColumn = 21;
constexpr int kSentenceColumn = 43;
constexpr int kFirstSentenceRow = 4;
constexpr int kUserDatumRowA = 28;
constexpr int kUserDatumRowX = 29;
// The degree sign as its two UTF-8 bytes; it makes the text one byte longer than the characters it
// shows.
const char* const kDegree = "\xC2\xB0";

struct Label {
    int row;
    const char* text;
};

const Label kSectionHeads[] = {
    {3, "System Configuration"}, {8, "NMEA Configuration"}, {12, "PPS Configuration"}, {17, "GPS Configuration"}};

const Label kFieldLabels[] = {
    {4, "Baud rate:"},         {5, "Power Save Mode:"},   {6, "Phase Output Data:"}, {9, "NMEA 2.30 Mode:"},
    {10, "NMEA Output Time:"}, {13, "PPS mode:"},         {14, "PPS Length:"},       {15, "PPS Auto Off:"},
    {18, "Fix mode:"},         {19, "DGPS Mode:"},        {20, "Differential mode:"}, {21, "Dead Reckon Time:"},
    {23, "Latitude:"},         {24, "Longitude:"},        {25, "Altitude:"},         {27, "Earth datum index:"},
};

const char* OnOff(int value) { return value == 1 ? "On" : "Off"; }

// Any value other than 0 and 1 reads as 3D.
const char* FixModeText(int value) {
    if (value == 0) return "Automatic";
    return value == 1 ? "2D Exclusively" : "3D Exclusively";
}

const char* DgpsModeText(int value) {
    switch (value) {
        case 0: return "None";
        case 1: return "WAAS Only";
        case 2: return "RTCM Only";
        default: return "Automatic";
    }
}

// The hemisphere letter carries the sign. Callers pass 2 degree digits for latitude and 3 for
// longitude.
std::string Position(int degrees, int degreeDigits, float minutes, char hemisphere) {
    return FormatInt(degrees, degreeDigits) + kDegree + " " + FormatFixed(minutes, 3, 6) + "' " + hemisphere;
}

}  // namespace

void DrawConfigSummary(SensorConfig& config, const std::string& title, SummarySink& sink) {
    auto head = [&](int column, int row, uint32_t colour, const char* text) {
        sink.DrawCell(column, row, SummaryWeight::Bold, colour, text);
    };
    auto value = [&](int column, int row, const std::string& text) {
        sink.DrawCell(column, row, SummaryWeight::Normal, SUMMARY_BLUE, text);
    };

    head(0, 0, SUMMARY_BLUE, "Configuration file:");
    head(0, 1, SUMMARY_BLUE, "GPS Base Model:");
    head(kSentenceColumn, 2, SUMMARY_BLUE, "Selected");
    head(kSentenceColumn, 3, SUMMARY_BLUE, "Sentences:");

    // Must come before the values are drawn, so that the page shows the time the configuration now
    // holds: 0.4 on model 1 prints as 1.0.
    if (config.BaseModel != 3 && config.DeadReckonTime < 1.0f) config.DeadReckonTime = 1.0f;

    for (const Label& label : kSectionHeads) head(0, label.row, SUMMARY_BLACK, label.text);
    for (const Label& label : kFieldLabels) head(2, label.row, SUMMARY_BLUE, label.text);

    value(kValueColumn, 0, title);
    value(kValueColumn, 1, BaseModelName(config.BaseModel));
    value(kValueColumn, 4, FormatInt(config.BaudCodeToRate()) + " bps");
    value(kValueColumn, 5, config.PowerSaveMode == 1 ? "On" : "Off (Normal Mode)");
    value(kValueColumn, 6, OnOff(config.PhaseOutput));
    value(kValueColumn, 9, OnOff(config.Nmea230Mode));
    value(kValueColumn, 10, FormatInt(config.NmeaOutputTime) + " sec");
    value(kValueColumn, 13, config.PpsMode == 1 ? "1 Hz" : "No PPS");
    // The length is stored in steps of 20 ms starting at 20: code 0 shows 20, code 4 shows 100.
    value(kValueColumn, 14, FormatInt(config.PpsLengthCode * 20 + 20) + " msec");
    value(kValueColumn, 15, OnOff(config.PpsAutoOff));
    value(kValueColumn, 18, FixModeText(config.FixMode));
    value(kValueColumn, 19, DgpsModeText(config.DgpsMode));
    value(kValueColumn, 20, config.DiffMode == 0 ? "Automatic" : "Differential");
    value(kValueColumn, 21, FormatFixed(config.DeadReckonTime, 1) + " sec");
    value(kValueColumn, 23, Position(config.LatDegrees, 2, config.LatMinutes, config.LatHemisphere ? 'S' : 'N'));
    value(kValueColumn, 24, Position(config.LonDegrees, 3, config.LonMinutes, config.LonHemisphere ? 'W' : 'E'));
    value(kValueColumn, 25, FormatFixed(config.Altitude, 1) + " meters");
    value(kValueColumn, 27, DatumName(config.DatumIndex));

    // Rows 28 and 29 stay empty for any other datum. The label strings are spaced to fit the
    // values: DF starts at column 23 and DZ at 45, each four columns before its number, so the
    // spaces and the columns below must change together.
    if (config.DatumIndex == USER_DATUM_INDEX) {
        head(2, kUserDatumRowA, SUMMARY_BLUE, "DA:                  DF:");
        head(2, kUserDatumRowX, SUMMARY_BLUE, "DX:                  DY:                   DZ:");
        value(6, kUserDatumRowA, FormatFixed(config.DatumDA, 3));
        value(27, kUserDatumRowA, FormatFixed(config.DatumDF, 9));
        value(6, kUserDatumRowX, FormatFixed(config.DatumDX, 1));
        value(27, kUserDatumRowX, FormatFixed(config.DatumDY, 1));
        value(49, kUserDatumRowX, FormatFixed(config.DatumDZ, 1));
    }

    // The row advances only for an enabled sentence, so the list has no gaps.
    int row = kFirstSentenceRow;
    for (int i = 0; i < SENTENCE_COUNT; ++i) {
        if (config.SentenceEnabled[i] != 0) value(kSentenceColumn, row++, SentenceNames[i]);
    }
}
