// The editor's windows as the window manager stacks them and as GTK routes
// input to them: which window a box or a notice belongs to, modality over a
// running modal dialog, the frame's focus, which its accelerators need, and
// the window decorations wx lays new windows out with.
//
// GTK gives input only to the newest modal window (its grab), and openbox
// keeps a window above another only when it is that one's transient. wx
// makes a dialog transient for its parent alone, so a modal dialog or box
// whose parent is the main window could go behind the monitor or Please Wait
// (both the main window's transients too) at a click on them.
#pragma once

#include <wx/toplevel.h>
#include <wx/window.h>

// From now on every modal window whose owner is not itself modal is made
// transient for the program's window group once it is mapped: the window
// manager then keeps it above every window of the program (the main window,
// the monitor, Please Wait), whichever of them is clicked. A modal window
// over another modal window stays that one's transient. Once per process.
void KeepModalWindowsAboveTheProgram();

// From now on wx never learns a window's decorations from the frame extents
// that the window manager leaves on a window it lets go (openbox sets them to
// 0 when a window closes): wx would keep those for every later window with
// the same decorations, show it before its size is known, and lay it out at
// a few pixels (GTK's warnings on its buttons, pixman's invalid rectangle).
// Once per process.
void KeepWindowDecorationsKnown();

// The newest shown top-level window that is modal (a running modal dialog,
// or one made modal by MakeModalOver), or null when none is.
wxTopLevelWindow* InnermostModalWindow();

// The window a new box or notice belongs to: the innermost modal window, or
// owner when none runs.
wxWindow* BoxOwner(wxWindow* owner);

// Makes window, not yet shown, modal over owner: while it shows, input goes
// to it (owner's modality would hand its clicks and keys to owner), and the
// window manager keeps it above owner.
void MakeModalOver(wxTopLevelWindow* window, wxTopLevelWindow* owner);

// Keeps a window inside frame focused whenever frame can take keys: wx
// looks up the frame's accelerators only for a key that reaches one of its
// windows, and GTK leaves the frame with none focused when the focused one is
// disabled or hidden (the frame disabled during a sensor operation or by Print
// Preview). fallback, a child of frame, then takes the focus.
void KeepFocusInside(wxTopLevelWindow* frame, wxWindow* fallback);
// fallback takes the focus when frame is active, nothing inside it has the
// focus, and fallback can take it.
void FocusWhenNothingFocused(wxTopLevelWindow* frame, wxWindow* fallback);
