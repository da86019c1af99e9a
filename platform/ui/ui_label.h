// A label drawn by the program layer itself, as a dialog's static control:
// text aligned left, centred or right (wxALIGN_LEFT, wxALIGN_CENTRE_HORIZONTAL,
// wxALIGN_RIGHT), either centred vertically on one line
// (wxALIGN_CENTRE_VERTICAL) or broken into lines at blanks to fit the width,
// from the top. '&' marks a mnemonic ("&&" is a plain '&'). Colours and font
// are the window's own. A margin keeps the text off the left and right edges.
// Alt and the mnemonic letter move the focus to the
// control that follows the label in the Tab order, once the label's parent
// takes label mnemonics (UiEnableLabelMnemonics).
#pragma once

#include <wx/control.h>
#include <wx/dc.h>

class UiLabel : public wxControl {
public:
    UiLabel(wxWindow* parent, wxWindowID id, const wxString& label, long style);

    void SetLabel(const wxString& label) override;
    // The text as drawn in a given width: the label without its mnemonic
    // marks and without the line end it may close with (CR LF, LF or CR),
    // with the blanks where lines break turned into newlines.
    wxString WrappedText(int width) const;

    // Pixels kept clear at the left and right edges (0 at first).
    void SetMargin(int pixels);
    // Draws the label as its paint handler does, on any device context.
    void Draw(wxDC& dc) const;
    // The font the text is drawn in: the window's, made smaller point by
    // point while a one-line label's text is wider than the label.
    wxFont DrawingFont() const;

    bool AcceptsFocus() const override { return false; }
    // The control that the mnemonic focuses: the first after the label in
    // the Tab order that is shown, enabled and a Tab stop; null when none is.
    wxWindow* FollowingControl() const;

private:
    wxBorder GetDefaultBorder() const override { return wxBORDER_NONE; }
    wxSize DoGetBestClientSize() const override;
    void OnPaint(wxPaintEvent& event);

    int margin_ = 0;
};

// Alt+letter pressed anywhere in parent moves the focus as the mnemonic of
// the label among parent's children that carries the letter.
void UiEnableLabelMnemonics(wxWindow* parent);
