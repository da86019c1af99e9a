/*
 * Converts the frame's placement to profile values and back. Reading passes the stored rectangle
 * text through ParseFrameRect, which accepts only the exact fixed layout, and falls back to
 * DefaultFrameRect when it yields nothing. The four flags are separate integers, so a bad
 * rectangle does not affect them. Writing uses the same keys, with FormatFrameRect producing the
 * text.
 */
#include "gpstune/app/frame_placement.h"

#include <cstdio>

#include "gpstune/core/gpstune_profile.h"
#include "platform/ini_profile.h"

namespace {

constexpr int kDefaultSide = 500;
constexpr size_t kFieldWidth = 4;
// Four fields of 4 characters and three blanks: 19.
constexpr size_t kLayoutLength = 4 * kFieldWidth + 3;

// A field of the fixed layout: four digits, or '-' and three digits.
std::optional<int> ParseField(const std::string& text, size_t start) {
    // "0500" gives 500 and "-050" gives -50; a '-' anywhere but in first place fails the digit
    // test. The caller must make sure that four characters exist from start.
    const bool negative = text[start] == '-';
    int value = 0;
    for (size_t i = start + (negative ? 1 : 0); i < start + kFieldWidth; ++i) {
        if (text[i] < '0' || text[i] > '9') return std::nullopt;
        value = value * 10 + (text[i] - '0');
    }
    return negative ? -value : value;
}

}  // namespace

std::string FormatFrameRect(const FrameRect& rect) {
    char text[64];  // four ints of at most 11 characters and three blanks
    // The sign counts towards the width of 4, so -50 is written as "-050". Values from -999 to
    // 9999 fit the layout that ParseFrameRect accepts.
    std::snprintf(text, sizeof text, "%04d %04d %04d %04d", rect.left, rect.top, rect.right, rect.bottom);
    return text;
}

std::optional<FrameRect> ParseFrameRect(const std::string& text) {
    // This test must come first: it keeps every index used in the loop inside the text.
    if (text.size() != kLayoutLength) return std::nullopt;
    int fields[4];
    for (size_t n = 0; n < 4; ++n) {
        const size_t start = n * (kFieldWidth + 1);
        if (n > 0 && text[start - 1] != ' ') return std::nullopt;
        const std::optional<int> value = ParseField(text, start);
        if (!value) return std::nullopt;
        fields[n] = *value;
    }
    const FrameRect rect{fields[0], fields[1], fields[2], fields[3]};
    // An empty or inverted rectangle is refused too, so the caller falls back to the default one.
    if (rect.left >= rect.right || rect.top >= rect.bottom) return std::nullopt;
    return rect;
}

FrameRect DefaultFrameRect(int screenWidth, int screenHeight) {
    // On a 1920 by 1080 screen this gives left 960 - 250 = 710 and top 540 - 250 = 290, so right
    // is 1210 and bottom 790. A side shorter than 500 gives a negative corner.
    const int left = screenWidth / 2 - kDefaultSide / 2;
    const int top = screenHeight / 2 - kDefaultSide / 2;
    return {left, top, left + kDefaultSide, top + kDefaultSide};
}

FramePlacement ReadFramePlacement(int screenWidth, int screenHeight) {
    const std::optional<FrameRect> saved =
        ParseFrameRect(IniProfileGetString(PROFILE_WINDOW_SIZE, PROFILE_WINDOW_RECT, ""));
    FramePlacement placement;
    placement.normal = saved ? *saved : DefaultFrameRect(screenWidth, screenHeight);
    placement.minimized = IniProfileGetInt(PROFILE_WINDOW_SIZE, PROFILE_WINDOW_ICON, PROFILE_WINDOW_ICON_DEFAULT) != 0;
    placement.maximized = IniProfileGetInt(PROFILE_WINDOW_SIZE, PROFILE_WINDOW_MAX, PROFILE_WINDOW_MAX_DEFAULT) != 0;
    placement.toolBar = IniProfileGetInt(PROFILE_WINDOW_SIZE, PROFILE_WINDOW_TOOL, PROFILE_WINDOW_TOOL_DEFAULT) != 0;
    placement.statusBar =
        IniProfileGetInt(PROFILE_WINDOW_SIZE, PROFILE_WINDOW_STATUS, PROFILE_WINDOW_STATUS_DEFAULT) != 0;
    return placement;
}

void WriteFramePlacement(const FramePlacement& placement) {
    IniProfileWriteString(PROFILE_WINDOW_SIZE, PROFILE_WINDOW_RECT, FormatFrameRect(placement.normal));
    IniProfileWriteInt(PROFILE_WINDOW_SIZE, PROFILE_WINDOW_ICON, placement.minimized ? 1 : 0);
    IniProfileWriteInt(PROFILE_WINDOW_SIZE, PROFILE_WINDOW_MAX, placement.maximized ? 1 : 0);
    IniProfileWriteInt(PROFILE_WINDOW_SIZE, PROFILE_WINDOW_TOOL, placement.toolBar ? 1 : 0);
    IniProfileWriteInt(PROFILE_WINDOW_SIZE, PROFILE_WINDOW_STATUS, placement.statusBar ? 1 : 0);
}
