// A label drawn by the program layer itself, as a dialog's static control:
// text aligned left, centred or right (wxALIGN_LEFT, wxALIGN_CENTRE_HORIZONTAL,
// wxALIGN_RIGHT), either centred vertically on one line
// (wxALIGN_CENTRE_VERTICAL) or broken into lines at blanks to fit the width,
// from the top. '&' marks a mnemonic ("&&" is a plain '&'). Colours and font
// are the window's own. A margin keeps the text off the left and right edges.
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

    bool AcceptsFocus() const override { return false; }

private:
    wxBorder GetDefaultBorder() const override { return wxBORDER_NONE; }
    wxSize DoGetBestClientSize() const override;
    void OnPaint(wxPaintEvent& event);

    int margin_ = 0;
};
