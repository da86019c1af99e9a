/*
 * Runs each exchange with the sensor as a write followed by pumping window messages until a
 * handler sets a flag. The port's receive thread only queues lines; the pump hands them to
 * OnLineReceived, and ReceiveLine compares them with LastSent to set Acknowledged. LastSent and
 * the cleared flags must therefore be in place before the text is written. Connecting repeats this
 * probe over one rate or many, while sends and queries share AttemptRounds on the port that
 * connecting left open.
 */
#include "gpstune/link/sensor_link.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <thread>

#include "gpstune/core/sensor_tables.h"
#include "gpstune/core/sentence_build.h"
#include "platform/clock.h"

namespace {

constexpr int kProbeAttempts = 5;
constexpr int kSendAttempts = 50;
constexpr int kSendTimerMs = 3000;
constexpr int kPauseMs = 500;
constexpr int kHighestRate = 115200;
constexpr int kLowestRate = 300;

// The format must hold exactly one %d; text beyond 255 characters is cut.
std::string Formatted(const char* format, int value) {
    char text[256];
    snprintf(text, sizeof text, format, value);
    return text;
}

}  // namespace

SensorLink::SensorLink(LinkWindow& window, SensorConfig& config) : Window(window), Config(config) {}

// Joins the receive thread, which posts to Window, so the window must outlive this object.
SensorLink::~SensorLink() { StopCommThread(); }

// A small TimeScale can round to 0 (3000 * 0.0001 gives 0), which is why the timer calls raise the
// result to at least 1.
int SensorLink::Scaled(int milliseconds) const {
    return static_cast<int>(std::lround(milliseconds * TimeScale));
}

// The condition is tested before the first pump, so a flag already set returns at once without
// handling messages.
void SensorLink::PumpUntil(const std::function<bool()>& done) {
    while (!done()) Window.PumpMessages();
}

// Spins on the monotonic clock without handling messages; lines that arrive
// meanwhile are handled by the next pump.
void SensorLink::BusyWait(int milliseconds) {
    const int64_t end = PlatformMonotonicMs() + Scaled(milliseconds);
    while (PlatformMonotonicMs() < end) std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

void SensorLink::WriteText(const std::string& text) {
    if (CurrentPort) CurrentPort->Write(text.data(), text.size());
}

// Lines posted before the join stay queued, so OnLineReceived can still be called after the port
// is gone.
void SensorLink::StopCommThread() {
    if (!CurrentPort) return;
    CurrentPort->StopThread();
    CurrentPort.reset();
}

bool SensorLink::OpenPort(int rate) {
    // The old port must be closed first, because a port is opened exclusively and each scan step
    // reopens the same one at another rate.
    StopCommThread();
    auto port = std::make_unique<CSerialPort>("COM" + std::to_string(Config.ComPort), rate);
    if (!port->IsOpen() || !port->StartThread(Window)) {
        Window.MessageBox("Error starting comm thread", "Error", LinkIcon::Warning, LinkButtons::Ok);
        return false;
    }
    PortLost = 0;
    // The port is handed over only once its thread runs; after a failure CurrentPort stays null
    // and IsConnected is false.
    CurrentPort = std::move(port);
    return true;
}

// The rate must not be 0, since the timer length divides by it. The port must already be open at
// that rate.
bool SensorLink::ProbeRate(int rate, bool scanning, int displayAttempts) {
    for (int attempt = 1; attempt <= kProbeAttempts && !Cancelled; ++attempt) {
        if (displayAttempts != 0) {
            char text[64];
            snprintf(text, sizeof text, "Attempt no. %d of %d", attempt, kProbeAttempts);
            Window.SetPleaseWaitText(PLEASE_WAIT_ATTEMPT, text);
        }
        Acknowledged = 0;
        TimerFired = 0;
        // The division is in integers: 9600 gives 200 ms and 300 gives 6400 ms, while rates above
        // 19200 give 0, raised to 1. There the pause below is what gives the echo time to arrive.
        // A timer that cannot start uses up the attempt without a write.
        if (!Window.StartTimer(std::max(1, Scaled(19200 / rate * 100)))) continue;
        LastSent = PROBE_SENTENCE;
        WriteText(LastSent);
        BusyWait(kPauseMs);
        if (scanning && SwitchingToNmea) {
            // The switch's scan awaits no echo and counts none: an attempt is
            // the probe and the pause. One pump keeps the window drawn and
            // Please Wait's Cancel working from attempt to attempt.
            Window.PumpMessages();
            // Drops an echo the pump may have handled, so the switch's scan goes on to its next
            // attempt.
            Acknowledged = 0;
        } else {
            // A cancel does not end this wait; the loop test sees it after the timer has fired.
            PumpUntil([this] { return Acknowledged || TimerFired; });
        }
        Window.KillTimer();
        if (Acknowledged) {
            // An echo shows that the sensor is reading NMEA text, whatever mode was noted before.
            InBinaryMode = 0;
            Config.BaudRateToCode(rate);
            return true;
        }
        // The switch's scan makes a single attempt at 9600 and leaves the port open at that rate
        // for FinishConnectRound.
        if (scanning && SwitchingToNmea && rate == 9600) return false;
    }
    return false;
}

void SensorLink::ConnectAutoBaud() {
    Window.EnableFrame(false);
    // Each pass is one round. Flags are cleared and settings read again every time, so a Retry
    // starts afresh with the current settings.
    for (bool done = false; !done;) {
        Acknowledged = 0;
        Cancelled = 0;
        Window.ShowPleaseWait();
        const LinkCommSettings settings = Window.ReadCommSettings();
        const bool manual = (SwitchingToNmea ? settings.AutoBaudRate : settings.ManualBaudSelect) == 1;
        int rate = 0;
        if (manual) {
            const int code = settings.ManualBaudRate;
            // A code outside the table gives 0, which skips the probes and leaves the outcome to
            // FinishConnectRound.
            rate = code >= 1 && code <= BAUD_CODE_COUNT ? BaudRates[code - 1] : 0;
            if (rate != 0) {
                Window.SetPleaseWaitText(PLEASE_WAIT_TEXT, Formatted("Trying Baud Rate %d", rate));
                if (!OpenPort(rate)) break;  // no Retry box
                ProbeRate(rate, false, settings.DisplayNumberAttempts);
            }
        } else {
            for (rate = kHighestRate; rate >= kLowestRate && !Cancelled; rate /= 2) {
                // Halving alone would give 28800. Replacing it makes the scan 115200, 57600,
                // 38400, 19200, 9600 and so on by halves to 300; the next value, 150, ends it.
                if (rate == 28800) rate = 38400;
                Window.SetPleaseWaitText(PLEASE_WAIT_TEXT, SwitchingToNmea ? "Attempting to change to NMEA mode."
                                                                           : Formatted("Trying Baud Rate %d", rate));
                // This leaves only the scan, so the round still ends in FinishConnectRound, unlike
                // the manual branch, which leaves the rounds altogether.
                if (!OpenPort(rate)) break;
                if (ProbeRate(rate, true, settings.DisplayNumberAttempts)) break;
                if (SwitchingToNmea && rate == 9600) break;
            }
        }
        done = FinishConnectRound(manual, rate);
    }
    Window.HidePleaseWait();
    Window.EnableFrame(true);
}

// An acknowledgement is tested first, so it wins over a cancel in the same round. Success leaves
// the port open; the other outcomes that end the rounds close it.
bool SensorLink::FinishConnectRound(bool manual, int rate) {
    Window.HidePleaseWait();
    if (Acknowledged) {
        InBinaryMode = 0;
        Window.MessageBox(Formatted("Connection Success. Baud rate detected at %d bps.", rate),
                          "Auto Baud Rate Detection", LinkIcon::Information, LinkButtons::Ok);
        return true;
    }
    if (Cancelled || SwitchingToNmea) {
        if (SwitchingToNmea) {
            // Written at the rate of the last port opened, 9600 when the scan ran its course, and
            // before the close below, which lets written bytes go out.
            if (CurrentPort) CurrentPort->Write(TO_NMEA_PACKET, TO_NMEA_PACKET_SIZE);
            Window.MessageBox("Attempt finished.", "Information", LinkIcon::Information, LinkButtons::Ok);
        }
        StopCommThread();
        return true;
    }
    // The update text invites Cancel because UpdateSoftware then goes on without a connection.
    const char* text = !manual ? "Connection Fail. Please make sure comm port selection is correct."
                       : ConnectingForUpdate
                           ? "Connection Fail. Unit may already be in Veldor Mode.\nPress Cancel to continue with upload."
                           : "Connection Fail.  Please make sure comm\n port and baud rate selections are correct.";
    const char* caption = manual ? "Manual Baud Rate Detection" : "Auto Baud Rate Detection";
    if (Window.MessageBox(text, caption, LinkIcon::Warning, LinkButtons::RetryCancel) == LinkAnswer::Retry) {
        return false;
    }
    StopCommThread();
    return true;
}

void SensorLink::DisconnectPort() {
    StopCommThread();
    ClearMonitor();
}

void SensorLink::OnPortLost() {
    // A running thread means the news came from an earlier port. The thread clears its running
    // state before posting, so a loss of the current port passes this test.
    if (!CurrentPort || CurrentPort->ThreadRunning()) return;
    PortLost = 1;
    DisconnectPort();
}

// Callers set LastSent and clear Acknowledged first. Cancelled is not cleared here, so one left
// set returns 0 without a write. At TimeScale 1 an unanswered round lasts about 50 * 3 s = 150 s.
int SensorLink::AttemptRounds(const std::string& text, bool query) {
    for (;;) {
        Window.ShowPleaseWait();
        if (query) Window.SetPleaseWaitText(PLEASE_WAIT_TEXT, "Getting from GPS: " + text);
        for (int attempt = 0; attempt < kSendAttempts && !Cancelled && !PortLost; ++attempt) {
            TimerFired = 0;
            if (!Window.StartTimer(std::max(1, Scaled(kSendTimerMs)))) continue;
            WriteText(text);
            BusyWait(kPauseMs);
            // These two commands count as acknowledged once written, so they go out a single time
            // and no echo is awaited.
            if (!query && (text == NONVOLATILE_RESET_SENTENCE || text == TEST_MODE_SENTENCE)) Acknowledged = 1;
            PumpUntil([this] { return Acknowledged || TimerFired || Cancelled || PortLost; });
            Window.KillTimer();
            if (Acknowledged || Cancelled) break;
        }
        if (Acknowledged) return 1;
        if (Cancelled) return 0;
        const LinkAnswer answer =
            query ? Window.MessageBox("Downloading fail. Please check connection.", "Download", LinkIcon::Warning,
                                      LinkButtons::RetryCancel)
                  : Window.MessageBox("Uploading fail. Please check connection.", "Upload", LinkIcon::Warning,
                                      LinkButtons::RetryCancel);
        if (answer != LinkAnswer::Retry) return 0;
    }
}

// The echo must equal the whole text, line ending included, because LastSent keeps all of it.
int SensorLink::SendSentence(const std::string& text) {
    if (text.size() < 6) return 0;
    Window.SetPleaseWaitText(PLEASE_WAIT_TEXT, "Sending to GPS: " + text);
    Acknowledged = 0;
    LastSent = text;
    return AttemptRounds(text, false);
}

// ReceiveLine accepts a reply by its prefix only while QueryMode is set, so the caller must set it
// first. "$PVDRCX" with length 6 leaves "$PVDRC" to match.
int SensorLink::QuerySentence(const std::string& query, int prefixLength) {
    Acknowledged = 0;
    LastSent = query.substr(0, static_cast<size_t>(prefixLength));
    return AttemptRounds(query, true);
}

void SensorLink::OnLineReceived(const std::string& line) {
    // While detection runs, lines bypass ReceiveLine, so nothing is acknowledged in that time.
    if (Detection.Detecting) {
        if (DetectSentence(Detection, line.c_str()) >= 0) ShowOnMonitor(SkipToDollar(line.c_str()));
    } else {
        ReceiveLine(line);
    }
}

void SensorLink::ReceiveLine(const std::string& line) {
    // Characters before the '$', such as the tail of a broken line, are dropped so that they
    // cannot spoil the comparison.
    const size_t dollar = line.find('$');
    const std::string text = dollar == std::string::npos ? line : line.substr(dollar);
    const bool acknowledgement =
        text == LastSent || (QueryMode && strncmp(text.c_str(), LastSent.c_str(), 6) == 0);
    if (acknowledgement) {
        Acknowledged = 1;
        // A reply goes into Config and not to the monitor, while the echo of a send is also shown
        // there.
        if (QueryMode) {
            ParseReply(text.c_str(), Config);
            return;
        }
    }
    ShowOnMonitor(text);
}

void SensorLink::ShowOnMonitor(const std::string& line) {
    if (!Window.MonitorOpen()) return;
    // A control of 0 means the monitor has no line for this sentence.
    const int control = MonitorControlForLine(line.c_str());
    if (control != 0) Window.ShowMonitorLine(control, line);
}

void SensorLink::ClearMonitor() {
    if (!Window.MonitorOpen()) return;
    for (int control : MonitorControls) Window.ShowMonitorLine(control, MONITOR_CLEAR_TEXT);
}

void SensorLink::SwitchToNmeaMode() {
    Window.MessageBox(
        "If you cannot reconnect to the unit after attempting to change to NMEA\nmode, turn the unit off and then back "
        "on and try to connect again.",
        "Information", LinkIcon::Information, LinkButtons::Ok);
    // Set only around the connect, where it changes the scan and its outcome. The mode and baud
    // code below are then set whatever that outcome was.
    SwitchingToNmea = 1;
    ConnectAutoBaud();
    SwitchingToNmea = 0;
    InBinaryMode = 0;
    Config.BaudCode = DEFAULT_BAUD_CODE;
}

// The format must hold one %s. The caller must be connected, and disconnects afterwards.
void SensorLink::SendToBinary(const char* format) {
    Window.EnableFrame(false);
    Cancelled = 0;
    Window.ShowPleaseWait();
    char text[128];
    snprintf(text, sizeof text, format, TO_BINARY_SENTENCE);
    Window.SetPleaseWaitText(PLEASE_WAIT_TEXT, text);
    LastSent = TO_BINARY_SENTENCE;
    WriteText(LastSent);
    Window.HidePleaseWait();
    Window.EnableFrame(true);
}

void SensorLink::SwitchToBinaryMode() {
    if (InBinaryMode) return;
    // The connect may fail or be cancelled, hence the second test before anything is sent.
    if (!IsConnected()) ConnectAutoBaud();
    if (!IsConnected()) return;
    SendToBinary("Sending: %s");
    InBinaryMode = 1;
    DisconnectPort();
}

void SensorLink::UpdateSoftware() {
    Window.MessageBox(
        "You will now be asked for the location of the new region\nfile, and then for the location of the updater "
        "program\n(updater.exe).",
        "Information", LinkIcon::Information, LinkButtons::Ok);
    if (!InBinaryMode) {
        if (!IsConnected()) {
            // Affects only the wording of the failure box after a manual connect.
            ConnectingForUpdate = 1;
            ConnectAutoBaud();
            ConnectingForUpdate = 0;
        }
        if (IsConnected()) {
            SendToBinary("Sending: %s ");
            DisconnectPort();
        } else {
            InBinaryMode = 1;  // the unit is taken to be in the maker's mode already
        }
    }
    std::string region;
    std::string updater;
    // Cancelling the first dialog skips the second. Either cancel switches back to NMEA, since the
    // sensor may have left that mode by now.
    if (!Window.ChooseFile("Region Files (*.rgn)|*.rgn|All Files (*.*)|*.*||", "c:\\veldor", &region) ||
        !Window.ChooseFile("Update Utility (*.exe)|*.exe|All Files (*.*)|*.*||", "c:\\veldor", &updater)) {
        SwitchToNmeaMode();
        return;
    }
    // Separate arguments keep a path with spaces in one piece.
    Window.StartProgram({updater, region});
}
