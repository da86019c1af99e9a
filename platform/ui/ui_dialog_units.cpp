/*
 * Picks the dialog's font and converts dialog units to pixels. UiDialogFont makes the font,
 * UiMeasureBaseUnits measures it, and the conversions scale by the result, so the units must come
 * from the same font that the controls use.
 */
#include "platform/ui/ui_dialog_units.h"

#include <wx/dcmemory.h>
#include <wx/bitmap.h>

#include <cstdlib>
#include <strings.h>

namespace {

// a * b / c rounded half away from zero, as Windows' MulDiv.
int MulDiv(int a, int b, int c) {
    // Widened before multiplying, so the product can't overflow int. For 7 * 6 / 4 it is 42, and
    // (42 + 2) / 4 gives 11; for -7 it is -42, and (-42 - 2) / 4 gives -11.
    const long long product = static_cast<long long>(a) * b;
    const long long half = c / 2;
    return static_cast<int>(product >= 0 ? (product + half) / c : (product - half) / c);
}

const char* FreeFace(const char* face) {
    static const char* const kWindowsFaces[] = {"Microsoft Sans Serif", "MS Sans Serif", "MS Shell Dlg",
                                                "MS Shell Dlg 2", "Tahoma"};
    for (const char* windowsFace : kWindowsFaces) {
        if (strcasecmp(face, windowsFace) == 0) return "DejaVu Sans";
    }
    return face;
}

}  // namespace

UiBaseUnits UiMeasureBaseUnits(const wxFont& font) {
    wxBitmap bitmap(1, 1);
    wxMemoryDC dc(bitmap);
    dc.SetFont(font);
    const wxSize letters = dc.GetTextExtent("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz");
    // A total width of 364 pixels gives 364 / 26 = 14, then (14 + 1) / 2 = 7.
    return UiBaseUnits{(letters.x / 26 + 1) / 2, dc.GetFontMetrics().height};
}

int UiDluToPixelsX(UiBaseUnits units, int dlu) { return MulDiv(dlu, units.x, 4); }

int UiDluToPixelsY(UiBaseUnits units, int dlu) { return MulDiv(dlu, units.y, 8); }

wxRect UiDluRect(UiBaseUnits units, int x, int y, int width, int height) {
    const int left = UiDluToPixelsX(units, x);
    const int top = UiDluToPixelsY(units, y);
    // With units.x of 6, x = 1 and width = 1 put the edges at 2 and 3, so the width is 1;
    // converted alone it would be 2 and overlap its neighbour.
    return wxRect(left, top, UiDluToPixelsX(units, x + width) - left, UiDluToPixelsY(units, y + height) - top);
}

wxFont UiDialogFont(const UiDialogTemplate& dialog) {
    wxFontInfo info(dialog.fontPoints > 0 ? dialog.fontPoints : 9);
    info.FaceName(FreeFace(dialog.fontFace != nullptr ? dialog.fontFace : "MS Shell Dlg"));
    if (dialog.fontWeight >= 600) info.Bold();
    return wxFont(info);
}
