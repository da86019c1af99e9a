// Small procedural helpers: files, bounded strings, UTC time conversion,
// 64-bit counters, console keys, sleeping, directories and the PC clock.
// The helpers keep no state of their own.
#pragma once

#include <cstdint>
#include <cstdio>

#include "support/helper/qn_call.h"

extern "C" {

// These functions have C linkage and QN_CALL. Definitions and function pointers must use the same
// convention, because a mismatch corrupts the stack on 32-bit Windows.
int QN_CALL QnkitRev(int* revision);

int QN_CALL QnFileExist(const char* path);
int QN_CALL QnFileReadable(const char* path);
// On Windows a FILE* is valid only within the C runtime that opened it, so the caller and a DLL
// holding this function must share one.
int QN_CALL QnFileLength(FILE* stream);
int32_t QN_CALL QnFileModTime(FILE* stream);

int QN_CALL QnStringCopy(char* destination, const char* source, int size);
int QN_CALL QnStringCmp(const char* a, const char* b, int count);
int QN_CALL QnGetLine(char* buffer, int size);

int QN_CALL QnSecTimeSplit(double timeValue, int* year, int* month, int* day, int* hour, int* minute, int* second,
                           int* microsecond);
int QN_CALL QnCalcTimeZoneCorr(int32_t t);
int QN_CALL QnSecTimeCombine(double* timeValue, int year, int month, int day, int hour, int minute, int second,
                             int microsecond);

int QN_CALL QnLargeIntDiff(int64_t a, int64_t b, int64_t* difference, double* differenceDouble);
int64_t QN_CALL QnLargeIntAdd(int64_t a, int b);
// C linkage allows no overloads, hence a separate name from the variant without a type.
int QN_CALL QnLargeIntDiffType(int64_t a, int64_t b, int type, int64_t* difference, double* differenceDouble);
// Here type comes last, after add. Both are int, so swapped arguments compile without complaint.
int64_t QN_CALL QnLargeIntAddType(int64_t a, int add, int type);

int QN_CALL QnKeyboardMode(int mode);
int QN_CALL QnGetKeyCheck();
int QN_CALL QnGetKeyWait();
void QN_CALL QnFlushPrint();

int QN_CALL QnSleep(int milliseconds);
int QN_CALL QnWait(int milliseconds);
int QN_CALL QnMkDir(const char* path);

// Takes the time value itself, while QnGetPcTime takes a pointer to it.
int QN_CALL QnSetPcTime(double timeValue, int year, int month, int day, int hour, int minute, int second,
                        int microsecond, int useFields);
int QN_CALL QnGetPcTime(double* timeValue, int* year, int* month, int* day, int* hour, int* minute, int* second,
                        int* microsecond);

}  // extern "C"
