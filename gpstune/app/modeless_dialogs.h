// The two modeless windows of the view: the monitor of the sentences the
// sensor transmits, placed over the view, and Please Wait with its Cancel.
// Both tell their owner through a callback posted to the event queue. Both
// are the view's frame's children and place themselves over the view.
#pragma once

#include <functional>

#include "gpstune/app/template_dialog.h"

class MonitorDlg : public TemplateDialog {
public:
    // onClose runs (posted) after OK or the close box; the owner then destroys the window.
    MonitorDlg(wxWindow* view, std::function<void()> onClose);
    void SetLine(int control, const wxString& text);

private:
    void RequestClose();
    std::function<void()> OnClose;
};

// Where the monitor goes over view: centred, then kept on the screen by 5 pixels.
wxPoint MonitorPosition(const wxRect& view, const wxSize& clientSize, int screenWidth);

class PleaseWaitDlg : public TemplateDialog {
public:
    // onCancel runs (posted) for every press of Cancel; the window stays open.
    PleaseWaitDlg(wxWindow* view, std::function<void()> onCancel);
};
