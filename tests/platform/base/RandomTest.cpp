// The game's seeded random generator.
#include <gtest/gtest.h>

#include <set>

#include "platform/base/Random.h"

using namespace dustup;

TEST(Random, IntegerRangeExcludesTheMaximum) {
    Random r(3);
    std::set<int> seen;
    for (int i = 0; i < 2000; ++i) seen.insert(r.range(-2, 3));
    // All five values must turn up and 3 must not: the minimum is included, the maximum is not.
    EXPECT_EQ(seen, (std::set<int>{-2, -1, 0, 1, 2}));
    // An empty or reversed range gives the minimum.
    EXPECT_EQ(r.range(4, 4), 4);
    EXPECT_EQ(r.range(4, 2), 4);
    for (int i = 0; i < 100; ++i) EXPECT_EQ(r.range(0, 1), 0);
}

TEST(Random, FloatRangeStaysWithinBothEnds) {
    Random r(5);
    // Starting crossed over, the first draw replaces both.
    float lo = 1, hi = 0;
    for (int i = 0; i < 20000; ++i) {
        float v = r.range(0.1f, 0.3f);
        ASSERT_GE(v, 0.1f);
        ASSERT_LE(v, 0.3f);
        lo = std::min(lo, v);
        hi = std::max(hi, v);
    }
    // About 100 of the 20000 draws should fall within 0.001 of each end, so both are nearly
    // reached.
    EXPECT_LT(lo, 0.101f);
    EXPECT_GT(hi, 0.299f);
    EXPECT_FLOAT_EQ(r.range(2.5f, 2.5f), 2.5f);
}

TEST(Random, TheSameSeedGivesTheSameSequence) {
    Random a(42), b(42), c(43);
    bool differs = false;
    for (int i = 0; i < 100; ++i) {
        int x = a.range(0, 1000);
        EXPECT_EQ(x, b.range(0, 1000));
        differs |= x != c.range(0, 1000);
        EXPECT_EQ(a.range(-1.0f, 1.0f), b.range(-1.0f, 1.0f));
        // Keeps c in step with a, so equal positions are compared.
        c.range(-1.0f, 1.0f);
    }
    EXPECT_TRUE(differs);
}
