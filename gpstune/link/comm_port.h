// The editor's COM port and its receive thread. The thread waits on the port,
// reads at most 1024 bytes at a time, cuts them into lines and posts each line
// by value to the user-interface thread (so a burst of more than 64 lines
// tears nothing). On a hang-up or a failing port it stops and posts the loss
// once instead of waiting again; ThreadRunning is false by then.
#pragma once

#include <atomic>
#include <cstdint>
#include <string>
#include <thread>

#include "gpstune/core/line_assembly.h"
#include "platform/serial_port.h"

class LinkWindow;

class CSerialPort {
public:
    // Opens portName ("COMn") at rate: exclusive, raw 8N1, no flow control,
    // DTR and RTS raised. A failure is kept in LastError and the port is not open.
    CSerialPort(const std::string& portName, int rate);
    // Stops and joins the receive thread, then closes the port (bytes written still go out).
    ~CSerialPort();
    CSerialPort(const CSerialPort&) = delete;
    CSerialPort& operator=(const CSerialPort&) = delete;

    bool IsOpen() const { return Port.IsOpen() && LastError == 0; }
    // Writes all bytes within the write bound (1000 ms); the bytes written.
    size_t Write(const void* data, size_t count);
    // Starts the receive thread posting to window; false (LastError 183) when
    // one runs, or when the port is not open. StopRequested and ThreadRunning
    // are set before the thread starts, so a stop can never be missed.
    bool StartThread(LinkWindow& window);
    // Asks the thread to stop and waits until it has; lines it posted stay queued.
    void StopThread();
    bool ThreadRunning() const { return Running.load(); }

    int LastError = 0;

private:
    void CommThreadProc(LinkWindow* window);
    static void PostFinishedLine(void* window, const char* slot, int length);

    PlatformSerialPort Port;
    LineAssembly Lines;
    std::atomic<bool> StopRequested{false};
    std::atomic<bool> Running{false};
    std::thread Thread;
};
