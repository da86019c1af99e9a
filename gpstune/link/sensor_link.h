// The editor's conversation with a GPS sensor board: connect with a manual
// rate or a scan of the ten rates, send with echo acknowledgement, query with
// the reply prefix, the mode switches and the update, and the operations on
// whole configurations (upload, download with detection of the transmitted
// sentences, the monitor's lines, the sensor command buttons).
//
// Everything runs on the user-interface thread and waits by pumping the
// window's messages (link_window.h) until a flag set by a handler ends the
// wait; only the receive thread of the port (comm_port.h) runs beside it.
// Every duration is multiplied by TimeScale, which tests make small.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "gpstune/core/reply_parse.h"
#include "gpstune/core/sensor_config.h"
#include "gpstune/link/comm_port.h"
#include "gpstune/link/link_window.h"

// The one-shot commands of the sensor configuration dialog.
enum class SensorCommand { Reset, Autolocate, NonVolatileReset, TestMode };

class SensorLink {
public:
    SensorLink(LinkWindow& window, SensorConfig& config);
    ~SensorLink();
    SensorLink(const SensorLink&) = delete;
    SensorLink& operator=(const SensorLink&) = delete;

    // Connection.
    void ConnectAutoBaud();
    void DisconnectPort();
    bool IsConnected() const { return CurrentPort != nullptr; }
    bool ReceiveThreadRunning() const { return CurrentPort && CurrentPort->ThreadRunning(); }
    void SwitchToNmeaMode();
    void SwitchToBinaryMode();
    void UpdateSoftware();

    // One sentence with its echo, one query with its reply: 1 answered, 0 not.
    int SendSentence(const std::string& text);
    int QuerySentence(const std::string& query, int prefixLength);

    // Whole configurations. OnSendConfiguration returns 1 when all 17
    // sentences were acknowledged: the caller then marks the document uploaded.
    int UploadConfiguration();
    int OnSendConfiguration();
    // 1 when the download ran (also when it failed), 0 without a connection.
    int GetConfiguration();
    void DownloadConfiguration();
    // A button of the sensor configuration dialog: its messages, its send; 1 when acknowledged.
    int OnSensorCommand(SensorCommand command);
    // All 16 monitor lines "---" when the monitor has a window.
    void ClearMonitor();

    // Handlers the window calls from its pump.
    void OnLineReceived(const std::string& line);
    void OnTimer() { TimerFired = 1; }
    void OnCancelRequest() { Cancelled = 1; }
    // The port hung up: the editor is disconnected. A loss posted by a port
    // closed since is ignored.
    void OnPortLost();

    double TimeScale = 1.0;

    // State, as the window and tests read it.
    int Acknowledged = 0;
    int TimerFired = 0;
    int Cancelled = 0;
    int QueryMode = 0;
    int PortLost = 0;  // the port hung up or failed (and was closed); cleared by the next open
    int SwitchingToNmea = 0;
    int InBinaryMode = 0;
    int ConnectingForUpdate = 0;
    std::string LastSent;
    SentenceDetection Detection{};

private:
    // Closes the connection: stops the receive thread and frees the port.
    void StopCommThread();
    // A new port at rate with its receive thread; false after "Error starting comm thread".
    bool OpenPort(int rate);
    // Up to five probes at rate; true when one was acknowledged.
    bool ProbeRate(int rate, bool scanning, int displayAttempts);
    // The outcome of a connect round; true when the rounds end.
    bool FinishConnectRound(bool manual, int rate);
    // Rounds of up to 50 attempts of writing text, with the failure box between rounds.
    int AttemptRounds(const std::string& text, bool query);
    // "$PVDRO,,G" written once without waiting for an echo, then disconnected.
    void SendToBinary(const char* format);
    void ReceiveLine(const std::string& line);
    void ShowOnMonitor(const std::string& line);
    void WriteText(const std::string& text);
    void BusyWait(int milliseconds);
    int Scaled(int milliseconds) const;
    // Pumps the window's messages until done() holds.
    void PumpUntil(const std::function<bool()>& done);

    LinkWindow& Window;
    SensorConfig& Config;
    std::unique_ptr<CSerialPort> CurrentPort;
};
