/*
 * Checks 64-bit helpers that treat a value either as a plain integer or as a pair, with seconds in
 * the high half and microseconds in the low half. The type argument chooses the reading, and the
 * add and difference functions do not choose alike: 7 means a pair for adding, but only 1 does for
 * the difference.
 */
#include <gtest/gtest.h>

#include "support/helper/qnkit.h"

namespace {

// Both halves pass through uint32_t so that a negative number does not spread its sign bits into
// the other half.
int64_t Pair(int32_t micros, int32_t seconds) {
    return static_cast<int64_t>((static_cast<uint64_t>(static_cast<uint32_t>(seconds)) << 32) |
                                static_cast<uint32_t>(micros));
}

}  // namespace

TEST(QnLargeIntAddType, AddsMicrosecondsToANormalisedPair) {
    struct Case {
        const char* legend;
        int64_t pair;
        int add;
        int64_t expected;
    };
    // The microseconds stay within 0 to 999999 after the sum, even below zero: one less than 0 s
    // is -1 s and 999999 us.
    const Case cases[] = {
        {"carry into seconds", Pair(999999, 5), 1, Pair(0, 6)},
        {"borrow from seconds", Pair(0, 5), -1, Pair(999999, 4)},
        {"several seconds back", Pair(500000, 10), -3000000, Pair(500000, 7)},
        {"large forward step", Pair(1, 0), 2000000000, Pair(1, 2000)},
        {"below zero seconds", Pair(0, 0), -1, Pair(999999, -1)},
    };
    for (const Case& c : cases) EXPECT_EQ(QnLargeIntAddType(c.pair, c.add, 7), c.expected) << c.legend;
    EXPECT_EQ(QnLargeIntAddType(Pair(999999, 5), 1, 0), Pair(999999, 5) + 1) << "type 0 is a plain sum";
}

TEST(QnLargeIntDiffType, PairsDifferInMicroseconds) {
    int64_t difference = 0;
    double asDouble = 0;
    // Two seconds less 999999 us is 2000000 - 999999 = 1000001.
    EXPECT_EQ(QnLargeIntDiffType(Pair(0, 2), Pair(999999, 0), 1, &difference, &asDouble), 1);
    EXPECT_EQ(difference, 1000001);
    EXPECT_EQ(asDouble, 1000001.0);
    EXPECT_EQ(QnLargeIntDiffType(Pair(0, 2), Pair(999999, 0), 0, &difference, nullptr), 1);
    EXPECT_EQ(difference, Pair(0, 2) - Pair(999999, 0));
    // Only type 1 means pairs for the difference.
    EXPECT_EQ(QnLargeIntDiffType(Pair(0, 2), Pair(999999, 0), 2, &difference, nullptr), 1);
    EXPECT_EQ(difference, Pair(0, 2) - Pair(999999, 0));
}

TEST(QnLargeInt, PlainArithmetic) {
    int64_t difference = 0;
    double asDouble = 0;
    EXPECT_EQ(QnLargeIntDiff(INT64_C(10000000000), 1, &difference, &asDouble), 1);
    EXPECT_EQ(difference, INT64_C(9999999999));
    EXPECT_EQ(asDouble, 9999999999.0);
    EXPECT_EQ(QnLargeIntDiff(1, 2, nullptr, nullptr), 1);
    EXPECT_EQ(QnLargeIntAdd(INT64_C(0x100000000), -1), INT64_C(0xFFFFFFFF));
}
