// NMEA sentences: the sentences expected from each GPS model, the checksum,
// splitting a sentence into fields, the descriptor table that says which
// sentence supplies which value, the selection of the best date, time,
// position, altitude and satellite count of one second, and the "$GPZDA"
// sentence built from the PC clock.
//
// Failures return 0; the parse and the summary leave their reason in
// QnKvrXtnLastMsg. No error code is set here.
#pragma once

#include "acq/qndat_records.h"

enum QnDatGpsModelId {
    QN_GPS_NONE = 0,
    QN_GPS_TRIMBLE = 1,
    QN_GPS_ONCORE = 2,
    QN_GPS_PCTIME = 3,
    QN_GPS_VELDOR = 4,
    QN_GPS_TCXO = 5,
};

// GPS model of the open board (0 to 5), stored by the board open; 0 until then.
extern int GpsModel;

constexpr int QN_NMEA_MAX_FIELDS = 22;
constexpr int QN_NMEA_FIELD_SIZE = 14;
constexpr int QN_NMEA_NAME_LENGTH = 5;
constexpr int QN_NMEA_NOT_EXPECTED = -2;  // QnDatNmeaExpectedIndex of a name not in the list
constexpr int QN_NMEA_NO_PRIORITY = 99;   // the sentence does not supply that value
constexpr int QN_NMEA_NO_SOURCE = 10;     // no sentence supplied the value
constexpr int QN_NMEA_ZDA_SIZE = 39;      // "$GPZDA" sentence with its terminating zero

// A parsed sentence; Field[0] holds the name without "$".
struct QnDatNmeaFields {
    int FieldCount;
    int Checksum;  // value of the checksum field
    char Field[QN_NMEA_MAX_FIELDS][QN_NMEA_FIELD_SIZE];
};

// Ids of the descriptor table's sentences.
enum QnDatNmeaSentenceId {
    QN_NMEA_GPZDA = 0,
    QN_NMEA_GPGGA = 1,
    QN_NMEA_GPGLL = 2,
    QN_NMEA_GPVTG = 3,
    QN_NMEA_GPGSA = 4,
    QN_NMEA_GPGSV = 5,
    QN_NMEA_GPRMC = 6,
};

// One row of the descriptor table: which value a sentence supplies, from which
// field and with what priority (lower wins; QN_NMEA_NO_PRIORITY = not supplied).
struct QnDatNmeaSentence {
    int Id;
    const char* Name;
    int ValidPriority, ValidField;
    char ValidChar;  // expected first character of the validity field
    int DatePriority, DateField, DateForm;  // form 1: ddmmyy; 3: day, month, year fields
    int TimePriority, TimeField;
    int PosPriority, PosField;  // field of the latitude
    int AltPriority, AltField;
    int SatPriority, SatField;
};

// Summary of one second's sentences.
struct QnDatNmeaInfo {
    int Sat;
    int Year, Month, Day, Hour, Minute, Second, Usec;
    double Seconds;  // UTC seconds since 1970, microseconds in the fraction
    double Latitude, Longitude;  // ddmm.mmmm and dddmm.mmmm, negative for S and W
    double Altitude;             // metres
    int DateSrc, TimeSrc, SatSrc, PosSrc, AltSrc;  // sentence ids
    int DateValid, TimeValid, SatValid, PosValid, AltValid;
    int TimeOk;  // the fields converted to Seconds
};

// Sets the expected sentence list of a GPS model; returns 1.
int QnDatNmeaSetGpsModel(int gpsModel);
// Position of the text's first five characters in the expected list, or QN_NMEA_NOT_EXPECTED.
int QnDatNmeaExpectedIndex(const char* text);
// Computes the checksum and, when the text has "*" and two characters after it, writes it there.
int QnDatNmeaChecksum(char* text, int* checksum);
int QnDatNmeaParse(const char* text, QnDatNmeaFields* fields);
int QnDatNmeaSentenceFind(const char* name, QnDatNmeaSentence* row);

int QnDatNmeaReadDate(const QnDatNmeaFields* fields, int form, int field, int* year, int* month, int* day);
int QnDatNmeaReadTime(const QnDatNmeaFields* fields, int field, int* hour, int* minute, int* second,
                      int* microsecond);
int QnDatNmeaReadLatLon(const QnDatNmeaFields* fields, int field, double* latitude, double* longitude);
int QnDatNmeaReadAltitude(const QnDatNmeaFields* fields, int field, int priority, double* altitude);
int QnDatNmeaReadSatellites(const QnDatNmeaFields* fields, int sentenceId, int field, int* satellites);

int QnDatNmeaSplitField(int v, int* a, int* b, int* c);
int QnDatNmeaJoinField(int a, int b, int c, int* v);
int QnDatNmeaRoundSecond(int* year, int* month, int* day, int* hour, int* minute, int* second,
                         int* microsecond);

int QnDatRequestNmeaInfo2(const char (*texts)[QN_NMEA_TEXT_SIZE], int count, int* year, int* month, int* day,
                          int* dateSrc, int* dateValid, int* hour, int* minute, int* second, int* microsecond,
                          int* timeSrc, int* timeValid, double* latitude, double* longitude, int* posSrc,
                          int* posValid, double* altitude, int* altSrc, int* altValid, int* satellites,
                          int* satSrc, int* satValid);
int QnDatNmeaInfoInit(QnDatNmeaInfo* info);
int ExtractNmeaInfo(const char (*texts)[QN_NMEA_TEXT_SIZE], int count, QnDatNmeaInfo* info);
int QnDatNmeaMakeZda(char* buffer, int size);
