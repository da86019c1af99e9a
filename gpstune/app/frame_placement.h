// The main frame's placement as the profile section "Window size" keeps it:
// the normal (restored) rectangle as "Rect" text, the minimised and maximised
// state, and whether the tool bar and status bar are shown. wx-free.
#pragma once

#include <optional>
#include <string>

struct FrameRect {
    int left;
    int top;
    int right;
    int bottom;
    bool operator==(const FrameRect&) const = default;
};

struct FramePlacement {
    FrameRect normal;
    bool minimized;
    // Maximised, or minimised from maximised (restoring maximises it).
    bool maximized;
    bool toolBar;
    bool statusBar;
};

// "%04d %04d %04d %04d"; coordinates that need more than four characters
// come out longer, never cut.
std::string FormatFrameRect(const FrameRect& rect);
// The rectangle of a "Rect" text in the fixed layout (four numbers of four
// characters at positions 0, 5, 10 and 15, left < right, top < bottom);
// nothing for any other text.
std::optional<FrameRect> ParseFrameRect(const std::string& text);
// 500 by 500, centred on a screen of that size.
FrameRect DefaultFrameRect(int screenWidth, int screenHeight);

// The section read from the profile; a missing or unreadable "Rect" gives
// the default rectangle on that screen.
FramePlacement ReadFramePlacement(int screenWidth, int screenHeight);
// Writes "Rect", "icon", "max", "tool" and "status".
void WriteFramePlacement(const FramePlacement& placement);
