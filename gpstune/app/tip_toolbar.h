// The main frame's tool bar with its own tips: a light-yellow popup below
// the pointer once it rests on a button, and the button's prompt in the
// frame's status bar at once (tip_logic.h). The framework's tool tips and
// fly-by help stay off. The pointer is followed by a short poll while it is
// over a button: the native bar reports only entering and leaving enabled
// buttons, so the poll finds the button under the pointer itself.
#pragma once

#include <wx/popupwin.h>
#include <wx/stopwatch.h>
#include <wx/timer.h>
#include <wx/toolbar.h>

#include <memory>

#include "gpstune/app/tip_logic.h"
#include "platform/ui/ui_resources.h"

// The bordered popup that shows a tip's text.
class TipWindow : public wxPopupWindow {
public:
    explicit TipWindow(wxWindow* owner);
    // Shows text with its top left corner placed for the pointer at cursor.
    void ShowText(const wxString& text, TipPoint cursor);

private:
    void OnPaint(wxPaintEvent& event);
};

class TipToolBar : public wxToolBar, private TipActions {
public:
    // Prompts and tips are the two lines of each command's string in strings.
    TipToolBar(wxFrame* frame, wxWindowID id, const UiStringTable& strings);
    ~TipToolBar() override;

    // The buttons, in order, from logical command ids (0: a separator), each
    // with the next of images; then lays the bar out.
    void AddCommands(const int* commands, int count, const wxBitmap* images);

    // The tip shown now (null when none) and the logic's state, for tests.
    const TipWindow* ShownTip() const { return shown_ ? tip_ : nullptr; }
    const TipLogic& Logic() const { return logic_; }

private:
    // The frame is the active, enabled main window and not minimised.
    bool WindowActive() const;
    // The logical id of the button under the pointer; 0 for none or a separator.
    int CommandUnderPointer() const;
    // The native bar's notice of the pointer entering an enabled button or leaving it.
    void OnMouseEnter(int toolId) override;
    // Pointer moves over the bar, also over disabled buttons.
    void OnPointerOverBar(wxMouseEvent& event);
    // Polls the pointer while it is over a button or a tip is pending or shown.
    void FollowPointer();
    void OnPoll(wxTimerEvent&) { Poll(); }
    // Follows the pointer and the left button and lets time pass.
    void Poll();
    void OnIdle(wxIdleEvent& event);

    void ShowTip(int command, TipPoint cursor) override;
    void HideTip() override;
    void ShowPrompt(int command) override;
    void ClearPrompt() override;

    wxFrame* frame_;
    const UiStringTable& strings_;
    TipLogic logic_{*this};
    TipWindow* tip_;
    bool shown_ = false;
    int hovered_ = 0;  // logical id of the button under the pointer
    bool pressed_ = false;
    TipPoint lastPointer_{-1, -1};
    wxTimer poll_;
    wxStopWatch sincePoll_;
};
