// Serial ports: the stand-in for the COM-port calls.
//
// A port name "COMn" (n from 1) resolves to a device path through the
// environment variable KVRXTN_COMn, else the string value "COMn" under the
// registry store's key HARDWARE\DEVICEMAP\SERIALCOMM (where the simulated GPS
// sensor publishes its pseudo-terminal), else /dev/ttyS(n-1).
//
// An open port is exclusive (an flock on the device, which also holds against
// root), raw 8N1 without flow control at one of the ten rates 300..115200, and
// translates nothing. Reads never block; writes give up after a time bound;
// Wait() polls the port together with an event descriptor, so that Wake() from
// another thread ends a pending wait. DTR and RTS are raised best effort: a
// pseudo-terminal refuses the modem lines, which is not an error.
//
// Functions return 0 or a Windows error number (platform/win_error.h):
// 2 no such device, 5 the port is in use or not accessible, 6 the port is not
// open, 87 a rate outside the ten or a device that is not a terminal,
// 121 a write that did not finish in time, 123 a name not of the form "COMn",
// 1167 the line was hung up.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

// The device path that the port name stands for; 0 or 123.
int PlatformSerialDevicePath(const char* portName, std::string* path);

// 1 when rate is one of 300, 600, 1200, 2400, 4800, 9600, 19200, 38400, 57600, 115200.
int PlatformSerialRateValid(int rate);

// Bits per second that the terminal on fd is set to (its output speed), or 0
// when fd is no terminal or its speed is none of the ten rates.
int PlatformSerialTerminalRate(int fd);

// Puts the terminal on fd into raw 8N1 mode without flow control at rate; 0 or an error.
int PlatformSerialMakeRaw(int fd, int rate);

class PlatformSerialPort {
public:
    enum class WaitResult { Readable, Woken, TimedOut, HungUp, Failed };

    PlatformSerialPort() = default;
    ~PlatformSerialPort();
    PlatformSerialPort(const PlatformSerialPort&) = delete;
    PlatformSerialPort& operator=(const PlatformSerialPort&) = delete;

    // Opens and configures the port. The first failing step's error is kept and
    // the port is then closed again.
    int Open(const char* portName, int rate);
    bool IsOpen() const { return fd_ >= 0; }
    void Close();

    int SetBaudRate(int rate);
    // Reads what is there, at most count bytes; *got is 0 when nothing is.
    int Read(uint8_t* buffer, size_t count, size_t* got);
    // Writes all count bytes or gives up after timeoutMs; *written says how many went.
    int Write(const void* data, size_t count, int timeoutMs, size_t* written);
    // Waits for received bytes, a Wake() or timeoutMs (negative: no bound).
    // A wake stays pending until ClearWake().
    WaitResult Wait(int timeoutMs);
    // Safe from any thread while the port is open.
    void Wake();
    void ClearWake();
    // Drops what is queued in both directions.
    int Flush();
    // Sets DTR and RTS; 0 also where the device has no modem lines.
    int SetModemLines(bool dtr, bool rts);

private:
    int fd_ = -1;
    int wakeFd_ = -1;
};
