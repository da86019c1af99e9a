// The tool under a point of a native tool bar. The window system tells a bar
// only of the pointer entering an enabled button, and wx gives no button
// rectangles on GTK: the bar's own items are asked for their places.
#pragma once

#include <wx/gdicmn.h>
#include <wx/toolbar.h>

// The tool whose item holds point (screen coordinates), separators included;
// null when none does.
const wxToolBarToolBase* ToolAtScreenPoint(const wxToolBar& bar, wxPoint point);
