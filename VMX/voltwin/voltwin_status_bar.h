// The status bar of Voltwin's main dialog: pane 0 shows the menu prompts (the
// frame puts them there), pane 1 the local time of the last read.
#pragma once

#include <wx/statusbr.h>

#include <ctime>

class CDlgStatusBar : public wxStatusBar {
public:
    CDlgStatusBar(wxWindow* parent, wxWindowID id, long style);

    // "hh:mm:ss" of the local time in the time pane.
    void ShowTime(const struct tm& local);
};
