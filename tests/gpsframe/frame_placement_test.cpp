/*
 * Checks how the frame's rectangle and its four flags are turned into INI text and read back. The
 * rectangle's text is tested on its own first, then through a profile file. Writing does not
 * refuse wide coordinates, but reading takes just the fixed layout of four four-character fields,
 * so a rectangle too wide for it is saved whole and later replaced by a centred default.
 */
#include "gpstune/app/frame_placement.h"

#include <gtest/gtest.h>

#include "gpstune/core/gpstune_profile.h"
#include "platform/ini_profile.h"
#include "tests/support/test_files.h"

namespace {

// The profile functions take no handle: they work on the one file opened here, so it has to be
// open before a test body runs.
class FramePlacementProfile : public testing::Test {
protected:
    void SetUp() override { ASSERT_EQ(IniProfileOpen("Gpstune.INI"), 1); }
    void TearDown() override { IniProfileClose(); }
};

TEST(FrameRectText, FormatsInTheFixedLayoutAndReadsItBack) {
    const FrameRect rect{8, 16, 708, 516};
    EXPECT_EQ(FormatFrameRect(rect), "0008 0016 0708 0516");
    EXPECT_EQ(ParseFrameRect("0008 0016 0708 0516"), rect);
    EXPECT_EQ(ParseFrameRect("-008 -016 0708 0516"), (FrameRect{-8, -16, 708, 516}));
}

TEST(FrameRectText, WideCoordinatesAreWrittenWholeAndReadAsNoRectangle) {
    const FrameRect wide{-1000, -1000, 99999, 99999};
    EXPECT_EQ(FormatFrameRect(wide), "-1000 -1000 99999 99999");
    // Written as a subtraction because 2147483648 does not fit an int and so cannot be negated as
    // one.
    const FrameRect extreme{-2147483647 - 1, 0, 2147483647, 1};
    EXPECT_EQ(FormatFrameRect(extreme), "-2147483648 0000 2147483647 0001");
}

TEST(FrameRectText, AnyOtherTextIsNoRectangle) {
    // The layout is 19 characters with blanks at offsets 4, 9 and 14, and a minus may only lead
    // its field.
    const struct {
        const char* legend;
        const char* text;
    } rows[] = {
        {"empty", ""},
        {"short", "12"},
        {"cut after three numbers", "0008 0016 0708"},
        {"wide coordinates", "-1000 -1000 99999 99999"},
        {"words", "left top right bottom"},
        {"letter in a field", "0008 00x6 0708 0516"},
        {"comma for a blank", "0008,0016 0708 0516"},
        {"trailing text", "0008 0016 0708 0516 "},
        {"minus inside a field", "00-8 0016 0708 0516"},
        {"right not past left", "0708 0016 0008 0516"},
        {"bottom not past top", "0008 0516 0708 0516"},
    };
    for (const auto& row : rows) EXPECT_FALSE(ParseFrameRect(row.text).has_value()) << row.legend;
}

TEST(FrameRectText, DefaultIsA500SquareCentredRoundingHalvesDown) {
    // 1280 / 2 - 250 is 390 and 1024 / 2 - 250 is 262. Integer division drops the half of 801,
    // giving 400 - 250 = 150.
    EXPECT_EQ(DefaultFrameRect(1280, 1024), (FrameRect{390, 262, 890, 762}));
    EXPECT_EQ(DefaultFrameRect(801, 601), (FrameRect{150, 50, 650, 550}));
}

TEST_F(FramePlacementProfile, WithoutTheSectionTheWindowIsCentredNormalWithBothBars) {
    const FramePlacement placement = ReadFramePlacement(1280, 1024);
    EXPECT_EQ(placement.normal, DefaultFrameRect(1280, 1024));
    EXPECT_FALSE(placement.minimized);
    EXPECT_FALSE(placement.maximized);
    EXPECT_TRUE(placement.toolBar);
    EXPECT_TRUE(placement.statusBar);
}

TEST_F(FramePlacementProfile, WritesEveryKeyAndReadsThemBack) {
    // Tool bar off with status bar on would reveal a swap of the two keys.
    WriteFramePlacement({{8, 16, 708, 516}, true, true, false, true});
    EXPECT_EQ(ReadWholeFile("Gpstune.INI"),
              "[Window size]\nRect=0008 0016 0708 0516\nicon=1\nmax=1\ntool=0\nstatus=1\n");
    const FramePlacement placement = ReadFramePlacement(1280, 1024);
    EXPECT_EQ(placement.normal, (FrameRect{8, 16, 708, 516}));
    EXPECT_TRUE(placement.minimized);
    EXPECT_TRUE(placement.maximized);
    EXPECT_FALSE(placement.toolBar);
    EXPECT_TRUE(placement.statusBar);
}

TEST_F(FramePlacementProfile, AnUnreadableRectGivesTheDefaultAndKeepsTheOtherKeys) {
    // The last text has the full 19 characters, so it is refused for its contents and not for its
    // length.
    for (const char* text : {"", "12", "-1000 -1000 99999 99999", "garbage text here!!"}) {
        IniProfileWriteString(PROFILE_WINDOW_SIZE, PROFILE_WINDOW_RECT, text);
        IniProfileWriteInt(PROFILE_WINDOW_SIZE, PROFILE_WINDOW_MAX, 1);
        const FramePlacement placement = ReadFramePlacement(1024, 768);
        EXPECT_EQ(placement.normal, DefaultFrameRect(1024, 768)) << '"' << text << '"';
        EXPECT_TRUE(placement.maximized) << '"' << text << '"';
    }
}

}  // namespace
