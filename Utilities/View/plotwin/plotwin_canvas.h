// The plot area of the plot window: shows the window's backing image when
// painted and passes keys, pointer moves and size changes to the window.
#pragma once

#include <wx/bitmap.h>
#include <wx/window.h>

class CViewWindow;

class PlotCanvas : public wxWindow {
public:
    PlotCanvas(CViewWindow* owner, wxWindow* parent);

    bool AcceptsFocus() const override { return true; }

private:
    void OnPaint(wxPaintEvent& event);
    void OnKeyDown(wxKeyEvent& event);
    void OnKeyUp(wxKeyEvent& event);
    void OnMotion(wxMouseEvent& event);
    void OnSize(wxSizeEvent& event);
    // Copies the backing image into shown_ (kept between paints).
    void CopyImage();

    CViewWindow* owner_;
    wxBitmap shown_;
};

// The PC scan code of a key event, or -1 when the platform gives none.
int PlotScanCode(const wxKeyEvent& event);
