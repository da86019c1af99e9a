// The font of the readings: "Letter Gothic MT Bold" from its file
// "Lcb_____.ttf" when the file is in one of the font folders, else a free
// bold monospaced font; as tall as the reading controls allow.
#pragma once

#include <wx/gdicmn.h>

#include <functional>
#include <string>
#include <vector>

constexpr char VOLTWIN_FONT_FILE[] = "Lcb_____.ttf";
constexpr char VOLTWIN_FONT_FACE[] = "Letter Gothic MT Bold";

// The folders searched for the font file, in order: the current folder, the
// data folder's VMX folder, the machine's and the user's font folders.
std::vector<std::string> VoltwinFontFolders();

// A font size tried against a reading control.
struct VoltwinFontFit {
    int pixelHeight;  // the height asked for
    int charHeight;   // the font's character height
    int tenWidths;    // ten average character widths
    bool fits;        // charHeight within the area's height and tenWidths within its width
};

// Measures the font of a pixel height: its character height and average character width.
using VoltwinFontMeasure = std::function<wxSize(int pixelHeight)>;

// Tries the area's height, then 9/10 of the height before (whole pixels), at
// most four heights; stops at the first that fits, else gives the fourth.
VoltwinFontFit VoltwinFitDataFont(wxSize area, const VoltwinFontMeasure& measure);
