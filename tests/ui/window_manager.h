// openbox on the test program's X server, so that windows get real states,
// decorations and focus. Call once, at namespace scope, in the test program:
//   const bool windowManager = UseWindowManager();
// The tests start once openbox manages windows.
#pragma once

bool UseWindowManager();
