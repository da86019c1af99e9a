// Small procedural helpers: files, bounded strings, UTC time conversion,
// 64-bit counters, console keys, sleeping, directories and the PC clock.
// The helpers keep no state of their own.
#pragma once

#include <cstdint>
#include <cstdio>

int QnkitRev(int* revision);

int QnFileExist(const char* path);
int QnFileReadable(const char* path);
int QnFileLength(FILE* stream);
int32_t QnFileModTime(FILE* stream);

int QnStringCopy(char* destination, const char* source, int size);
int QnStringCmp(const char* a, const char* b, int count);
int QnGetLine(char* buffer, int size);

int QnSecTimeSplit(double timeValue, int* year, int* month, int* day, int* hour, int* minute, int* second,
                   int* microsecond);
int QnCalcTimeZoneCorr(int32_t t);
int QnSecTimeCombine(double* timeValue, int year, int month, int day, int hour, int minute, int second,
                     int microsecond);

int QnLargeIntDiff(int64_t a, int64_t b, int64_t* difference, double* differenceDouble);
int64_t QnLargeIntAdd(int64_t a, int b);
int QnLargeIntDiffType(int64_t a, int64_t b, int type, int64_t* difference, double* differenceDouble);
int64_t QnLargeIntAddType(int64_t a, int add, int type);

int QnKeyboardMode(int mode);
int QnGetKeyCheck();
int QnGetKeyWait();
void QnFlushPrint();

int QnSleep(int milliseconds);
int QnWait(int milliseconds);
int QnMkDir(const char* path);

int QnSetPcTime(double timeValue, int year, int month, int day, int hour, int minute, int second, int microsecond,
                int useFields);
int QnGetPcTime(double* timeValue, int* year, int* month, int* day, int* hour, int* minute, int* second,
                int* microsecond);
