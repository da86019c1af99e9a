// Diagnostic logs of the acquisition library and its time conversions.
//
// Logs are appended in the current folder, one open-write-close per line:
// "QNDAT.ERR" (data-file and packet layers), "QnKvrXtn.err" and "QnKvrXtnT.err" (device).
#pragma once

#include <cstdint>

void QnDatLogError(const char* text);
int QnKvrXtnLog(const char* text);
// Logs like QnKvrXtnLog, then overwrites the first three characters of text with 'x'.
void QnKvrXtnLogMsg(char* text);
int QnKvrXtnLogT(const char* text);
int QnDatRev(int* revision);

// Time conversions of the library; they behave as the helper functions of the same names.
int QnDatSecTimeSplit(double timeValue, int* year, int* month, int* day, int* hour, int* minute, int* second,
                      int* microsecond);
int QnDatCalcTimeZoneCorr(int32_t t);
int QnDatSecTimeCombine(int year, int month, int day, int hour, int minute, int second, int microsecond,
                        double* timeValue);
int QnDatGetPcTime(int* year, int* month, int* day, int* hour, int* minute, int* second, int* microsecond);
