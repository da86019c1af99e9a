// Where Plotwin talks to GTK, the toolkit under wx, itself.
#pragma once

#include <wx/scrolbar.h>

// A left click in the bar's trough pages toward the click, as a click in a
// trough does on the classic desktop, whatever the theme's
// gtk-primary-button-warps-slider says (which jumps the thumb to the click).
// Other widgets keep the setting.
void PlotPageOnTroughClicks(wxScrollBar* bar);
