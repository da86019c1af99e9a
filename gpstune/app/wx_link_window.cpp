/*
 * Gives the sensor link its window side: boxes, Please Wait, the monitor, a timer, files and
 * settings. Received lines and a lost port are queued under mutex_ and handed to link_ by Deliver,
 * which runs from posted calls and from PumpMessages, the pump for code that waits inside an
 * operation. Timer ticks take the same path through timerDue_. link_ may be null, so each use
 * checks it; the two dialogs exist only between their opening and closing.
 */
#include "gpstune/app/wx_link_window.h"

#include <wx/app.h>
#include <wx/filedlg.h>
#include <wx/msgdlg.h>

#include <chrono>

#include "gpstune/app/window_stack.h"
#include "gpstune/core/gpstune_profile.h"
#include "gpstune/link/sensor_link.h"
#include "platform/ini_profile.h"
#include "platform/ui/ui_hooks.h"

namespace {

// The longest a pump sleeps with nothing to hand over, kept short so that the window system soon
// gets its turn again.
constexpr auto kIdleWait = std::chrono::milliseconds(5);

}  // namespace

WxLinkWindow::WxLinkWindow(wxFrame* frame, wxWindow* view) : frame_(frame), view_(view), timer_(this) {
    Bind(wxEVT_TIMER, &WxLinkWindow::OnTimer, this);
    frame_->Bind(wxEVT_ACTIVATE, &WxLinkWindow::OnFrameActivate, this);
}

WxLinkWindow::~WxLinkWindow() {
    timer_.Stop();
    if (pleaseWait_ != nullptr) pleaseWait_->Destroy();
    if (monitor_ != nullptr) monitor_->Destroy();
}

LinkAnswer WxLinkWindow::MessageBox(const std::string& text, const std::string& caption, LinkIcon icon,
                                    LinkButtons buttons) {
    const long iconStyle = icon == LinkIcon::Information ? wxICON_INFORMATION : wxICON_EXCLAMATION;
    const wxString boxText = wxString::FromUTF8(text);
    const wxString boxCaption = wxString::FromUTF8(caption);
    // Over Please Wait or Sensor Configuration when one of them is modal.
    wxWindow* owner = BoxOwner(frame_);
    if (buttons == LinkButtons::Ok) {
        UiMessageBox(owner, boxText, boxCaption, iconStyle | wxOK);
        return LinkAnswer::Ok;
    }
    // The box reports Retry as wxOK; every other result counts as Cancel.
    return UiRetryCancelBox(owner, boxText, boxCaption, iconStyle) == wxOK ? LinkAnswer::Retry : LinkAnswer::Cancel;
}

void WxLinkWindow::ShowPleaseWait() {
    if (pleaseWait_ == nullptr) {
        // link_ is looked up when Cancel is pressed, not when the dialog is made.
        pleaseWait_ = new PleaseWaitDlg(view_, [this] {
            if (link_ != nullptr) link_->OnCancelRequest();
        });
        // Sensor Configuration's commands run inside its modality, which
        // would take Please Wait's clicks and hand its keys (Escape: the
        // dialog's Cancel) to the dialog: Please Wait is modal over it.
        if (wxTopLevelWindow* modal = InnermostModalWindow()) MakeModalOver(pleaseWait_, modal);
    }
    pleaseWait_->Show();
}

void WxLinkWindow::HidePleaseWait() {
    if (pleaseWait_ == nullptr) return;
    pleaseWait_->Destroy();
    // The next ShowPleaseWait then builds a new dialog and looks again for a modal window to put
    // it over.
    pleaseWait_ = nullptr;
}

void WxLinkWindow::SetPleaseWaitText(int control, const std::string& text) {
    if (pleaseWait_ != nullptr) pleaseWait_->SetText(control, wxString::FromUTF8(text));
}

void WxLinkWindow::EnableFrame(bool enable) {
    frame_->Enable(enable);
    if (enable) frame_->Raise();
}

bool WxLinkWindow::StartTimer(int milliseconds) {
    // Drops a tick of the previous run that has fired but not been delivered, so it is not taken
    // for the new one.
    timerDue_ = false;
    return timer_.StartOnce(milliseconds);
}

void WxLinkWindow::KillTimer() {
    timer_.Stop();
    // Stopping the timer does not take back a Deliver already posted by OnTimer; with the flag
    // cleared, that call finds no tick.
    timerDue_ = false;
}

// A click on the frame that an operation has disabled still activates it in
// the window manager; the keys belong to Please Wait (Escape is its Cancel),
// which takes the activation over.
void WxLinkWindow::OnFrameActivate(wxActivateEvent& event) {
    event.Skip();
    if (event.GetActive() && pleaseWait_ != nullptr && pleaseWait_->IsShown() && !frame_->IsEnabled()) {
        pleaseWait_->Raise();
    }
}

void WxLinkWindow::OnTimer(wxTimerEvent&) {
    timerDue_ = true;
    CallAfter([this] { Deliver(); });
}

// Hands over all queued entries in order, then a due tick, and tells whether there was anything.
// The lock covers only the removal of an entry: link_ is called without it, so lines can be posted
// meanwhile. An entry is out of the queue before its call, so a nested Deliver cannot hand it over
// twice.
bool WxLinkWindow::Deliver() {
    bool handed = false;
    for (;;) {
        Posted next;
        {
            std::lock_guard<std::mutex> lock(mutex_);
            if (queue_.empty()) break;
            next = std::move(queue_.front());
            queue_.pop_front();
        }
        handed = true;
        // Without a link the entries are dropped, not kept for a later one.
        if (link_ == nullptr) continue;
        if (next.portLost) {
            link_->OnPortLost();
        } else {
            link_->OnLineReceived(next.line);
        }
    }
    if (timerDue_) {
        // Cleared before the call, so that OnTimer can start the timer again or pump messages
        // without this tick coming twice.
        timerDue_ = false;
        handed = true;
        if (link_ != nullptr) link_->OnTimer();
    }
    return handed;
}

// The window system runs in every pump, also when lines were waiting: a
// sensor that echoes at once must not keep Please Wait undrawn and its Cancel
// unpressed for a whole upload.
void WxLinkWindow::PumpMessages() {
    const bool handed = Deliver();
    // With true, a Yield inside another one returns quietly instead of raising wx's recursion
    // complaint.
    wxTheApp->Yield(true);
    // Deliver stands first so that it runs even when handed is already true; it picks up what
    // arrived during the Yield. Only a pump that found nothing both times goes on to wait.
    if (Deliver() || handed) return;
    std::unique_lock<std::mutex> lock(mutex_);
    // The predicate is tested under the lock before sleeping, so a line posted since the last
    // Deliver ends the wait at once.
    posted_.wait_for(lock, kIdleWait, [this] { return !queue_.empty(); });
}

void WxLinkWindow::PostLine(std::string line) {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        queue_.push_back(Posted{false, std::move(line)});
    }
    posted_.notify_one();
    // The notify wakes a waiting pump, and the posted call serves the case where none is running.
    // Whichever comes second finds the queue empty.
    CallAfter([this] { Deliver(); });
}

void WxLinkWindow::PostPortLost() {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        queue_.push_back(Posted{true, std::string()});
    }
    posted_.notify_one();
    CallAfter([this] { Deliver(); });
}

void WxLinkWindow::InvalidateView() { view_->Refresh(); }

bool WxLinkWindow::ChooseFile(const std::string& filter, const std::string& folder, std::string* path) {
    UiFileRequest request{"Open", wxString::FromUTF8(folder), "", wxString::FromUTF8(filter),
                          wxFD_OPEN | wxFD_FILE_MUST_EXIST};
    wxString chosen;
    // On a cancelled dialog *path keeps its old value.
    if (!UiFileDialog(frame_, request, &chosen)) return false;
    *path = chosen.utf8_string();
    return true;
}

bool WxLinkWindow::StartProgram(const std::vector<std::string>& argv) {
    if (argv.empty()) return false;
    std::vector<const char*> arguments;
    // The program name is passed separately, so {"view", "a.txt"} gives the list "a.txt", null.
    // The pointers borrow argv's strings, which must outlive the start call.
    for (size_t i = 1; i < argv.size(); ++i) arguments.push_back(argv[i].c_str());
    arguments.push_back(nullptr);
    PlatformProcess process{};
    if (UiStartProgram(argv[0].c_str(), arguments.data(), &process, nullptr) != 1) return false;
    // The program is not waited for here; its end is collected later.
    PlatformProcessReapWhenEnded(&process);
    return true;
}

void WxLinkWindow::ShowMonitorLine(int control, const std::string& text) {
    if (monitor_ != nullptr) monitor_->SetLine(control, wxString::FromUTF8(text));
}

LinkCommSettings WxLinkWindow::ReadCommSettings() {
    return LinkCommSettings{
        IniProfileGetInt(PROFILE_COMMUNICATIONS, PROFILE_DISPLAY_ATTEMPTS, PROFILE_DISPLAY_ATTEMPTS_DEFAULT),
        IniProfileGetInt(PROFILE_COMMUNICATIONS, PROFILE_MANUAL_BAUD_SELECT, PROFILE_MANUAL_BAUD_SELECT_DEFAULT),
        IniProfileGetInt(PROFILE_COMMUNICATIONS, PROFILE_MANUAL_BAUD_RATE, PROFILE_MANUAL_BAUD_RATE_DEFAULT),
        IniProfileGetInt(PROFILE_COMMUNICATIONS, PROFILE_AUTO_BAUD_RATE, PROFILE_AUTO_BAUD_RATE_DEFAULT),
    };
}

void WxLinkWindow::OpenMonitor() {
    // The monitor's callback leads to CloseMonitor, which clears monitor_, so a later opening
    // makes a new dialog. While one exists, it is just shown again.
    if (monitor_ == nullptr) monitor_ = new MonitorDlg(view_, [this] { CloseMonitor(); });
    monitor_->Show();
}

void WxLinkWindow::CloseMonitor() {
    if (monitor_ == nullptr) return;
    monitor_->Destroy();
    monitor_ = nullptr;
}
