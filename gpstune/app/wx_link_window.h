// The sensor link's window on wxWidgets: message boxes through the program
// layer, the Please Wait and monitor windows, the frame's enabling, timer 1,
// and the pump that lets the window system run (drawing, Cancel) and delivers
// the receive thread's lines before a due timer (timer 1 has the lowest
// priority, as the platform's timer message).
#pragma once

#include <wx/event.h>
#include <wx/frame.h>
#include <wx/timer.h>

#include <condition_variable>
#include <deque>
#include <mutex>
#include <string>

#include "gpstune/app/modeless_dialogs.h"
#include "gpstune/link/link_window.h"

class SensorLink;

class WxLinkWindow : public wxEvtHandler, public LinkWindow {
public:
    // frame is the main window; view the summary's window.
    WxLinkWindow(wxFrame* frame, wxWindow* view);
    ~WxLinkWindow() override;
    void Attach(SensorLink* link) { link_ = link; }

    LinkAnswer MessageBox(const std::string& text, const std::string& caption, LinkIcon icon,
                          LinkButtons buttons) override;
    void ShowPleaseWait() override;
    void HidePleaseWait() override;
    void SetPleaseWaitText(int control, const std::string& text) override;
    void EnableFrame(bool enable) override;
    bool StartTimer(int milliseconds) override;
    void KillTimer() override;
    void PumpMessages() override;
    void PostLine(std::string line) override;
    void PostPortLost() override;
    void InvalidateView() override;
    bool ChooseFile(const std::string& filter, const std::string& folder, std::string* path) override;
    bool StartProgram(const std::vector<std::string>& argv) override;
    bool MonitorOpen() override { return monitor_ != nullptr; }
    void ShowMonitorLine(int control, const std::string& text) override;
    LinkCommSettings ReadCommSettings() override;

    // The monitor window: created over the view when there is none.
    void OpenMonitor();
    void CloseMonitor();
    MonitorDlg* Monitor() const { return monitor_; }
    PleaseWaitDlg* PleaseWait() const { return pleaseWait_; }

private:
    // Hands every queued line and loss to the link, then a due timer; true when anything was handed.
    bool Deliver();
    void OnTimer(wxTimerEvent& event);
    void OnFrameActivate(wxActivateEvent& event);

    wxFrame* frame_;
    wxWindow* view_;
    SensorLink* link_ = nullptr;
    PleaseWaitDlg* pleaseWait_ = nullptr;
    MonitorDlg* monitor_ = nullptr;
    wxTimer timer_;
    bool timerDue_ = false;

    struct Posted {
        bool portLost;
        std::string line;
    };
    std::mutex mutex_;
    std::condition_variable posted_;
    std::deque<Posted> queue_;
};
