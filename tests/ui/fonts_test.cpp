/*
 * Checks which files are accepted as private fonts and which font is used when the wanted face is
 * unavailable.
 */
#include <gtest/gtest.h>

#include "platform/ui/ui_fonts.h"
#include "tests/support/test_files.h"

TEST(PrivateFont, AddedOnlyFromAFontFileThatExists) {
    struct Case {
        const char* legend;
        const char* path;
        int added;
    };
    // The broken file exists, so its refusal must come from its contents; the second is a copy of
    // a real system font under another name.
    WriteWholeFile("Broken.ttf", "not a font");
    WriteWholeFile("Lcb_____.ttf", ReadWholeFile("/usr/share/fonts/truetype/dejavu/DejaVuSansMono-Bold.ttf"));
    const Case cases[] = {
        {"missing file", "Missing.ttf", 0},
        {"not a font: no log box either", "Broken.ttf", 0},
        {"a font file", "Lcb_____.ttf", 1},
    };
    for (const Case& c : cases) EXPECT_EQ(UiAddPrivateFont(c.path), c.added) << c.legend;
}

TEST(PrivateFont, FallbackIsDejaVuSansMonoBoldOfTheAskedHeight) {
    const wxFont fallback = UiMonospacedBoldFont("Letter Gothic MT Bold", false, 40);
    EXPECT_EQ(fallback.GetFaceName(), "DejaVu Sans Mono");
    EXPECT_EQ(fallback.GetWeight(), wxFONTWEIGHT_BOLD);
    EXPECT_NEAR(fallback.GetPixelSize().y, 40, 1) << "pixel sizes go through points";
    // Only the flag differs from the first call: true keeps the requested face, false gives the
    // fallback.
    EXPECT_EQ(UiMonospacedBoldFont("Letter Gothic MT Bold", true, 40).GetFaceName(), "Letter Gothic MT Bold");
}
