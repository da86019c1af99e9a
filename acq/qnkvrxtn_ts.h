// Acquisition-run arrays and time stamping.
//
// The board marks the first sample after each PPS edge (its Toggle changes and
// its on-board count holds the 1.25 MHz ticks since the edge); the status
// stream carries the NMEA sentences of each PPS second. A sample stamp (from a
// PPS sample) and a status stamp (from the NMEA time of the same second) are
// combined into one point (sample number, UTC time); samples between two
// consecutive points get their times by linear interpolation.
//
// A run's arrays are set up by QnKvrXtnAcqRunInit (at start) and freed by
// QnKvrXtnAcqRunFree (at stop). Sample numbers count from 0 at set-up, in 64
// bits.
#pragma once

#include <cmath>
#include <cstdint>
#include <cstdio>

#include "acq/qndat_nmea.h"
#include "acq/qndat_records.h"
#include "acq/qnkvrxtn_error.h"

constexpr int QN_TS_FROM_SAMPLE = 1;  // QnKvrXtnTs::Valid bits
constexpr int QN_TS_FROM_STATUS = 4;
constexpr double QN_ON_BOARD_CLOCK_HZ = 1250000.0;
constexpr double QN_TIME_UNSET = -12345.0;  // a column time that could not be given

// One time stamp.
struct QnKvrXtnTs {
    int Valid;          // QN_TS_FROM_SAMPLE | QN_TS_FROM_STATUS
    int PpsCount;       // PPS count modulo 16; -1 unset
    int64_t Sample;     // number of the PPS sample since set-up
    double TotalTime;   // UTC seconds of that sample: GpsSeconds + ExtraSec
    double GpsSeconds;  // UTC seconds of the PPS second, from NMEA
    double ExtraSec;    // ObcCount / 1250000
    int ObcCount;       // on-board count of the PPS sample
    int Sat;
    int Ysrc;  // sentence id that gave the date (QN_NMEA_NO_SOURCE none)
    int Hsrc;  // sentence id that gave the time
    int Pwr;   // power state from the equipment record (9 none)
    int Temp;  // temperature word from the equipment record (0xFFFF none)
};

// Everything known about one PPS second of the status stream.
struct QnKvrXtnStatusEntry {
    int PpsCount;
    int64_t Sample;
    int Pwr;
    int Byte5;
    int Temp;
    QnDatNmeaInfo Info;
    int NmeaCount;
    char Nmea[QN_NMEA_PER_SECOND][QN_NMEA_TEXT_SIZE];
};

// Seconds per sample (1 / actual sample rate), stored by the board open.
extern double SamplePeriod;

// Sets up a run (freeing the arrays of an earlier run first); 1, or 0 when an allocation fails.
int QnKvrXtnAcqRunInit();
// Frees the run arrays and clears the conversion outputs; 1.
int QnKvrXtnAcqRunFree();
// PPS seconds of the run that gave no interpolation point (their samples are
// timed across the gap).
int64_t QnKvrXtnTsLostSeconds();

int TsInit(QnKvrXtnTs* ts);
int QnKvrXtnStatusEntryInit(QnKvrXtnStatusEntry* entry);

// One data packet to at most two sample stamps.
int TsFillFromSample(const QnDatUsbPacket* packet, int* error);
// One status packet into the serial ring and the status stamps of the seconds completed.
int TsFillFromStatus(const QnDatUsbPacket* packet, int* error);
// Pairs sample and status stamps of the same PPS count into combined stamps.
int TsCombine(int* error);
// Moves the oldest combined stamp into the interpolation points.
int TimestampProcessValid(int* error);
// Gives times to the waiting samples and writes columns; bounded: up to the newer point.
int TsProcessSamples(int bounded, int* error);

// Orders two 4-bit PPS counts: 0 equal; 1 / -1 a before / after b when near;
// 2 / -2 when far apart; 3 when a is -1, -3 when b is -1.
int TsPpsCompare(int a, int b);
// y0 + (x - x0)(y1 - y0)/(x1 - x0); 0 when |x1 - x0| < 0.00001.
inline int TsInterpolate(double x0, double y0, double x1, double y1, double x, double* y) {
    if (y == nullptr || std::fabs(x1 - x0) < 0.00001) return 0;
    *y = y0 + (x - x0) * (y1 - y0) / (x1 - x0);
    return 1;
}
// The time of a sample between two points; 0 when either point has no time. Inline, as
// the columns call it for every sample.
inline int ComputeTime(const QnKvrXtnTs* left, const QnKvrXtnTs* right, int64_t sample, double* time) {
    if (left == nullptr || right == nullptr || time == nullptr) {
        std::snprintf(QnKvrXtnLastMsg, sizeof QnKvrXtnLastMsg, "ComputeTime had invalid inputs\n");
        return 0;
    }
    if (left->TotalTime == QN_TIME_UNSET || right->TotalTime == QN_TIME_UNSET) return 0;
    return TsInterpolate(static_cast<double>(left->Sample), left->TotalTime, static_cast<double>(right->Sample),
                         right->TotalTime, static_cast<double>(sample), time);
}
inline int TsFromStart(double start, double period, int64_t n, double* time) {
    if (time != nullptr) *time = start + static_cast<double>(n) * period;
    return 1;
}
int TsLinear(double a, double b, double c, double d, double* out);
int TsKindCode(int kind, int switchValue, int* code);

// Text form: an optional header line, then one fixed-format line of ten fields.
int TsPrint(FILE* stream, const QnKvrXtnTs* ts, int header);
int TsRead(FILE* stream, QnKvrXtnTs* ts, int header);
// Reads up to LF or end of file; returns the last character read (EOF at the end).
int TsSkipLine(FILE* stream);
