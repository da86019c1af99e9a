#include "gpstune/app/modeless_dialogs.h"

#include <wx/display.h>

#include "gpstune/app/gpstune_resources.h"

// The windows are the frame's children, not the view's: a view that is a wx
// panel stops taking the focus while it has a child that could (wx counts
// dialogs too), and the frame's keys then reach no window of it.
MonitorDlg::MonitorDlg(wxWindow* view, std::function<void()> onClose) : OnClose(std::move(onClose)) {
    CreateFromTemplate(wxGetTopLevelParent(view), kMonitorDialog);
    const wxRect screen = wxDisplay(static_cast<unsigned>(std::max(0, wxDisplay::GetFromWindow(view)))).GetClientArea();
    Move(MonitorPosition(view->GetScreenRect(), GetClientSize(), screen.width));
    Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { RequestClose(); }, wxID_OK);
    Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { RequestClose(); }, wxID_CANCEL);
    Bind(wxEVT_CLOSE_WINDOW, [this](wxCloseEvent&) { RequestClose(); });
}

void MonitorDlg::SetLine(int control, const wxString& text) { SetText(control, text); }

void MonitorDlg::RequestClose() {
    Hide();
    CallAfter([this] { OnClose(); });
}

wxPoint MonitorPosition(const wxRect& view, const wxSize& clientSize, int screenWidth) {
    wxPoint place = CentredOn(view, clientSize);
    if (place.x < 0) {
        place.x = 5;
    } else if (place.x + clientSize.x > screenWidth) {
        place.x = screenWidth - clientSize.x - 5;
    }
    return place;
}

PleaseWaitDlg::PleaseWaitDlg(wxWindow* view, std::function<void()> onCancel) {
    CreateFromTemplate(wxGetTopLevelParent(view), kPleaseWaitDialog);
    CentreOnOwner(view);
    Bind(wxEVT_BUTTON, [this, onCancel = std::move(onCancel)](wxCommandEvent&) { CallAfter(onCancel); }, wxID_CANCEL);
    Bind(wxEVT_CLOSE_WINDOW, [](wxCloseEvent& event) { event.Veto(); });
}
