// Board commands: status, LEDs and outputs, the A/D chips (reset, register
// write and bit-sliced read-back, busy flag, calibration), the sixteen sample
// rates, GPS set-up, transfers to the GPS port and from board memory and
// EEPROM, and the PC-time sentence.
//
// Each command is one block sent with QnKvrXtnCmdSend; a command that answers
// is followed by QnKvrXtnCmdRead of its reply (acq/qnkvrxtn_cmd_bytes.h holds
// the command bytes and their encodings).
#pragma once

#include <cstdint>

// The board's eight status bytes, each widened to an int, in reply order.
struct QnKvrXtnStatus {
    int Byte0;
    int Power;  // bit 0: power adequate for open and start; bit 1: power good ("PwrH")
    int Byte2;
    int Byte3;
    int TempHigh;  // temperature word in 1/256 degree Celsius, 0xFFFF unknown
    int TempLow;
    int DigitalIn;  // inputs D0 to D3 in bits 0 to 3
    int Flags;      // bits 2, 3 and 4 are passed on
};
static_assert(sizeof(QnKvrXtnStatus) == 32);

constexpr int QN_TEMP_UNKNOWN = 0xFFFF;
constexpr double QN_TEMP_UNKNOWN_DEGREES = 999.0;

// Last output byte sent with command 0x08: bits 0-3 user outputs, 0x10 LED 1, 0x20 LED 2.
extern uint8_t OutputByte;

// One row of the sample-rate table.
struct QnKvrXtnSpsRow {
    int Code;  // the A/D chips' data-rate code
    int Reserved;
    double Rate;  // samples per second
};

constexpr int QN_SPS_ROWS = 16;
extern const QnKvrXtnSpsRow QnKvrXtnSpsTable[QN_SPS_ROWS];

// Status.
int QnKvrXtnStatusRead(int handle, QnKvrXtnStatus* status);
int QnKvrXtnPowerOk(int handle);
int QnKvrXtnStatusByte0(int handle, int* byte0);
int QnKvrXtnDigitalIn(int handle, int* digitalIn);
int QnKvrXtnStatusFlags(int handle, int* bit2, int* bit4, int* bit3);
int QnKvrXtnStatusBit2(int handle);
int QnKvrXtnStatusBit4(int handle);
int QnKvrXtnStatusBit3(int handle);
void QnKvrXtnFlagsSplit(int value, int* bit2, int* bit4, int* bit3);
int QnKvrXtnStatusBit(int value, int bit);
void QnKvrXtnMakeWord(int high, int low, int* word);
void QnKvrXtnTempConvert(int word, double* celsius, double* fahrenheit);

// LEDs and user outputs; the bytes sent (2), or 0.
int QnKvrXtnSetLeds(int handle, int led1On, int led2On);
int QnKvrXtnSetDigitalOut(int handle, int value);

// A/D chips. Registers first..first+count-1 must lie within 0..15.
int QnKvrXtnAtodReset(int handle, int* error);
int QnKvrXtnAtodWriteRegs(int handle, int first, int count, const uint8_t* values, int* error);
// Stores 4 bytes per register (chips 0 to 3) in register order.
int QnKvrXtnAtodReadRegs(int handle, int first, int count, uint8_t* values, int* error);
int QnKvrXtnAtodBusy(int handle, int* busy, int* error);
int QnKvrXtnAtodCalibrate(int handle, int code, int* error);

// Sample rates.
int QnKvrXtnSpsLookup(double requested, double* actual, int* index, int* code, int* error);
int QnKvrXtnSpsIndexLookup(int index, double* rate, int* code, int* error);
int QnKvrXtnSpsNearestRate(double requested, double* actual, int* error);
int QnKvrXtnSpsIndexToRate(int index, double* rate, int* error);
// Resets the A/D chips, sets them to the rate of the row and self-calibrates them.
int QnKvrXtnHelperSpsInit(int handle, int index, int* error);

// GPS model set-up and the user-config byte.
int QnKvrXtnConfigUserGps(int handle, int userConfig, int gpsModel, int* error);
int QnKvrXtnUserConfigMake(int flag1, int flag2, int flag3, int flag4, int flag5, int flag6, int flag7,
                           uint8_t* byte);

// Transfers.
int QnKvrXtnSanityReset(int handle);
int QnKvrXtnGpsWrite(int handle, const uint8_t* data, int length, int* error);
int QnKvrXtnUserWrite(int handle, const uint8_t* data, int length, int* error);
// Reads length bytes of board memory; returns the bytes read (fewer when the board answers short).
int QnKvrXtnDramRead(int handle, uint8_t* buffer, int length, int* error);
int QnKvrXtnEepromRead(int handle, uint8_t* buffer, int length, int* error);
int QnKvrXtnSendPcTime(int handle, int* error);
// 1 with the word stored when both bytes came; else 0 and the word left as it was.
int QnKvrXtnReadWord2C(int handle, int* word);
int QnKvrXtnReportOne(int ignored, int* one);
