// Device access: the board's device path from the registry, the device open,
// every I/O control of the board driver, the command transport and the packet reader.
//
// A device handle is passed by value; -1 (QN_INVALID_HANDLE) is the invalid handle.
// QnKvrXtnLastOsError holds the outcome of the last device call: 0, 1058 for a call
// on the invalid handle, else the platform's Windows error number (platform/win_error.h).
#pragma once

#include <cstdint>

#include "acq/qndat_records.h"

// I/O control codes of the board driver (device type 0xA2D3).
constexpr uint32_t QN_IOCTL_CMD_SEND = 0xA2D36019;
constexpr uint32_t QN_IOCTL_CMD_READ = 0xA2D3A016;
constexpr uint32_t QN_IOCTL_VENDOR_REQUEST = 0xA2D3E011;
constexpr uint32_t QN_IOCTL_CONTROL_REQUEST = 0xA2D3E035;
constexpr uint32_t QN_IOCTL_VALUE_AB = 0xA2D3A01C;
constexpr uint32_t QN_IOCTL_VALUE_C = 0xA2D3A020;
constexpr uint32_t QN_IOCTL_PORT_RESET = 0xA2D3A024;
constexpr uint32_t QN_IOCTL_PORT_CYCLE = 0xA2D3A028;

constexpr int QN_OS_ERROR_INVALID_HANDLE = 1058;
constexpr uint8_t QN_VENDOR_FIRMWARE_LOAD = 0xA0;
constexpr uint16_t QN_CPU_CONTROL_ADDRESS = 0xE600;

// The six lines to print when the device cannot be found, then a null entry.
extern const char* const QnKvrXtnDriverHelp[7];

// 1 and the digit for "QnKvrXtn" plus one digit; else 0 and -1 (a null name leaves index alone).
int QnKvrXtnDriverNameIndex(const char* driverName, int* index);
// Looks the driver name up in the registry and opens its device: the handle, or -1
// (detail in QnKvrXtnLastMsg and QnKvrXtnLastOsError).
int QnKvrXtnDeviceCreate(const char* driverName);
// As QnKvrXtnDeviceCreate with error 1 (no name) or 22 (cannot be opened).
int QnKvrXtnDeviceOpen(const char* driverName, int* error);

// One synchronous I/O control: 1 on success, 0 on failure.
int QnKvrXtnIoctl(int handle, uint32_t code, const void* in, uint32_t inSize, void* out, uint32_t outSize,
                  uint32_t* bytesReturned);

// Command transport. A count or size of 0 gives 0 with error 0; a null buffer error 16,
// a negative count error 16; the invalid handle error 22.
int QnKvrXtnCmdSend(int handle, const uint8_t* bytes, int count, int* error);
// Bytes read, never more than size (a driver reporting more gives error 38).
int QnKvrXtnCmdRead(int handle, uint8_t* buffer, int size, int* error);
// Sends data with a vendor request; bytes taken, or 0 with error 23.
int QnKvrXtnVendorRequest(int handle, uint8_t request, uint16_t value, uint16_t index, uint8_t* data, int length,
                          int* error);
int QnKvrXtnControlRequest(int handle, uint8_t request0, uint8_t request1, uint8_t request2, uint16_t value,
                           uint16_t index, uint8_t* data, int length, int* error);

int QnKvrXtnPortReset(int handle);
int QnKvrXtnPortCycle(int handle);
// Writes the value byte (1 hold, 0 run) to the controller's CPU control address.
int QnKvrXtnCpuHold(int handle, uint8_t value);
int QnKvrXtnIoctlValueA(int handle, uint32_t value);
int QnKvrXtnIoctlValueB(int handle, uint32_t value);
int QnKvrXtnIoctlValueC(int handle, uint32_t value);

// Reads up to wanted whole packets; fewer only when the board has no more.
// Returns the packets read, or 0 on failure (error 16, 22, 35 or 38; *packetsRead = packets before the failure).
int QnKvrXtnGetDataAsPackets(int handle, QnDatUsbPacket* packets, unsigned wanted, unsigned* packetsRead,
                             int* error);

// Thin wrappers: the handle close (1 / 0), one synchronous read (1 / 0), and a
// sleep that sleeps only for a positive number of milliseconds.
int QnKvrXtnCloseHandle(int handle);
int QnKvrXtnReadFile(int handle, void* buffer, uint32_t size, uint32_t* bytesRead);
void QnKvrXtnSleep(int milliseconds);
