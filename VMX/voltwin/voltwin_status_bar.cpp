/*
 * Writes a given local time into pane 1 of the status bar, padded to two digits: 09:05:07.
 */
#include "VMX/voltwin/voltwin_status_bar.h"

#include <cstdio>

CDlgStatusBar::CDlgStatusBar(wxWindow* parent, wxWindowID id, long style) : wxStatusBar(parent, id, style) {}

void CDlgStatusBar::ShowTime(const struct tm& local) {
    char text[16];
    snprintf(text, sizeof text, "%02d:%02d:%02d", local.tm_hour, local.tm_min, local.tm_sec);
    SetStatusText(text, 1);
}
