/*
 * Builds the plot window and keeps its image, scroll bars, title and status bar in step with the
 * viewer record. Drawing goes two ways: MarkForRepaint sets a flag that RenderPending later
 * answers by redrawing the whole image, while DrawTraces updates only the traces at once. A
 * pending repaint takes precedence over the incremental way. ComputeLayout ties the canvas size,
 * font and trace positions together, and has to run after the sizer has placed the canvas.
 */
#include "Utilities/View/plotwin/plotwin_window.h"

#include <wx/dcclient.h>
#include <wx/dcmemory.h>
#include <wx/dcscreen.h>
#include <wx/menu.h>
#include <wx/settings.h>
#include <wx/sizer.h>
#include <wx/statusbr.h>

#include <algorithm>

#include "Utilities/View/plotwin/plotwin_canvas.h"
#include "Utilities/View/plotwin/plotwin_draw.h"
#include "Utilities/View/plotwin/plotwin_gtk.h"
#include "Utilities/View/plotwin/plotwin_resources.h"
#include "Utilities/View/plotwin/plotwin_text.h"
#include "Utilities/View/viewer/view_messages.h"
#include "Utilities/View/viewer/view_navigation.h"
#include "Utilities/View/viewer/view_texts.h"
#include "platform/ui/ui_ids.h"
#include "platform/ui/ui_menus.h"

namespace {

// The trace-name font: fixed pitch, normal weight. The face of the original
// resources is not here; DejaVu Sans Mono is named explicitly.
constexpr char kNameFontFace[] = "DejaVu Sans Mono";

constexpr int kCoordinatesPaneWidth = 120;
constexpr char kWidestCoordinates[] = "( 0000, 000 < 00 )";
constexpr int kStatusPanes = 3;
constexpr int kNarrowestPane = 16;  // what a pane keeps of its width when the bar is too narrow for all

}  // namespace

CViewWindow::CViewWindow(ViewAppState& app) : app_(app) {}

CViewWindow::~CViewWindow() = default;

// Builds the window from the outside in: frame, menu, status bar, canvas and scroll bars, then the
// first layout and buffer. A failed frame, status bar or layout returns false.
bool CViewWindow::CreateViewWindow() {
    const wxString title = UiStringText(kPlotwinStrings, PlotwinFrameId);
    if (!Create(nullptr, wxID_ANY, title, wxPoint(10, 10),
                wxSize(app_.WorkAreaWidth - 20, app_.WorkAreaHeight - 45))) {
        app_.ErrorText = "CFrameWnd creation failed.\n";
        FatalError(app_);
        return false;
    }
    wxMenuBar* menu = UiBuildMenuBar(kPlotwinMenu, &kPlotwinStrings);
    if (menu != nullptr) SetMenuBar(menu);
    SetAcceleratorTable(UiBuildAccelerators(kPlotwinAccelerators));
    if (!CreateStatus()) {
        app_.ErrorText = "Status bar creation failed.\n";
        FatalError(app_);
        return false;
    }
    scheme_ = PlotSchemeOf(app_.ColorScheme);
    // The limits must be set before the first ComputeLayout, whose font callback clamps heights to
    // them.
    SetFontLimits(layout_, wxScreenDC().GetPPI().y);

    // The plot area with its scroll bars; the horizontal bar always keeps its
    // room (disabled while not in use), so the plot area never includes it.
    canvas_ = new PlotCanvas(this, this);
    vbar_ = new wxScrollBar(this, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxSB_VERTICAL);
    hbar_ = new wxScrollBar(this, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxSB_HORIZONTAL);
    // The scroll bars never get less than the theme's size, which is all GTK can
    // draw them in (see Layout); the status bar's panes give way to any width.
    vbar_->SetMinSize(vbar_->GetBestSize());
    hbar_->SetMinSize(hbar_->GetBestSize());
    statusBar_->SetMinSize(wxSize(0, -1));
    PlotPageOnTroughClicks(vbar_);
    PlotPageOnTroughClicks(hbar_);
    auto* grid = new wxFlexGridSizer(2, 2, 0, 0);
    // Only the canvas cell lies in both the growing row and the growing column, so the scroll bars
    // keep their thickness.
    grid->AddGrowableRow(0);
    grid->AddGrowableCol(0);
    grid->Add(canvas_, 1, wxEXPAND);
    grid->Add(vbar_, 0, wxEXPAND);
    grid->Add(hbar_, 0, wxEXPAND);
    grid->AddSpacer(0);
    auto* column = new wxBoxSizer(wxVERTICAL);
    column->Add(grid, 1, wxEXPAND);
    column->Add(statusBar_, 0, wxEXPAND);
    SetSizer(column);
    BindEvents();

    // Hidden before Layout, so that the sizer reserves no room for it.
    if (!app_.StatusBarShown) statusBar_->Hide();
    Layout();
    // Until this is set ComputeLayout returns 1 without doing anything, so an early call cannot
    // work on a half-built window. It is set after Layout, which gives the canvas its real size.
    created_ = true;
    if (!ComputeLayout()) return false;
    SetScrollBars(PlotBarBoth);
    ctrlDown_ = 0;
    UpdateTitle();
    UpdateViewInfo();
    app_.StartPoint = 0;
    // The result is not checked: the window opens even when no buffer could be loaded.
    RefreshBuffer();
    canvas_->SetFocus();
    return true;
}

bool CViewWindow::CreateStatus() {
    auto* bar = new wxStatusBar;
    if (!bar->Create(this, UiWxId(PlotwinCmdStatusBar), wxSTB_DEFAULT_STYLE & ~wxSTB_SIZEGRIP)) {
        delete bar;
        return false;
    }
    // Must be set before FitStatusPanes, which works through statusBar_.
    statusBar_ = bar;
    bar->SetFieldsCount(kStatusPanes);
    // The coordinates pane is 120 pixels wide, or as wide as its widest text in this font.
    const int coordinates = std::max(kCoordinatesPaneWidth, bar->GetTextExtent(kWidestCoordinates).x + 16);
    statusWidths_[0] = wxSystemSettings::GetMetric(wxSYS_SCREEN_X) / 4;
    statusWidths_[1] = coordinates;
    // A negative width makes the pane take whatever the fixed ones leave.
    statusWidths_[2] = -1;
    const int styles[kStatusPanes] = {wxSB_FLAT, wxSB_NORMAL, wxSB_NORMAL};
    FitStatusPanes(bar->GetClientSize().x);
    bar->SetStatusStyles(kStatusPanes, styles);
    bar->Bind(wxEVT_SIZE, [this](wxSizeEvent& event) {
        FitStatusPanes(event.GetSize().x);
        // Skip lets the status bar's own size handling run as well.
        event.Skip();
    });
    bar->SetStatusText(UiStringText(kPlotwinStrings, PlotwinStrIdlePrompt), 0);
    bar->SetStatusText("( , )", 1);
    bar->SetStatusText("View info", 2);
    return true;
}

// Shrinks the first pane, then the second, until the last keeps at least kNarrowestPane. With
// panes of 480 and 120 in a bar of 400 the excess is 216, so the first drops to 264 and 16 pixels
// remain for the last. In a bar of 100 the first gives 464 and the second 52, leaving 16, 68 and
// 16.
void CViewWindow::FitStatusPanes(int barWidth) {
    int widths[kStatusPanes] = {statusWidths_[0], statusWidths_[1], statusWidths_[2]};
    int excess = widths[0] + widths[1] + kNarrowestPane - barWidth;
    for (int pane = 0; pane < 2 && excess > 0; ++pane) {
        const int given = std::clamp(widths[pane] - kNarrowestPane, 0, excess);
        widths[pane] -= given;
        excess -= given;
    }
    statusBar_->SetStatusWidths(kStatusPanes, widths);
}

// Help text borrows the first pane; when it ends, the idle prompt comes back.
void CViewWindow::DoGiveHelp(const wxString& text, bool show) {
    statusBar_->SetStatusText(show ? text : UiStringText(kPlotwinStrings, PlotwinStrIdlePrompt), 0);
}

wxSize CViewWindow::GetPlotArea() const {
    const wxSize size = canvas_ != nullptr ? canvas_->GetClientSize() : wxSize(0, 0);
    return wxSize(std::max(size.x, 0), std::max(size.y, 0));
}

// Fits the image and the trace positions to the canvas's present size, then marks a full repaint,
// since resizing leaves the pixels unspecified. Returns 0 when the layout fails.
int CViewWindow::ComputeLayout() {
    if (!created_) return 1;
    const wxSize area = GetPlotArea();
    raster_.Resize(area.x, area.y);
    // The :: is needed because the member function hides the free one of the same name. The
    // callback lets the layout choose a font height and get LineHeight and NameWidth measured for
    // it.
    const int result = ::ComputeLayout(app_, layout_, area.y, area.x, 0, [this](int height) { SetFontHeight(height); });
    if (!result) return 0;
    SetScrollBars(PlotBarHorizontal);
    MarkForRepaint();
    return 1;
}

// Returns 1 when a new font was made and 0 when the clamped height is already in use, which saves
// measuring again.
int CViewWindow::SetFontHeight(int height) {
    const int clamped = ClampFontHeight(layout_, height);
    if (clamped == fontHeight_ && font_.IsOk()) return 0;
    fontHeight_ = clamped;
    font_ = wxFont(wxFontInfo(wxSize(0, clamped)).Family(wxFONTFAMILY_MODERN).FaceName(kNameFontFace));
    wxMemoryDC dc;
    dc.SetFont(font_);
    int textWidth = 0;
    int textHeight = 0;
    int descent = 0;
    int leading = 0;
    dc.GetTextExtent("X", &textWidth, &textHeight, &descent, &leading);
    layout_.LineHeight = textHeight + leading;
    MeasureNames();
    return 1;
}

// Measures the names of all traces, not just the shown ones, so scrolling through them does not
// change NameWidth.
void CViewWindow::MeasureNames() {
    wxMemoryDC dc;
    dc.SetFont(font_);
    layout_.NameWidth = 0;
    for (int t = 0; t < VIEW_MAX_TRACES; ++t) {
        if (app_.TraceName[t][0] == '\0') continue;
        layout_.NameWidth = std::max(layout_.NameWidth, dc.GetTextExtent(wxString::FromUTF8(app_.TraceName[t])).x);
    }
}

// Changes only the colours used from now on; what is already drawn keeps its old ones until a
// repaint.
void CViewWindow::RecreatePens() { scheme_ = PlotSchemeOf(app_.ColorScheme); }

void CViewWindow::SetBar(wxScrollBar* bar, int position, int page, int range) {
    // The page serves as both thumb size and page step. With 8 of 32 traces shown, positions run
    // from 0 to 24; with 8 of 8 the bar is disabled.
    bar->SetScrollbar(position, page, range, page);
    bar->Enable(page < range);
}

void CViewWindow::SetScrollBars(int which) {
    if (which & PlotBarVertical) SetBar(vbar_, app_.FirstTrace, app_.TracesShown, app_.TraceCount);
    if (which & PlotBarHorizontal) SetBar(hbar_, app_.FirstSample, layout_.PlotWidth, app_.PointsPerBuffer);
}

void CViewWindow::MarkForRepaint() {
    repaintPending_ = true;
    if (canvas_ != nullptr) canvas_->Refresh(false);
}

// Redraws the whole image if a repaint is pending. While the image has no area the flag stays set,
// so the drawing happens once there is room.
void CViewWindow::RenderPending() {
    if (!repaintPending_ || raster_.Width() == 0 || raster_.Height() == 0) return;
    repaintPending_ = false;
    EraseBackground(raster_, scheme_);
    DrawTraceNames();
    DrawTicks(raster_, layout_, scheme_);
    DrawBaselines(raster_, app_, layout_, scheme_);
    // Makes DrawTraces skip erasing old polylines, which are already gone from the cleared image.
    // With no buffer ready the flag stays set for the first traces to come.
    app_.FullRedraw = 1;
    if (app_.BuffersReady) ::DrawTraces(raster_, app_, layout_, scheme_);
}

void CViewWindow::DrawTraceNames() {
    const int shown = ShownTraceCount(app_);
    const int first = ShownFirstTrace(app_);
    for (int slot = 0; slot < shown; ++slot) {
        // Half a line height up centres the name on its baseline: baseline 100 and LineHeight 16
        // put its top at 92.
        DrawTextInto(raster_, font_, wxString::FromUTF8(app_.TraceName[first + slot]), 10,
                     layout_.Baseline[slot] - layout_.LineHeight / 2, scheme_.text);
    }
}

void CViewWindow::DrawTraces() {
    if (repaintPending_) return;  // the pending repaint draws the buffer in full
    ::DrawTraces(raster_, app_, layout_, scheme_);
    canvas_->Refresh(false);
}

// Loads the buffer at the current position and shows it. On failure it returns 0 before drawing or
// changing the title, which lets OnGoTo put the old StartPoint back.
int CViewWindow::RefreshBuffer() {
    // Read before the refresh, so the decision to draw rests on the state at entry.
    const bool reading = app_.FileOpen != 0;
    if (!RefreshScanData(app_)) return 0;
    if (reading) DrawTraces();
    UpdateTitle();
    UpdateViewInfo();
    return 1;
}

// Shows the buffer already in memory again, without reading data.
void CViewWindow::RedrawBuffer() {
    UpdateTitle();
    UpdateViewInfo();
    if (app_.BuffersReady) DrawTraces();
}

void CViewWindow::UpdateTitle() { SetTitle(wxString::FromUTF8(FormatTitle(app_))); }

void CViewWindow::UpdateViewInfo() {
    statusBar_->SetStatusText(wxString::FromUTF8(FormatViewInfo(app_)), 2);
}

void CViewWindow::ShowStatusBar() {
    statusBar_->Show(app_.StatusBarShown != 0);
    // Gives the plot the room a hidden bar frees, or takes it back.
    Layout();
}

// Never sizes the contents below the sizer's minimum. If the client area is 50 wide and the
// minimum is 80, they are laid out 80 wide and run past the edge instead of squeezing the scroll
// bars. Before the sizer is set, the base class does the work.
bool CViewWindow::Layout() {
    wxSizer* sizer = GetSizer();
    if (sizer == nullptr) return wxFrame::Layout();
    const wxSize client = GetClientSize();
    const wxSize least = sizer->GetMinSize();
    sizer->SetDimension(GetClientAreaOrigin(), wxSize(std::max(client.x, least.x), std::max(client.y, least.y)));
    return true;
}
