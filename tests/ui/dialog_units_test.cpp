/*
 * Checks the conversion from dialog units to pixels with fixed numbers, then the measuring of base
 * units from a font. A base unit pair stands for 4 horizontal and 8 vertical dialog units, and
 * each result is rounded to the nearest pixel.
 */
#include <gtest/gtest.h>
#include <wx/frame.h>

#include "platform/ui/ui_dialog_units.h"

TEST(DialogUnits, ConvertLikeWindowsMulDiv) {
    struct Case {
        const char* legend;
        UiBaseUnits units;
        int dluX, dluY;
        int pixelsX, pixelsY;
    };
    const Case cases[] = {
        {"one base unit is 4 x 8 dialog units", {9, 17}, 4, 8, 9, 17},
        {"zero", {9, 17}, 0, 0, 0, 0},
        {"exact half rounds up: 2*9/4 = 4.5, 4*17/8 = 8.5", {9, 17}, 2, 4, 5, 9},
        {"below half rounds down: 1*9/4 = 2.25, 1*17/8 = 2.125", {9, 17}, 1, 1, 2, 2},
        {"dialog 298 x 235 with the classic 6 x 13 units", {6, 13}, 298, 235, 447, 382},
        {"negative half rounds away from zero", {9, 17}, -2, -4, -5, -9},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(UiDluToPixelsX(c.units, c.dluX), c.pixelsX) << c.legend;
        EXPECT_EQ(UiDluToPixelsY(c.units, c.dluY), c.pixelsY) << c.legend;
    }
}

TEST(DialogUnits, RectanglesConvertByTheirEdgesSoNeighboursMeet) {
    const UiBaseUnits units{9, 17};
    // Position plus size is converted, not size alone. The shared edge is 3 + 50 = 53 units, or
    // 119.25 pixels, so the left rectangle covers 7 to 118 and the right one starts at 119.
    // Converting the width by itself would give 112.5, rounded to 113, and the two would overlap
    // by a pixel.
    const wxRect left = UiDluRect(units, 3, 38, 50, 12);
    const wxRect right = UiDluRect(units, 53, 38, 5, 12);
    EXPECT_EQ(left.GetRight() + 1, right.GetLeft());
    EXPECT_EQ(left, wxRect(7, 81, 112, 25));  // left 6.75, top 80.75, right 119.25, bottom 106.25
}

TEST(DialogUnits, BaseUnitsComeFromTheDialogFontAsWindowsMeasuresThem) {
    UiDialogTemplate dialog{};
    dialog.fontFace = "Microsoft Sans Serif";
    dialog.fontPoints = 10;
    dialog.fontWeight = 700;
    const wxFont font = UiDialogFont(dialog);
    EXPECT_EQ(font.GetFaceName(), "DejaVu Sans");
    EXPECT_EQ(font.GetWeight(), wxFONTWEIGHT_BOLD);
    EXPECT_EQ(font.GetPointSize(), 10);

    wxFrame frame(nullptr, wxID_ANY, "measure");
    int width = 0, height = 0;
    frame.GetTextExtent("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz", &width, &height, nullptr, nullptr,
                        &font);
    const UiBaseUnits units = UiMeasureBaseUnits(font);
    // The text has 52 letters, so width / 26 is twice the average letter width, and adding 1
    // before halving rounds it. A width of 470 gives 18, then 19 / 2 = 9.
    EXPECT_EQ(units.x, (width / 26 + 1) / 2);
    EXPECT_EQ(units.y, height);

    dialog.fontWeight = 400;
    const UiBaseUnits normal = UiMeasureBaseUnits(UiDialogFont(dialog));
    EXPECT_LE(normal.x, units.x) << "a bold face is at least as wide";
    dialog.fontPoints = 20;
    EXPECT_GT(UiMeasureBaseUnits(UiDialogFont(dialog)).y, normal.y) << "a larger font has larger units";
}
