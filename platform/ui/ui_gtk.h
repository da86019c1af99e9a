// The few places where the program layer talks to GTK itself.
#pragma once

#include <wx/textctrl.h>
#include <wx/toplevel.h>
#include <wx/window.h>

// Template controls: the theme's padding and minimum sizes are made for
// controls laid out by their own size, and eat the room that a dialog-unit
// layout gives the text. Controls inside window get the slim padding and no
// minimum sizes, so that a field shows the text that fits its width in
// dialog units.
void UiUseTemplateStyle(wxWindow* window);

// Gives a top-level window that was never shown its own size as its
// allocation. Shown otherwise, it is laid out once at 2 x 1 pixels while the
// window manager reports the frame's extents, and GTK complains about the
// menu bars, tool bars, scroll bars and boxes squeezed below their minimum.
void UiPrepareFirstShow(wxTopLevelWindow* window);

// Side margins of a multi-line text box, in pixels, kept for any text it
// shows (GTK's text view does not draw wx's paragraph indents).
void UiSetTextMargins(wxTextCtrl* text, int left, int right);
