/*
 * Feeds received bytes in pieces to AssembleLines and records the lines it hands to a callback.
 * The partial line and the ring of slots live in the LineAssembly, so they carry over from one
 * Feed to the next and are reset before each test.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "gpstune/core/line_assembly.h"

namespace {

// The text is copied during the callback, because a slot is written again later; the pointer is
// kept to see which slot was used.
struct Delivered {
    std::string text;
    int length;
    const char* slot;
};

class Lines : public testing::Test {
protected:
    void SetUp() override { ResetLineAssembly(assembly); }

    void Feed(const std::string& bytes) {
        AssembleLines(
            assembly, bytes.data(), static_cast<int>(bytes.size()),
            [](void* context, const char* slot, int length) {
                // A plain function pointer cannot capture, so the vector comes in through the
                // context argument.
                static_cast<std::vector<Delivered>*>(context)->push_back({slot, length, slot});
            },
            &delivered);
    }

    LineAssembly assembly;
    std::vector<Delivered> delivered;
};

TEST_F(Lines, ASentenceSplitOverReadsIsOneLine) {
    const std::string gga = "$GPGGA,123519,4807.038,N,01131.000,E,1,08,0.9,545.4,M,46.9,M,,*47\r\n";
    Feed(gga.substr(0, 10));
    Feed(gga.substr(10, 30));
    EXPECT_TRUE(delivered.empty());
    Feed(gga.substr(40) + "$GPGSA");
    ASSERT_EQ(delivered.size(), 1u);
    EXPECT_EQ(delivered[0].text, gga);
    // The length counts the closing NUL as well.
    EXPECT_EQ(delivered[0].length, static_cast<int>(gga.size()) + 1);
    Feed(",A\n");
    ASSERT_EQ(delivered.size(), 2u);
    EXPECT_EQ(delivered[1].text, "$GPGSA,A\n");
}

TEST_F(Lines, ALoneLineFeedIsNothingAndCarriageReturnLineFeedALine) {
    Feed("\n\n");
    EXPECT_TRUE(delivered.empty());
    Feed("\r\n");
    ASSERT_EQ(delivered.size(), 1u);
    EXPECT_EQ(delivered[0].text, "\r\n");
    EXPECT_EQ(delivered[0].length, 3);
}

TEST_F(Lines, LengthLimitAt197And198Bytes) {
    Feed(std::string(197, 'a') + "\r\n");
    ASSERT_EQ(delivered.size(), 1u);
    EXPECT_EQ(delivered[0].text, std::string(197, 'a') + "\r\n") << "199 characters and the NUL fill the slot";
    EXPECT_EQ(delivered[0].length, 200);

    delivered.clear();
    // One byte more than before: 198 held bytes leave no room for the line end, so they are
    // dropped when it arrives.
    Feed(std::string(198, 'b') + "\r\n");
    ASSERT_EQ(delivered.size(), 1u);
    EXPECT_EQ(delivered[0].text, "\r\n") << "the carriage return discards the 198 held bytes";

    delivered.clear();
    // The 199th byte drops the 198 before it, and 250 - 198 = 52 remain.
    Feed(std::string(250, 'c') + "\n");
    ASSERT_EQ(delivered.size(), 1u);
    EXPECT_EQ(delivered[0].text, std::string(52, 'c') + "\n") << "a longer line loses its start";
}

TEST_F(Lines, The65thLineReusesSlot0) {
    for (int i = 0; i < 65; ++i) Feed("$L" + std::to_string(i) + "\r\n");
    ASSERT_EQ(delivered.size(), 65u);
    EXPECT_EQ(delivered[0].slot, assembly.LineRing[0]);
    EXPECT_EQ(delivered[63].slot, assembly.LineRing[63]);
    EXPECT_EQ(delivered[64].slot, assembly.LineRing[0]);
    EXPECT_STREQ(assembly.LineRing[0], "$L64\r\n");
    EXPECT_STREQ(assembly.LineRing[63], "$L63\r\n");
    EXPECT_EQ(assembly.RingIndex, 1u);
}

}  // namespace
