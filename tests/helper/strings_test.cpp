/*
 * Checks the helper library's bounded copy, its case-blind comparison and its revision number,
 * with small tables that put sizes and counts at and below their limits.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "support/helper/qnkit.h"

TEST(QnStringCopy, CopiesBoundedAndCountsTheNul) {
    struct Case {
        int size;
        const char* expected;
        int result;
    };
    const Case cases[] = {{3, "ab", 3}, {4, "abc", 4}, {10, "abc", 4}, {1, "", 1}};
    for (const Case& c : cases) {
        char out[16];
        // The filler shows any byte written past the bound: with size 3 the copy is "ab" and its
        // NUL, and out[3] must still be '#'.
        std::memset(out, '#', sizeof out);
        EXPECT_EQ(QnStringCopy(out, "abc", c.size), c.result) << "size " << c.size;
        EXPECT_STREQ(out, c.expected) << "size " << c.size;
        EXPECT_EQ(out[c.size], '#') << "size " << c.size << " wrote past its bound";
    }
}

TEST(QnStringCopy, SizeBelowOneWritesNothing) {
    char out[4] = {'#', '#', '#', '#'};
    EXPECT_EQ(QnStringCopy(out, "abc", 0), 1);
    EXPECT_EQ(QnStringCopy(out, "abc", -5), 1);
    EXPECT_EQ(out[0], '#');
}

TEST(QnStringCmp, FoldsCaseAndStopsAtTheShorterString) {
    struct Case {
        const char* a;
        const char* b;
        int count;
        int expected;
    };
    // A count of zero or less compares nothing and gives 0. The byte C8 sorts before "A", as it
    // does when characters are compared as signed values.
    const Case cases[] = {
        {"abc", "ABD", 10, -1}, {"abc", "ABC", 10, 0}, {"abc", "abd", 2, 0},
        {"ab", "abc", 10, -1},  {"abc", "ab", 10, 1},  {"xyz", "abc", 0, 0},
        {"a", "b", -3, 0},      {"\xC8", "A", 5, -1},  {"", "", 5, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(QnStringCmp(c.a, c.b, c.count), c.expected) << c.a << " vs " << c.b << " count " << c.count;
}

TEST(QnkitRev, Is103) {
    int revision = 0;
    EXPECT_EQ(QnkitRev(&revision), 103);
    EXPECT_EQ(revision, 103);
    EXPECT_EQ(QnkitRev(nullptr), 103);
}
