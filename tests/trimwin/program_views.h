// What the whole-program Trimwin tests read of a running Trimwin: its
// engine's traces and parts of its dialog's pixels.
#pragma once

#include <string>

#include "tests/voltwin/program_session.h"

// How often a line occurs in the standard output of the first Trimwin (its engine's traces).
inline int TraceCount(const std::string& line) {
    const std::string text = TextOf("trimwin1.out");
    int count = 0;
    for (size_t at = 0; (at = text.find(line, at)) != std::string::npos; at += line.size()) ++count;
    return count;
}

// A part of the dialog in its template's dialog units (253 x 201): its pixels.
inline std::string DialogPixels(const std::string& window, int x, int y, int width, int height) {
    const auto [w, h] = ProgramSession::WindowSize(window);
    return ProgramSession::Pixels(window, x * w / 253, y * h / 201, width * w / 253, height * h / 201);
}
