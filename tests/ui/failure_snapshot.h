// What a failing GUI test keeps in its folder, taken at its first failure:
// "failure-screen.png", a screenshot of the whole screen, and
// "failure-windows.txt", every window of the X server with its name, map
// state and window manager state, and the window manager's stacking order.
// Call once, at namespace scope, in the test program:
//   const bool snapshot = KeepScreenOnFailure();
#pragma once

#include <string>

bool KeepScreenOnFailure();

// The window tree of the display as text, one window per line, indented by depth.
std::string WindowTreeText();
