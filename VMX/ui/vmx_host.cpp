#include "VMX/ui/vmx_host.h"

#include <wx/msgdlg.h>
#include <wx/timer.h>

#include <cstdio>
#include <list>
#include <string>

#include "VMX/vmx_state.h"
#include "platform/install_path.h"
#include "platform/ui/ui_hooks.h"
#include "support/iniparse/qnparm.h"

namespace {

constexpr char kCannotOpen[] = "Could not open %s with editor %s";
constexpr int kPathSize = 4096;
constexpr int kWatchPeriodMs = 100;
constexpr int kWatchChecks = 50;  // an editor that fails does so within these five seconds
constexpr int kReapPeriodMs = 1000;  // a released program still running after them

VmxHostShowFunction showFunction = nullptr;
char iniTail[QN_MESSAGE_SIZE] = "";

void Show(int kind, int quit, const char* text) {
    if (showFunction != nullptr) showFunction(kind, quit, text);
}

void ShowIniMessage(int kind, int quit, const char* text, const char* tail) {
    VmxFormatMessage(kind, PrepareFullMsg(text));
    char message[QN_MESSAGE_SIZE];
    snprintf(message, sizeof message, "%s%s", gVmxState.MessageText, tail);
    Show(kind, quit, message);
}

long MessageIcon(int kind) {
    switch (kind) {
        case VmxKindWarning:
            return wxICON_WARNING;
        case VmxKindError:
            return wxICON_ERROR;
        default:
            return wxICON_INFORMATION;
    }
}

// Watches a started program for a few seconds from the event loop and warns
// when it ends with a failure; a released program is then still watched, more
// slowly, until it has ended and been reaped.
class OpenerWatch : public wxTimer {
public:
    OpenerWatch(PlatformProcess process, const char* failureText, VmxOpener opener)
        : process_(process), failureText_(failureText), reap_(opener == VmxOpener::Released) {
        Start(kWatchPeriodMs);
    }
    bool Done() const { return !IsRunning(); }

    void Notify() override {
        int exitCode = 0;
        const int state = reap_ ? Reap(&exitCode) : PlatformProcessPeek(&process_, &exitCode);
        if (state == 1) {
            if (checks_ < kWatchChecks && ++checks_ == kWatchChecks) {
                if (reap_)
                    Start(kReapPeriodMs);
                else
                    Stop();
            }
            return;
        }
        Stop();
        if (state == 0 && exitCode != 0 && checks_ < kWatchChecks) VmxHostOpenFailed(failureText_.c_str(), exitCode);
    }

private:
    // The state as PlatformProcessRunning gives it, reaping an ended process; its exit status in *exitCode.
    int Reap(int* exitCode) {
        const int state = PlatformProcessRunning(&process_);
        *exitCode = process_.exitCode;
        return state;
    }

    PlatformProcess process_;
    std::string failureText_;
    bool reap_;
    int checks_ = 0;
};

std::list<OpenerWatch> watches;

}  // namespace

void VmxHostOpenFailed(const char* failureText, int error) {
    VmxMessageSend(VmxKindWarning, 0, "%s\n(error# %d)", failureText, error);
}

void VmxHostWatchOpener(const PlatformProcess& process, const char* failureText, VmxOpener opener) {
    if (process.pid <= 0) return;
    watches.remove_if([](const OpenerWatch& watch) { return watch.Done(); });
    watches.emplace_back(process, failureText, opener);
}

void VmxHostInstall(VmxHostShowFunction show, const char* iniErrorTail) {
    showFunction = show;
    snprintf(iniTail, sizeof iniTail, "%s", iniErrorTail != nullptr ? iniErrorTail : "");
    SetErrorIniFunction(VmxHostIniError);
    SetWarnIniFunction(VmxHostIniWarning);
}

void VmxHostMessage(int kind, int quit, const char* text) {
    VmxFormatMessage(kind, text);
    Show(kind, quit, gVmxState.MessageText);
}

void VmxHostIniError(const char* text) { ShowIniMessage(VmxKindError, 1, text, iniTail); }

void VmxHostIniWarning(const char* text) { ShowIniMessage(VmxKindWarning, 0, text, ""); }

void VmxHostBox(wxWindow* parent, int kind, const char* text, const wxString& caption) {
    UiMessageBox(parent, VmxHostText(text), caption, wxOK | MessageIcon(kind));
}

wxString VmxHostText(const char* text) {
    if (text == nullptr) return wxString();
    const wxString utf8 = wxString::FromUTF8(text);
    return (utf8.empty() && text[0] != '\0') ? wxString::From8BitData(text) : utf8;
}

int VmxHostOpenEditor(const char* editorName, const char* file, PlatformProcess* slot) {
    if (slot->pid > 0) {
        if (PlatformProcessRunning(slot) == 1) return -1;
        PlatformProcessRelease(slot);
    }
    const char* const arguments[] = {file, nullptr};
    PlatformProcess process{};
    int error = 0;
    char failure[QN_MESSAGE_SIZE];
    snprintf(failure, sizeof failure, kCannotOpen, file, editorName);
    if (!UiStartProgram(editorName, arguments, &process, &error)) {
        VmxHostOpenFailed(failure, error);
        return 0;
    }
    *slot = process;
    VmxHostWatchOpener(process, failure, VmxOpener::Kept);
    return 1;
}

int VmxHostOpenHelp(const char* editorName, const char* windowsPath, PlatformProcess* slot) {
    char path[kPathSize];
    int error = 0;
    if (!PlatformInstallPath(windowsPath, path, sizeof path, &error)) {
        char failure[QN_MESSAGE_SIZE];
        snprintf(failure, sizeof failure, kCannotOpen, windowsPath, editorName);
        VmxHostOpenFailed(failure, error);
        return 0;
    }
    return VmxHostOpenEditor(editorName, path, slot);
}
