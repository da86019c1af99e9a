/*
 * Links the engine's messages and the external editor to the user interface. VmxHostInstall stores
 * the show function and hooks the ini reader; until then Show drops what it gets. A started
 * program is shared between the caller's slot, which tells whether it still runs, and an
 * OpenerWatch, which reports an early failure and waits for its end. The watches run on timers, so
 * they need a working event loop.
 */
#include "VMX/ui/vmx_host.h"

#include <wx/msgdlg.h>
#include <wx/timer.h>

#include <cstdio>
#include <list>
#include <string>
#include <utility>
#include <vector>

#include "VMX/vmx_state.h"
#include "platform/install_path.h"
#include "platform/ui/ui_hooks.h"
#include "support/iniparse/qnparm.h"

namespace {

constexpr char kCannotOpen[] = "Could not open %s with editor %s";
constexpr int kPathSize = 4096;
constexpr int kWatchPeriodMs = 100;
constexpr int kWatchChecks = 50;  // an editor that fails does so within these five seconds
constexpr int kReapPeriodMs = 1000;  // an opener still running after them

VmxHostShowFunction showFunction = nullptr;
char iniTail[QN_MESSAGE_SIZE] = "";

void Show(int kind, int quit, const char* text) {
    if (showFunction != nullptr) showFunction(kind, quit, text);
}

// The tail is added in a separate buffer, so gVmxState.MessageText keeps the message without it.
// Text that is too long is cut.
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

// Watches a started opener from the event loop: it warns when the opener
// ends with a failure within its first checks, and it goes on, more slowly,
// until the opener has ended and been reaped.
class OpenerWatch : public wxTimer {
public:
    OpenerWatch(VmxOpener opener, const char* failureText) : opener_(std::move(opener)), failureText_(failureText) {
        Start(kWatchPeriodMs);
    }
    bool Done() const { return !IsRunning(); }

    void Notify() override {
        const int state = PlatformProcessRunning(opener_.get());
        if (state == 1) {
            // After 50 checks of 100 ms the timer changes to one check a second. The count then
            // stays at 50, so this restart happens once.
            if (checks_ < kWatchChecks && ++checks_ == kWatchChecks) Start(kReapPeriodMs);
            return;
        }
        Stop();
        // A failure seen after the first 50 checks is not reported: by then the editor did start,
        // and its exit code may mean something else.
        if (state == 0 && opener_->exitCode != 0 && checks_ < kWatchChecks)
            VmxHostOpenFailed(failureText_.c_str(), opener_->exitCode);
    }

private:
    VmxOpener opener_;
    std::string failureText_;
    int checks_ = 0;
};

// A list keeps each timer at a fixed address. Finished watches are removed at the next start and
// not in Notify, where a timer would destroy itself during its own call.
std::list<OpenerWatch> watches;

// The failure text of an editor start: it names the program that the start
// runs for editorName ("notepad.exe" stands for the user's editor).
std::string CannotOpenText(const char* file, const char* editorName) {
    std::vector<std::string> argv;
    const std::string program = PlatformProgramArgv(editorName, nullptr, &argv) ? argv[0] : editorName;
    char text[QN_MESSAGE_SIZE];
    snprintf(text, sizeof text, kCannotOpen, file, program.c_str());
    return text;
}

}  // namespace

void VmxHostOpenFailed(const char* failureText, int error) {
    VmxMessageSend(VmxKindWarning, 0, "%s\n(error# %d)", failureText, error);
}

VmxOpener VmxHostStartOpener(const char* program, const char* file, const char* failureText) {
    const char* const arguments[] = {file, nullptr};
    auto opener = std::make_shared<PlatformProcess>();
    int error = 0;
    if (!UiStartProgram(program, arguments, opener.get(), &error)) {
        VmxHostOpenFailed(failureText, error);
        return nullptr;
    }
    // Without a process id there is nothing to wait for; the opener is still returned, and
    // VmxHostOpenerRunning reports 0 for it.
    if (opener->pid > 0) {
        watches.remove_if([](const OpenerWatch& watch) { return watch.Done(); });
        watches.emplace_back(opener, failureText);
    }
    return opener;
}

int VmxHostOpenerRunning(const VmxOpener& opener) {
    if (opener == nullptr || opener->pid <= 0) return 0;
    return PlatformProcessRunning(opener.get());
}

void VmxHostInstall(VmxHostShowFunction show, const char* iniErrorTail) {
    showFunction = show;
    // Copied, so the caller's string need not outlive this call.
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
    // FromUTF8 returns an empty string for invalid UTF-8. Text that was not empty is then taken
    // byte by byte, so a lone byte 0xE9 becomes the character U+00E9 and is not lost.
    return (utf8.empty() && text[0] != '\0') ? wxString::From8BitData(text) : utf8;
}

// Returns -1 and keeps the slot while its program runs. Otherwise the slot is replaced, with null
// if the start failed, and the result is 1 or 0.
int VmxHostOpenEditor(const char* editorName, const char* file, VmxOpener* slot) {
    if (VmxHostOpenerRunning(*slot) == 1) return -1;
    *slot = VmxHostStartOpener(editorName, file, CannotOpenText(file, editorName).c_str());
    return *slot != nullptr ? 1 : 0;
}

// If the path cannot be resolved, the result is 0 as for a failed start, but the slot is left
// untouched.
int VmxHostOpenHelp(const char* editorName, const char* windowsPath, VmxOpener* slot) {
    char path[kPathSize];
    int error = 0;
    if (!PlatformInstallPath(windowsPath, path, sizeof path, &error)) {
        VmxHostOpenFailed(CannotOpenText(windowsPath, editorName).c_str(), error);
        return 0;
    }
    return VmxHostOpenEditor(editorName, path, slot);
}
