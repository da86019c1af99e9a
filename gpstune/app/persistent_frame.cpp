#include "gpstune/app/persistent_frame.h"

#include <wx/display.h>
#include <wx/statusbr.h>
#include <wx/toolbar.h>

#include <gtk/gtk.h>

namespace {

FrameRect ToFrameRect(const wxRect& rect) {
    return {rect.GetLeft(), rect.GetTop(), rect.GetRight() + 1, rect.GetBottom() + 1};
}

wxRect ToWxRect(const FrameRect& rect) {
    return {rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top};
}

// The frame's rectangle with its place asked of the window system. wx keeps
// its own from configure notices, and once a transient window (Please Wait, a
// box) has come and gone some of those give the client's place for the
// frame's, a decoration's width and height off.
wxRect RectOnScreen(const wxFrame& frame) {
    wxRect rect = frame.GetRect();
    GdkWindow* window = gtk_widget_get_window(frame.GetHandle());
    if (window == nullptr || !gdk_window_is_visible(window)) return rect;
    GdkRectangle extents;
    gdk_window_get_frame_extents(window, &extents);
    rect.SetPosition({extents.x, extents.y});
    return rect;
}

}  // namespace

PersistentFrame::PersistentFrame(const wxString& title, long style)
    : wxFrame(nullptr, wxID_ANY, title, wxDefaultPosition, wxDefaultSize, style) {
    // wx gives no normal rectangle of a maximised window: it is kept from
    // the sizes and moves made while the window is in the normal state.
    Bind(wxEVT_SIZE, &PersistentFrame::TrackNormalRect, this);
    Bind(wxEVT_MOVE, &PersistentFrame::TrackNormalRect, this);
}

bool PersistentFrame::Show(bool show) {
    if (!show || !firstTime_) return wxFrame::Show(show);
    RestorePlacement();
    return true;
}

void PersistentFrame::RestorePlacement() {
    firstTime_ = false;
    const wxRect screen = wxDisplay(0u).GetClientArea();
    const FramePlacement placement = ReadFramePlacement(screen.GetWidth(), screen.GetHeight());
    if (wxToolBar* tools = GetToolBar()) tools->Show(placement.toolBar);
    if (wxStatusBar* status = GetStatusBar()) status->Show(placement.statusBar);
    normal_ = placement.normal;
    maximized_ = placement.maximized;
    SetSize(ToWxRect(normal_));
    if (placement.minimized) Iconize(true);
    wxFrame::Show(true);
    Bind(wxEVT_ACTIVATE, &PersistentFrame::PlaceAtFirstActivation, this);
}

void PersistentFrame::PlaceAtFirstActivation(wxActivateEvent& event) {
    event.Skip();
    if (!event.GetActive() || IsIconized()) return;
    Unbind(wxEVT_ACTIVATE, &PersistentFrame::PlaceAtFirstActivation, this);
    // Window managers place a new window as they like until it is up; wx
    // would skip a move to where it believes the window already is. Only a
    // window that the window manager has had in the normal state at this
    // rectangle is restored to it from maximised, so maximising comes last.
    SetSize(ToWxRect(normal_), wxSIZE_FORCE);
    placed_ = true;
    if (maximized_) {
        maximizing_ = true;
        Maximize(true);
    }
}

void PersistentFrame::TrackNormalRect(wxEvent& event) {
    event.Skip();
    if (!placed_ || IsIconized()) return;
    // Sizes reported before the window manager has maximised the window are
    // not a normal rectangle of the user's.
    if (maximizing_) {
        maximizing_ = !IsMaximized();
        return;
    }
    maximized_ = IsMaximized();
    if (!maximized_) normal_ = ToFrameRect(RectOnScreen(*this));
}

FramePlacement PersistentFrame::CurrentPlacement() const {
    FramePlacement placement;
    placement.normal = firstTime_ ? ToFrameRect(RectOnScreen(*this)) : normal_;
    placement.minimized = IsIconized();
    placement.maximized = placement.minimized ? maximized_ : IsMaximized();
    const wxToolBar* tools = GetToolBar();
    const wxStatusBar* status = GetStatusBar();
    placement.toolBar = tools == nullptr || tools->IsShown();
    placement.statusBar = status == nullptr || status->IsShown();
    return placement;
}

bool PersistentFrame::Destroy() {
    WriteFramePlacement(CurrentPlacement());
    return wxFrame::Destroy();
}
