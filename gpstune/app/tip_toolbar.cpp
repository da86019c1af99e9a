/*
 * Feeds a TipLogic from the real pointer and carries out what it decides, with a popup for tips
 * and the frame's status bar for prompts. Pointer events over the bar start a timer; each poll
 * then finds the button under the pointer, reports presses, moves and elapsed time to the logic,
 * and stops the timer when nothing is left to follow. Idle updates reuse the button found by the
 * last poll. The logic calls back through the private TipActions overrides.
 */
#include "gpstune/app/tip_toolbar.h"

#include <wx/app.h>
#include <wx/dcclient.h>
#include <wx/frame.h>
#include <wx/settings.h>
#include <wx/utils.h>

#include "gpstune/app/toolbar_hit_test.h"
#include "platform/ui/ui_ids.h"

namespace {

const wxColour kTipBackColor(255, 255, 128);
constexpr int kTipMargin = 3;
constexpr int kPollMs = 40;
// Used where the platform reports no menu-bar height.
constexpr int kFallbackMenuHeight = 19;

wxFont TipFont() { return wxSystemSettings::GetFont(wxSYS_ANSI_VAR_FONT); }

// The distance between the pointer and the tip: the menu-bar height plus 5.
int TipGap() {
    // GetMetric gives -1 for a metric the platform lacks, hence the test for a positive value.
    const int menu = wxSystemSettings::GetMetric(wxSYS_MENU_Y);
    return (menu > 0 ? menu : kFallbackMenuHeight) + 5;
}

}  // namespace

TipWindow::TipWindow(wxWindow* owner) : wxPopupWindow(owner, wxBORDER_SIMPLE) {
    SetBackgroundColour(kTipBackColor);
    SetFont(TipFont());
    Bind(wxEVT_PAINT, &TipWindow::OnPaint, this);
}

void TipWindow::ShowText(const wxString& text, TipPoint cursor) {
    // The label is only storage here: OnPaint reads the text back from it.
    SetLabel(text);
    // SetSize takes the outer size, so the border is added to the text and its margins. A text 60
    // wide with a border of 2 in all gives 60 + 6 + 2 = 68.
    const wxSize border = GetSize() - GetClientSize();
    const wxSize textSize = GetTextExtent(text);
    const TipSize size{textSize.x + 2 * kTipMargin + border.x, textSize.y + 2 * kTipMargin + border.y};
    const wxSize screen = wxGetDisplaySize();
    const TipPoint at = TipPosition(cursor, size, {screen.x, screen.y}, TipGap());
    SetSize(at.x, at.y, size.width, size.height);
    Show();
    Raise();
    Refresh();
    Update();
}

void TipWindow::OnPaint(wxPaintEvent&) {
    wxPaintDC dc(this);
    dc.SetFont(GetFont());
    dc.SetTextForeground(*wxBLACK);
    dc.SetBackgroundMode(wxBRUSHSTYLE_TRANSPARENT);
    dc.DrawLabel(GetLabel(), wxRect(GetClientSize()), wxALIGN_CENTER);
}

TipToolBar::TipToolBar(wxFrame* frame, wxWindowID id, const UiStringTable& strings)
    : wxToolBar(frame, id, wxDefaultPosition, wxDefaultSize, static_cast<long>(wxTB_HORIZONTAL | wxTB_FLAT | wxTB_NODIVIDER)),
      frame_(frame),
      strings_(strings),
      tip_(new TipWindow(this)),
      poll_(this) {
    SetToolBitmapSize(wxSize(16, 15));
    Bind(wxEVT_TIMER, &TipToolBar::OnPoll, this);
    Bind(wxEVT_IDLE, &TipToolBar::OnIdle, this);
    // A disabled button gets no pointer events: they reach the bar, which
    // finds the button under the pointer itself.
    Bind(wxEVT_MOTION, &TipToolBar::OnPointerOverBar, this);
    Bind(wxEVT_ENTER_WINDOW, &TipToolBar::OnPointerOverBar, this);
}

TipToolBar::~TipToolBar() { poll_.Stop(); }

void TipToolBar::AddCommands(const int* commands, int count, const wxBitmap* images) {
    for (int n = 0; n < count; ++n) {
        // A separator uses up no image, so images must hold one bitmap for each nonzero command,
        // not one for each entry.
        if (commands[n] == 0) {
            AddSeparator();
            continue;
        }
        // No short help: that would turn on the framework's own tip.
        AddTool(UiWxId(commands[n]), "", *images++);
    }
    Realize();
}

bool TipToolBar::WindowActive() const {
    return wxTheApp->GetTopWindow() == static_cast<wxWindow*>(frame_) && frame_->IsActive() && frame_->IsEnabled() &&
           !frame_->IsIconized();
}

int TipToolBar::CommandUnderPointer() const {
    const wxToolBarToolBase* tool = ToolAtScreenPoint(*this, wxGetMousePosition());
    return tool == nullptr || tool->IsSeparator() ? 0 : UiLogicalId(tool->GetId());
}

void TipToolBar::OnMouseEnter(int) {
    // The framework's fly-by help is not called for: the bar shows its own.
    FollowPointer();
}

void TipToolBar::OnPointerOverBar(wxMouseEvent& event) {
    event.Skip();
    FollowPointer();
}

void TipToolBar::FollowPointer() {
    if (!poll_.IsRunning()) {
        // A point the pointer is unlikely to be at, so that the first poll counts as a move and
        // starts the rest time.
        lastPointer_ = {-1, -1};
        sincePoll_.Start();
        poll_.Start(kPollMs);
    }
    Poll();
}

void TipToolBar::Poll() {
    hovered_ = CommandUnderPointer();
    const bool active = WindowActive();
    const bool left = wxGetMouseState().LeftIsDown();
    // pressed_ makes one ButtonDown of a press that many polls see. The release is reported
    // wherever the pointer is by then, or the logic would go on taking the button as down.
    if (left && !pressed_ && hovered_ != 0) {
        pressed_ = true;
        logic_.ButtonDown();
    } else if (!left && pressed_) {
        pressed_ = false;
        logic_.ButtonUp();
    }
    const wxPoint mouse = wxGetMousePosition();
    const TipPoint pointer{mouse.x, mouse.y};
    // Only a changed position is passed on. MouseMove restarts the rest time, so a call at every
    // 40 ms poll would keep it from ever reaching kTipDelayMs.
    if (!(pointer == lastPointer_)) {
        lastPointer_ = pointer;
        logic_.MouseMove(pointer, hovered_, active);
    }
    logic_.Tick(static_cast<int>(sincePoll_.Time()), pointer, active);
    sincePoll_.Start();
    // A held button keeps the poll alive until its release is seen, and a pending or shown tip
    // until the logic has dropped it.
    if (hovered_ == 0 && !pressed_ && logic_.TipCommand() == 0 && logic_.ShownCommand() == 0) poll_.Stop();
}

void TipToolBar::OnIdle(wxIdleEvent& event) {
    event.Skip();
    logic_.Idle(hovered_, WindowActive());
}

void TipToolBar::ShowTip(int command, TipPoint cursor) {
    const wxString text = UiStringTip(strings_, command);
    // The logic already counts this command as shown and will not ask again until the tip is
    // cancelled; shown_ stays false, so ShownTip() gives null.
    if (text.empty()) return;
    tip_->ShowText(text, cursor);
    shown_ = true;
}

void TipToolBar::HideTip() {
    tip_->Hide();
    shown_ = false;
}

void TipToolBar::ShowPrompt(int command) { frame_->DoGiveHelp(UiStringPrompt(strings_, command), true); }

void TipToolBar::ClearPrompt() { frame_->DoGiveHelp(wxString(), false); }
