// Run, the timer's acquisition step and Stop of the main dialog.
#include <cstdio>
#include <ctime>

#include "VMX/vmx_engine.h"
#include "VMX/vmx_output.h"
#include "VMX/vmx_readings.h"
#include "VMX/voltwin/voltwin_app.h"
#include "VMX/voltwin/voltwin_dialog.h"
#include "VMX/voltwin/voltwin_status_bar.h"
#include "acq/qnkvrxtn_error.h"
#include "platform/clock.h"

namespace {

constexpr int kRearmEarlierMs = 30;  // later reads come this much before the interval is up
// A board that answers but brings no samples for this many reads in a row
// (about five seconds) has stopped delivering: the run ends.
constexpr int kMaxEmptyReads = 5;
constexpr char kRunAgain[] = "\nAcquisition has stopped; check the board and Run again.";

struct tm LocalNow() {
    struct tm local {};
    PlatformLocalTime(PlatformUtcNow().seconds, &local);
    return local;
}

}  // namespace

bool CVmxDlg::ArmTimer(int milliseconds) { return m_timer.StartOnce(milliseconds); }

void CVmxDlg::OnRun() {
    if (VmxIsRunning()) return;
    if (!VmxOutputCreate() || Gone()) return;  // its error ends the program
    if (!VmxAtodOpen()) {
        AbandonRun();
        return;
    }
    if (!VmxAtodStart()) {
        AbandonRun();
        VmxAppMessage(VmxKindError, 0,
                      "Could not start acquiring data on the board.\n"
                      "The board is closed again; check its power and Run again.");
        return;
    }
    m_nEmptyReads = 0;
    if (!ArmTimer(gVmxState.TimerIntervalMs)) {
        VmxAppMessage(VmxKindError, 1, "Not enough timers.  Close some other apps.");
        return;
    }
    ShowWindowTitle();
    ShowStatusLines();
}

// A run that could not start: the board is closed and the output file that
// this run created (its header only) is removed, so that Run works again.
void CVmxDlg::AbandonRun() {
    if (gVmxState.BoardHandle != -1) VmxAtodClose();
    if (gVmxSettings.OutputEnabled) remove(gVmxSettings.OutputFile);
    ShowWindowTitle();
}

void CVmxDlg::OnTimer() {
    m_timer.Stop();
    if (!VmxIsRunning()) return;
    int count = 0;
    const int result = VmxAtodRead(&count);
    const struct tm local = LocalNow();
    // A failed read ends the run (the message stops it), so that Run tries again.
    if (result == 0) {
        VmxMessageSend(VmxKindWarning, 0, "The board status could not be read (device error # %d).%s",
                       QnKvrXtnLastOsError, kRunAgain);
        return;
    }
    m_nEmptyReads = count > 0 ? 0 : m_nEmptyReads + 1;
    if (m_nEmptyReads >= kMaxEmptyReads) {
        VmxMessageSend(VmxKindWarning, 0, "The board has sent no samples in %d reads.%s", m_nEmptyReads, kRunAgain);
        return;
    }
    if (!ArmTimer(gVmxState.TimerIntervalMs - kRearmEarlierMs)) {
        VmxAppMessage(VmxKindError, 1, "Can not reset timer.");
        return;
    }
    if (count > 0) {
        VmxValuesUpdate(count);
        if (!VmxOutputWriteRow() || Gone()) return;  // its error ends the program
        ShowReadings();
        ShowStatusLines();
    }
    m_pStatusBar->ShowTime(local);
}

void CVmxDlg::OnStop() {
    if (!VmxIsRunning()) return;
    m_timer.Stop();
    VmxAtodStop();
    VmxAtodClose();
    ShowWindowTitle();
}
