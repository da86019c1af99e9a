// The plot window's commands, keys, scroll bars and pointer.
#include <wx/gdicmn.h>
#include <wx/filedlg.h>
#include <wx/menu.h>
#include <wx/statusbr.h>
#include <wx/utils.h>

#include <cstdio>

#include "Utilities/View/plotwin/plotwin_resources.h"
#include "Utilities/View/plotwin/plotwin_window.h"
#include "Utilities/View/scan/scan_file.h"
#include "Utilities/View/viewer/view_messages.h"
#include "Utilities/View/viewer/view_navigation.h"
#include "Utilities/View/viewer/view_texts.h"
#include "platform/ui/ui_hooks.h"
#include "platform/ui/ui_ids.h"
#include "support/helper/qnkit.h"

namespace {

constexpr char kOpenFilter[] = "Asc Files (*.asc)|*.asc|All Files (*.*)|*.*||";

// Every command listed here is bound to the same handler. A new one needs an entry in this table
// and a case in RunCommand, or choosing it does nothing.
const int kCommands[] = {
    PlotwinCmdOpen,        PlotwinCmdExit,     PlotwinCmdClipping,   PlotwinCmdAutoDc,
    PlotwinCmdResetDc,     PlotwinCmdNext,     PlotwinCmdPrevious,   PlotwinCmdForwardBuffer,
    PlotwinCmdBackBuffer,  PlotwinCmdStatusBar, PlotwinCmdDebugInfo,   PlotwinCmdDisplay,
    PlotwinCmdGoTo,        PlotwinCmdContents,  PlotwinCmdAbout,
};

const wxEventTypeTag<wxScrollEvent> kScrollEvents[] = {
    wxEVT_SCROLL_TOP,      wxEVT_SCROLL_BOTTOM,     wxEVT_SCROLL_LINEUP,       wxEVT_SCROLL_LINEDOWN, wxEVT_SCROLL_PAGEUP,
    wxEVT_SCROLL_PAGEDOWN, wxEVT_SCROLL_THUMBTRACK, wxEVT_SCROLL_THUMBRELEASE, wxEVT_SCROLL_CHANGED,
};

// The scroll code of a scroll-bar event.
int ScrollCodeOf(wxEventType type) {
    // Both bars use the same codes, so up and left are "back", down and right are "forward". A
    // type not named here, which among the bound ones is wxEVT_SCROLL_CHANGED, counts as the end
    // of scrolling.
    if (type == wxEVT_SCROLL_LINEUP) return ViewScrollLineBack;
    if (type == wxEVT_SCROLL_LINEDOWN) return ViewScrollLineForward;
    if (type == wxEVT_SCROLL_PAGEUP) return ViewScrollPageBack;
    if (type == wxEVT_SCROLL_PAGEDOWN) return ViewScrollPageForward;
    if (type == wxEVT_SCROLL_THUMBRELEASE) return ViewScrollThumbRelease;
    if (type == wxEVT_SCROLL_THUMBTRACK) return ViewScrollThumbTrack;
    if (type == wxEVT_SCROLL_TOP) return ViewScrollStart;
    if (type == wxEVT_SCROLL_BOTTOM) return ViewScrollEnd;
    return ViewScrollEndScroll;
}

}  // namespace

void CViewWindow::BindEvents() {
    // Binding needs the wxWidgets id; OnMenuCommand turns it back into the logical id that
    // RunCommand switches on.
    for (int id : kCommands) {
        Bind(wxEVT_MENU, &CViewWindow::OnMenuCommand, this, UiWxId(id));
    }
    // These are the items with a check mark. OnUpdateCheck treats any id it does not name as the
    // status bar, so a further item needs its own case there.
    for (int id : {PlotwinCmdClipping, PlotwinCmdAutoDc, PlotwinCmdStatusBar}) {
        Bind(wxEVT_UPDATE_UI, &CViewWindow::OnUpdateCheck, this, UiWxId(id));
    }
    for (const auto& type : kScrollEvents) {
        hbar_->Bind(type, &CViewWindow::OnScroll, this);
        vbar_->Bind(type, &CViewWindow::OnScroll, this);
    }
    Bind(wxEVT_CLOSE_WINDOW, &CViewWindow::OnCloseWindow, this);
}

void CViewWindow::OnMenuCommand(wxCommandEvent& event) { RunCommand(UiLogicalId(event.GetId())); }

void CViewWindow::RunCommand(int logicalId) {
    switch (logicalId) {
        case PlotwinCmdOpen: OnOpen(); break;
        case PlotwinCmdExit: OnExit(); break;
        case PlotwinCmdClipping: OnClipping(); break;
        case PlotwinCmdAutoDc: OnAutoDc(); break;
        case PlotwinCmdResetDc: OnResetDc(); break;
        // Next and Previous move by one step, the buffer commands by a whole buffer; the keys use
        // the same two distances.
        case PlotwinCmdNext: MoveForward(app_.StepPoints); break;
        case PlotwinCmdPrevious: MoveBack(app_.StepPoints); break;
        case PlotwinCmdForwardBuffer: MoveForward(app_.PointsPerBuffer); break;
        case PlotwinCmdBackBuffer: MoveBack(app_.PointsPerBuffer); break;
        case PlotwinCmdStatusBar: OnStatusBar(); break;
        case PlotwinCmdDebugInfo: OnDebugInfo(); break;
        case PlotwinCmdDisplay: OnDisplay(); break;
        case PlotwinCmdGoTo: OnGoTo(); break;
        case PlotwinCmdContents: OnContents(); break;
        case PlotwinCmdAbout: OnAbout(); break;
        default: break;
    }
}

void CViewWindow::OnUpdateCheck(wxUpdateUIEvent& event) {
    switch (UiLogicalId(event.GetId())) {
        case PlotwinCmdClipping: event.Check(app_.Clipping != 0); break;
        case PlotwinCmdAutoDc: event.Check(app_.AutoDcOffset != 0); break;
        default: event.Check(app_.StatusBarShown != 0); break;
    }
}

// Closing is never vetoed. The Exit command ends here as well, since it goes through Close.
void CViewWindow::OnCloseWindow(wxCloseEvent&) { Destroy(); }

void CViewWindow::OnOpen() {
    UiFileRequest request{"Open Data File", wxString::FromUTF8(app_.InitialFolder),
                          wxString::FromUTF8(app_.DataFileName), kOpenFilter, wxFD_OPEN | wxFD_FILE_MUST_EXIST};
    wxString chosen;
    const int answered = UiFileDialog(this, request, &chosen);
    // When the dialog was opened with Ctrl+O, the release of Ctrl goes to the dialog and not to
    // the plot. Without this reset, also after a cancel, later keys would be taken as Ctrl
    // combinations.
    ctrlDown_ = 0;
    if (!answered) return;
    const std::string path = chosen.utf8_string();
    // An unreadable file is reported before anything changes, so the folder and the view stay as
    // they were.
    if (!QnFileReadable(path.c_str())) {
        app_.ErrorText = "File " + path + " must exist and be readable.";
        ReportError(app_);
        return;
    }
    // Remembers the folder for the next Open dialog, even if the file itself is then refused.
    app_.InitialFolder = ScanSplitPath(ScanFullPath(path.c_str())).folder;
    // A refused file leaves the view on the previous one; the repaint draws the buffer either way.
    OpenScanFile(app_, path.c_str());
    // The names are measured before the layout is computed. Scroll bars, repaint and title follow
    // only when the layout has succeeded.
    MeasureNames();
    if (!ComputeLayout()) {
        app_.ErrorText = "Failed to compute plot positions\n";
        ReportError(app_);
        return;
    }
    SetScrollBars(PlotBarBoth);
    MarkForRepaint();
    UpdateTitle();
    UpdateViewInfo();
}

void CViewWindow::OnExit() { Close(); }

void CViewWindow::OnClipping() {
    app_.Clipping = !app_.Clipping;
    const wxSize area = GetPlotArea();
    // The last argument is half the distance between the first two baselines: baselines at 40 and
    // 100 give 30.
    SetClipLimits(app_, layout_, area.y, (layout_.Baseline[1] - layout_.Baseline[0]) / 2);
    UpdateTitle();
    UpdateViewInfo();
    // Traces can be drawn only once the buffers are ready; before that, just the setting and the
    // texts change.
    if (app_.BuffersReady) DrawTraces();
}

void CViewWindow::OnAutoDc() {
    app_.AutoDcOffset = !app_.AutoDcOffset;
    // Set when the option is switched off as well as on, so the offset is worked out again in both
    // cases.
    app_.RecomputeOffset = 1;
    UpdateTitle();
    UpdateViewInfo();
}

void CViewWindow::OnResetDc() {
    // Only requests a new offset; the bell is the immediate sign that the command was taken.
    app_.RecomputeOffset = 1;
    wxBell();
}

void CViewWindow::OnStatusBar() {
    app_.StatusBarShown = !app_.StatusBarShown;
    ShowStatusBar();
    // Showing or hiding the bar changes the room left for the plot, so the layout must be computed
    // again before the repaint. If that fails, no repaint is requested.
    if (ComputeLayout()) MarkForRepaint();
}

void CViewWindow::OnDebugInfo() {
    char text[VIEW_SCRATCH_SIZE];
    snprintf(text, sizeof text, "LOGPIXELSY = %d, VERTRES = %d\n", wxGetDisplayPPI().y, wxGetDisplaySize().y);
    ViewShowMessage(ViewMessagePlain, text);
}

int CViewWindow::MoveForward(int64_t points) {
    // The :: is needed because the member of the same name hides the free function. That function
    // moves the position in the record and gets RefreshBuffer as a callback for the window's part
    // of the work.
    return ::MoveForward(app_, points, [this] { return RefreshBuffer(); });
}

int CViewWindow::MoveBack(int64_t points) {
    return ::MoveBack(app_, points, [this] { return RefreshBuffer(); });
}

void CViewWindow::KeyDown(int virtualKey, int repeat) {
    // The flag is set before the lookup, so the action is chosen with Ctrl already counted as
    // down. It stays set until KeyUp or until a file dialog has been shown.
    if (virtualKey == PlotVkControl) ctrlDown_ = 1;
    RunKeyAction(PlotKeyActionOf(virtualKey, ctrlDown_ != 0), repeat);
}

void CViewWindow::KeyUp(int virtualKey) {
    if (virtualKey == PlotVkControl) ctrlDown_ = 0;
}

// Paging and end keys reuse the scroll bar codes, so keys and bars share one path and the bars
// follow the keys. Their thumb argument is 0 because these codes name a direction or an end, not a
// position. The repeat count matters only for the amplitude keys.
void CViewWindow::RunKeyAction(PlotKeyAction action, int repeat) {
    switch (action) {
        case PlotKeyAction::None: break;
        case PlotKeyAction::PageUp: VerticalScroll(ViewScrollPageBack, 0); break;
        case PlotKeyAction::Top: VerticalScroll(ViewScrollStart, 0); break;
        case PlotKeyAction::PageDown: VerticalScroll(ViewScrollPageForward, 0); break;
        case PlotKeyAction::Bottom: VerticalScroll(ViewScrollEnd, 0); break;
        case PlotKeyAction::RightEnd: HorizontalScroll(ViewScrollEnd, 0); break;
        case PlotKeyAction::LeftEnd: HorizontalScroll(ViewScrollStart, 0); break;
        case PlotKeyAction::StartOfFile: MoveTo(app_, 0, [this] { return RefreshBuffer(); }); break;
        case PlotKeyAction::Back: MoveBack(app_.StepPoints); break;
        case PlotKeyAction::BackBuffer: MoveBack(app_.PointsPerBuffer); break;
        case PlotKeyAction::Forward: MoveForward(app_.StepPoints); break;
        case PlotKeyAction::ForwardBuffer: MoveForward(app_.PointsPerBuffer); break;
        case PlotKeyAction::MoreAmplitude:
            ShiftUp(app_, repeat);
            RedrawBuffer();
            break;
        case PlotKeyAction::LessAmplitude:
            ShiftDown(app_, repeat);
            RedrawBuffer();
            break;
    }
}

void CViewWindow::OnScroll(wxScrollEvent& event) {
    const int code = ScrollCodeOf(event.GetEventType());
    // Only the two bars are bound to this handler, so an event that is not from the horizontal one
    // comes from the vertical one.
    if (event.GetEventObject() == hbar_) {
        HorizontalScroll(code, event.GetPosition());
    } else {
        VerticalScroll(code, event.GetPosition());
    }
    // The bar shows the record's position, except while its thumb is dragged.
    if (code != ViewScrollThumbTrack) SetScrollBars(PlotBarBoth);
}

// When ApplyHorizontalScroll returns false, the bar is not updated and no repaint is requested.
// The layout is passed along here, while vertical scrolling works from the record alone.
void CViewWindow::HorizontalScroll(int code, int thumb) {
    if (!ApplyHorizontalScroll(app_, layout_, code, thumb)) return;
    SetScrollBars(PlotBarHorizontal);
    MarkForRepaint();
}

void CViewWindow::VerticalScroll(int code, int thumb) {
    if (!ApplyVerticalScroll(app_, code, thumb)) return;
    SetScrollBars(PlotBarVertical);
    MarkForRepaint();
}

void CViewWindow::MouseMove(int x, int y) {
    // Writes to field 1, the second field of the status bar, since wxWidgets counts fields from 0.
    statusBar_->SetStatusText(wxString::FromUTF8(FormatPointerInfo(app_, layout_, x, y)), 1);
}
