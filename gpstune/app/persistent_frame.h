// A frame that keeps its place between runs in the profile section
// "Window size" (frame_placement.h): the normal rectangle, the minimised and
// maximised state and whether its tool bar and status bar are shown. The
// first Show applies what was saved (the normal rectangle before the window
// is shown; the maximised state once the window manager has it up, at its
// first activation); Destroy saves it.
#pragma once

#include <wx/frame.h>

#include "gpstune/app/frame_placement.h"

class PersistentFrame : public wxFrame {
public:
    PersistentFrame(const wxString& title, long style = wxDEFAULT_FRAME_STYLE);

    bool Show(bool show = true) override;
    bool Destroy() override;

    // The rectangle the window has when neither minimised nor maximised.
    const FrameRect& NormalRect() const { return normal_; }
    // What Destroy would save now.
    FramePlacement CurrentPlacement() const;

private:
    void RestorePlacement();
    void PlaceAtFirstActivation(wxActivateEvent& event);
    void TrackNormalRect(wxEvent& event);

    bool firstTime_ = true;
    // The saved rectangle has been applied to the shown window.
    bool placed_ = false;
    FrameRect normal_{0, 0, 0, 0};
    // Maximised when last neither minimised nor in a change of state.
    bool maximized_ = false;
    // The saved maximised state has been asked for and not yet reported.
    bool maximizing_ = false;
};
