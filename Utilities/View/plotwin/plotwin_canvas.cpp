/*
 * Puts the window's backing image on screen and hands user input to the window. A paint first lets
 * the window finish pending drawing, then copies its raster into a bitmap and draws that. All plot
 * state stays with the owner; only the bitmap is kept here, to be reused between paints.
 */
#include "Utilities/View/plotwin/plotwin_canvas.h"

#include <wx/dcclient.h>
#include <wx/rawbmp.h>

#include "Utilities/View/plotwin/plotwin_keys.h"
#include "Utilities/View/plotwin/plotwin_window.h"

namespace {

// X key codes of the evdev driver are the PC scan codes plus 8.
constexpr int kXKeycodeOffset = 8;

}  // namespace

// Raw code 38 becomes scan code 30; values below 8 cannot be converted and give -1.
int PlotScanCode(const wxKeyEvent& event) {
    const int raw = static_cast<int>(event.GetRawKeyFlags());
    return raw >= kXKeycodeOffset ? raw - kXKeycodeOffset : -1;
}

PlotCanvas::PlotCanvas(CViewWindow* owner, wxWindow* parent)
    : wxWindow(parent, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxWANTS_CHARS | wxFULL_REPAINT_ON_RESIZE),
      owner_(owner) {
    SetBackgroundStyle(wxBG_STYLE_PAINT);
    Bind(wxEVT_PAINT, &PlotCanvas::OnPaint, this);
    Bind(wxEVT_KEY_DOWN, &PlotCanvas::OnKeyDown, this);
    Bind(wxEVT_KEY_UP, &PlotCanvas::OnKeyUp, this);
    Bind(wxEVT_MOTION, &PlotCanvas::OnMotion, this);
    Bind(wxEVT_SIZE, &PlotCanvas::OnSize, this);
}

void PlotCanvas::CopyImage() {
    const PlotRaster& raster = owner_->Raster();
    const int width = raster.Width();
    const int height = raster.Height();
    if (width <= 0 || height <= 0) return;
    // The bitmap is created anew only when the raster's size has changed.
    if (!shown_.IsOk() || shown_.GetWidth() != width || shown_.GetHeight() != height) {
        shown_.Create(width, height, 24);
    }
    wxNativePixelData data(shown_);
    if (!data) return;
    wxNativePixelData::Iterator rowStart(data);
    for (int y = 0; y < height; ++y) {
        // Rows are stepped from a separate iterator, because pixel has moved to the end of its row
        // by the time the next one starts.
        wxNativePixelData::Iterator pixel = rowStart;
        const PlotColor* row = raster.Row(y);
        for (int x = 0; x < width; ++x, ++pixel) {
            // A colour holds red, green and blue from the high byte down: 0x102030 gives 0x10,
            // 0x20 and 0x30. The casts drop the higher bits.
            pixel.Red() = static_cast<unsigned char>(row[x] >> 16);
            pixel.Green() = static_cast<unsigned char>(row[x] >> 8);
            pixel.Blue() = static_cast<unsigned char>(row[x]);
        }
        rowStart.OffsetY(data, 1);
    }
}

void PlotCanvas::OnPaint(wxPaintEvent&) {
    // wxWidgets requires the paint DC in every paint handler, so it is created even when nothing
    // is drawn.
    wxPaintDC dc(this);
    if (owner_->IsIconized()) return;
    owner_->RenderPending();
    CopyImage();
    if (shown_.IsOk()) dc.DrawBitmap(shown_, 0, 0);
}

void PlotCanvas::OnKeyDown(wxKeyEvent& event) {
    const int virtualKey = PlotVirtualKey(event.GetKeyCode(), PlotScanCode(event));
    // Keys outside the table go on to the accelerators (Space, Ctrl+O, F2, ...).
    if (virtualKey == 0) {
        event.Skip();
        return;
    }
    owner_->KeyDown(virtualKey, 1);
}

void PlotCanvas::OnKeyUp(wxKeyEvent& event) {
    owner_->KeyUp(PlotVirtualKey(event.GetKeyCode(), PlotScanCode(event)));
    event.Skip();
}

void PlotCanvas::OnMotion(wxMouseEvent& event) {
    owner_->MouseMove(event.GetX(), event.GetY());
    event.Skip();
}

void PlotCanvas::OnSize(wxSizeEvent& event) {
    owner_->ComputeLayout();
    event.Skip();
}
