/*
 * Draws text by rendering it white on black in a scratch bitmap, then using each pixel's
 * brightness as the coverage with which PlotRaster blends the wanted colour.
 */
#include "Utilities/View/plotwin/plotwin_text.h"

#include <wx/bitmap.h>
#include <wx/dcmemory.h>
#include <wx/image.h>

void DrawTextInto(PlotRaster& raster, const wxFont& font, const wxString& text, int x, int y, PlotColor color) {
    if (text.empty()) return;
    // The text is measured first because the bitmap must be created at its size.
    wxMemoryDC measure;
    measure.SetFont(font);
    const wxSize size = measure.GetTextExtent(text);
    if (size.x <= 0 || size.y <= 0) return;
    // White text on black: each pixel's brightness is the text's coverage there.
    wxBitmap bitmap(size.x, size.y, 24);
    {
        // The inner scope destroys the DC, which releases the bitmap before it is converted.
        wxMemoryDC dc(bitmap);
        dc.SetBackground(*wxBLACK_BRUSH);
        dc.Clear();
        dc.SetFont(font);
        dc.SetTextForeground(*wxWHITE);
        dc.DrawText(text, 0, 0);
    }
    const wxImage image = bitmap.ConvertToImage();
    for (int row = 0; row < size.y; ++row) {
        for (int column = 0; column < size.x; ++column) {
            const int coverage = (image.GetRed(column, row) + image.GetGreen(column, row) + image.GetBlue(column, row)) / 3;
            raster.Blend(x + column, y + row, color, coverage);
        }
    }
}
