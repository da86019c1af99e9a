// A scripted window for the sensor link: records what the link shows, answers
// its message boxes and file dialogs from a script, runs timer 1 on the
// monotonic clock and delivers posted lines before a due timer, as the
// editor's message loop does.
#pragma once

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "gpstune/link/link_window.h"

class SensorLink;

struct ShownBox {
    std::string text;
    std::string caption;
    LinkIcon icon;
    LinkButtons buttons;
};

class FakeLinkWindow : public LinkWindow {
public:
    void Attach(SensorLink* link) { link_ = link; }

    LinkAnswer MessageBox(const std::string& text, const std::string& caption, LinkIcon icon,
                          LinkButtons buttons) override;
    void ShowPleaseWait() override { pleaseWaitShown = true; }
    void HidePleaseWait() override { pleaseWaitShown = false; }
    void SetPleaseWaitText(int control, const std::string& text) override;
    void EnableFrame(bool enable) override { frameEnabled = enable; }
    bool StartTimer(int milliseconds) override;
    void KillTimer() override { timerDueMs_ = -1; }
    void PumpMessages() override;
    void PostLine(std::string line) override;
    void PostPortLost() override;
    void InvalidateView() override { ++repaints; }
    bool ChooseFile(const std::string& filter, const std::string& folder, std::string* path) override;
    bool StartProgram(const std::vector<std::string>& argv) override;
    bool MonitorOpen() override { return monitorOpen; }
    void ShowMonitorLine(int control, const std::string& text) override { monitor[control] = text; }
    LinkCommSettings ReadCommSettings() override { return settings; }

    // Presses Please Wait's Cancel (handled at the next pump).
    void PressCancel();
    // Lines posted and not yet handled.
    std::vector<std::string> QueuedLines();

    // Script.
    LinkCommSettings settings{0, 0, 3, 5};
    std::deque<LinkAnswer> answers;  // for Retry/Cancel boxes; Cancel when empty
    std::function<void(const ShownBox&)> onBox;  // runs before the box is answered
    std::function<void(const std::string&)> onText;  // runs for every Please Wait text
    std::deque<std::string> chosenFiles;  // "" cancels the dialog; cancelled when empty

    // Record.
    std::vector<ShownBox> boxes;
    std::vector<std::string> texts;  // Please Wait texts, control 1012 and 1013 alike
    std::vector<std::vector<std::string>> started;
    std::vector<std::string> dialogFilters;
    std::map<int, std::string> monitor;
    bool monitorOpen = false;
    bool pleaseWaitShown = false;
    bool frameEnabled = true;
    int repaints = 0;

private:
    enum class Kind { Line, PortLost, Cancel };
    struct Event {
        Kind kind;
        std::string line;
    };
    void Post(Event event);

    SensorLink* link_ = nullptr;
    std::mutex mutex_;
    std::condition_variable posted_;
    std::deque<Event> queue_;
    int64_t timerDueMs_ = -1;
};
