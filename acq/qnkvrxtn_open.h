// Firmware download, open with recovery, start, stop and close.
//
// Bring-up of an open device: (a) download the firmware, (b) let the controller
// run it, (c) check the power, (d) set up the GPS model, (e) set the A/D chips to
// the sample rate. Open tries this plainly, then after a USB port reset, a port
// power cycle and a board reset; its error code tells which attempt worked.
#pragma once

constexpr int QN_ATOD_MODEL_KVR4TN = 20;
constexpr int QN_FIRMWARE_RECORD_MAX = 255;  // characters of one HEX record
constexpr int QN_OPEN_RETRIES = 11;          // downloads after a power cycle, reopens after a board reset
constexpr int QN_OPEN_RETRY_MS = 500;

// The device handle, or -1. Error 0, 9, 10 or 11 with a handle (plain success,
// after a port reset, a power cycle, a board reset); else the failure's code.
int QnKvrXtnOpen(const char* driverName, int atodModel, int gpsModel, int userConfig, double requestedRate,
                 double* actualRate, int* error);
// 1 for the open result codes that come with a handle (0, 9, 10, 11).
int QnKvrXtnOpenOk(int code);
// The recovery ladder with steps (a) to (c) only and the given record list.
int QnKvrXtnOpenRecover(const char* driverName, const char* const* records, int* error);
// 1 when the board can be brought up to a power check; the device is closed again.
int QnKvrXtnProbe(const char* driverName);

// Loads the records into the controller, which stays held. 1 / 0 (detail in QnKvrXtnLastMsg).
int QnKvrXtnDownload(int handle, const char* const* records);
// The hexadecimal number of count characters of text from first; 1, or 0 with value 0.
int QnKvrXtnHexField(const char* text, int first, int count, int* value);

int QnKvrXtnStart(int handle, int* error);
int QnKvrXtnStop(int handle, int* error);
// Leaves the board set up for GPS model 4 with its controller held, and closes the handle.
int QnKvrXtnClose(int handle);
// Sends the board reset and closes the handle; returns -1 for the caller to keep.
int QnKvrXtnBoardReset(int handle);
int QnKvrXtnAtodModelId();
