#include "gpstune/link/comm_port.h"

#include "gpstune/link/link_window.h"
#include "platform/win_error.h"

namespace {

constexpr int kWriteBoundMs = 1000;
constexpr size_t kReadChunk = 1024;

}  // namespace

CSerialPort::CSerialPort(const std::string& portName, int rate) {
    ResetLineAssembly(Lines);
    LastError = Port.Open(portName.c_str(), rate);
}

// No purge before the close: it would drop a last sentence (the switch to
// binary mode) not yet on the line. The next open drops what is left over.
CSerialPort::~CSerialPort() {
    StopThread();
    Port.Close();
}

size_t CSerialPort::Write(const void* data, size_t count) {
    size_t written = 0;
    const int error = Port.Write(data, count, kWriteBoundMs, &written);
    if (error != 0) LastError = error;
    return written;
}

bool CSerialPort::StartThread(LinkWindow& window) {
    if (Thread.joinable()) {
        LastError = PLATFORM_ERROR_ALREADY_EXISTS;
        return false;
    }
    if (!Port.IsOpen()) return false;
    Port.ClearWake();
    StopRequested = false;
    Running = true;
    Thread = std::thread(&CSerialPort::CommThreadProc, this, &window);
    return true;
}

void CSerialPort::StopThread() {
    if (!Thread.joinable()) return;
    StopRequested = true;
    Port.Wake();
    Thread.join();
    Running = false;
    StopRequested = false;
}

void CSerialPort::PostFinishedLine(void* window, const char* slot, int length) {
    static_cast<LinkWindow*>(window)->PostLine(std::string(slot, static_cast<size_t>(length - 1)));
}

void CSerialPort::CommThreadProc(LinkWindow* window) {
    uint8_t buffer[kReadChunk];
    bool lost = false;
    while (!StopRequested && !lost) {
        const PlatformSerialPort::WaitResult result = Port.Wait(-1);
        if (result == PlatformSerialPort::WaitResult::Woken) continue;  // the loop test sees the stop
        if (result != PlatformSerialPort::WaitResult::Readable) {
            lost = true;
            break;
        }
        size_t got = 0;
        if (Port.Read(buffer, sizeof buffer, &got) != 0) {
            lost = true;
            break;
        }
        AssembleLines(Lines, reinterpret_cast<const char*>(buffer), static_cast<int>(got), PostFinishedLine, window);
    }
    const bool report = lost && !StopRequested;
    Running = false;  // before the news: its handler tells this port's loss by the ended thread
    if (report) window->PostPortLost();
}
