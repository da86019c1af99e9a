// Dialog units, measured from the dialog font as Windows does: a horizontal
// unit is a quarter of the font's average character width, a vertical unit an
// eighth of its character height. Conversions round half away from zero.
#pragma once

#include <wx/font.h>
#include <wx/gdicmn.h>

#include "platform/ui/ui_resources.h"

// Base units in pixels: average width of the 52 letters, rounded as Windows
// does ((width of all 52 / 26 + 1) / 2), and the character height.
struct UiBaseUnits {
    int x;
    int y;
};

UiBaseUnits UiMeasureBaseUnits(const wxFont& font);

int UiDluToPixelsX(UiBaseUnits units, int dlu);
int UiDluToPixelsY(UiBaseUnits units, int dlu);
// A rectangle in dialog units to pixels, by its edges, so that controls that
// meet in dialog units meet in pixels.
wxRect UiDluRect(UiBaseUnits units, int x, int y, int width, int height);

// The dialog's font. Windows dialog faces ("Microsoft Sans Serif", "MS Sans
// Serif", "MS Shell Dlg", "Tahoma") become "DejaVu Sans".
wxFont UiDialogFont(const UiDialogTemplate& dialog);
