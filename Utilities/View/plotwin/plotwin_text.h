// Text drawn into the backing image: the trace names in the window's font.
#pragma once

#include <wx/font.h>
#include <wx/string.h>

#include "Utilities/View/plotwin/plotwin_raster.h"

// Writes text with its top left corner at x, y in color over what is there
// (a transparent background). Allocates (a scratch bitmap): for full repaints only.
void DrawTextInto(PlotRaster& raster, const wxFont& font, const wxString& text, int x, int y, PlotColor color);
