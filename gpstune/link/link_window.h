// Everything the sensor link asks of the editor's window: message boxes, the
// Please Wait window, the main frame, timer 1, the message pump, file
// dialogs, program starts, the monitor's lines and the Communications
// settings of the profile. The program implements it on wxWidgets; tests
// implement it with a scripted fake.
//
// All calls come from the user-interface thread, except PostLine and
// PostPortLost, which the receive thread calls and which must only queue.
#pragma once

#include <string>
#include <vector>

enum class LinkIcon { Information, Warning };
enum class LinkButtons { Ok, RetryCancel };
enum class LinkAnswer { Ok, Retry, Cancel };

// Please Wait's two text lines.
constexpr int PLEASE_WAIT_TEXT = 1012;
constexpr int PLEASE_WAIT_ATTEMPT = 1013;

// Values of the profile's "Communications" section that the link reads.
struct LinkCommSettings {
    int DisplayNumberAttempts;  // non-zero shows "Attempt no. %d of %d"
    int ManualBaudSelect;       // 1 connects at ManualBaudRate, else scans
    int ManualBaudRate;         // baud code 1..10
    int AutoBaudRate;           // read instead of ManualBaudSelect while switching to NMEA
};

class LinkWindow {
public:
    virtual ~LinkWindow() = default;

    virtual LinkAnswer MessageBox(const std::string& text, const std::string& caption, LinkIcon icon,
                                  LinkButtons buttons) = 0;
    // Creates the Please Wait window when it has none; its Cancel ends in SensorLink::OnCancelRequest.
    virtual void ShowPleaseWait() = 0;
    virtual void HidePleaseWait() = 0;
    virtual void SetPleaseWaitText(int control, const std::string& text) = 0;
    // Disables the main frame, or enables it and makes it the active window.
    virtual void EnableFrame(bool enable) = 0;
    // Timer 1: SensorLink::OnTimer when it fires. False when it cannot start.
    virtual bool StartTimer(int milliseconds) = 0;
    virtual void KillTimer() = 0;
    // Handles every message waiting (posted lines, the timer, Cancel), then
    // returns; when none waits it may first wait a few milliseconds for one,
    // so that the link's wait loops do not spin.
    virtual void PumpMessages() = 0;
    // From the receive thread: queue a line (text with its line feed) for
    // SensorLink::OnLineReceived, or the news that the port was lost for
    // SensorLink::OnPortLost.
    virtual void PostLine(std::string line) = 0;
    virtual void PostPortLost() = 0;
    // Repaints the summary view.
    virtual void InvalidateView() = 0;
    // An open-file dialog; false when cancelled.
    virtual bool ChooseFile(const std::string& filter, const std::string& folder, std::string* path) = 0;
    // Starts a program from an argument vector without waiting; false when it cannot start.
    virtual bool StartProgram(const std::vector<std::string>& argv) = 0;
    // The monitor window: whether it exists, and setting one of its 16 lines.
    virtual bool MonitorOpen() = 0;
    virtual void ShowMonitorLine(int control, const std::string& text) = 0;
    virtual LinkCommSettings ReadCommSettings() = 0;
};
