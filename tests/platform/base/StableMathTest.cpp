// The game's own sine, cosine and inverse tangents: correctly rounded against a long double
// reference over the angles the game uses and beyond, and atan2's signed zeros and quadrants.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>

#include "platform/base/StableMath.h"

using namespace dustup;

namespace {

// Gives the float's representation, so comparisons tell -0 from 0, which == does not; memcpy reads
// it without breaking the aliasing rules.
std::uint32_t bits(float f) {
    std::uint32_t b;
    std::memcpy(&b, &f, sizeof b);
    return b;
}

// Evenly spread floats in [-range, range], the same on every run.
float sample(std::uint32_t& seed, float range) {
    // Unsigned arithmetic wraps modulo 2^32 by definition, so one starting seed gives the same
    // sequence on any platform.
    seed = seed * 1664525u + 1013904223u;
    // The upper 24 bits fit a float exactly, so the quotient lies in [0, 1): a shifted seed of 0
    // gives -range and 8388608 gives 0.
    return (static_cast<float>(seed >> 8) / 16777216.0f - 0.5f) * 2 * range;
}

}  // namespace

TEST(StableMath, RoundsAsTheExactValueRounds) {
    std::uint32_t seed = 7;
    int wrong[4] = {};
    for (int i = 0; i < 200000; ++i) {
        float x = sample(seed, 30), y = sample(seed, 30), unit = sample(seed, 1);
        // The reference is worked out in long double and then rounded to float; a result off by
        // its last bit counts as wrong.
        wrong[0] += bits(stableSin(x)) != bits(static_cast<float>(sinl(x)));
        wrong[1] += bits(stableCos(x)) != bits(static_cast<float>(cosl(x)));
        wrong[2] += bits(stableAtan2(y, x)) != bits(static_cast<float>(atan2l(y, x)));
        wrong[3] += bits(stableAcos(unit)) != bits(static_cast<float>(acosl(unit)));
    }
    EXPECT_EQ(wrong[0] + wrong[1] + wrong[2] + wrong[3], 0)
        << wrong[0] << " " << wrong[1] << " " << wrong[2] << " " << wrong[3];
}

TEST(StableMath, EdgesAsTheCLibraryGivesThem) {
    const float pi = static_cast<float>(M_PI), halfPi = static_cast<float>(M_PI / 2);
    struct Case {
        float y, x, expected;
    };
    // With both arguments zero, the sign of x chooses between 0 and pi and the sign of y passes to
    // the result: (-0, -0) gives -pi.
    const Case atan2Cases[] = {
        {0.0f, 1.0f, 0.0f},
        {-0.0f, 1.0f, -0.0f},
        {0.0f, -1.0f, pi},
        {-0.0f, -1.0f, -pi},
        {0.0f, -0.0f, pi},
        {-0.0f, -0.0f, -pi},
        {0.0f, 0.0f, 0.0f},
        {1.0f, 0.0f, halfPi},
        {-1.0f, -0.0f, -halfPi},
        {1.0f, 1.0f, static_cast<float>(M_PI / 4)},
        {-1.0f, -1.0f, static_cast<float>(-3 * M_PI / 4)},
    };
    for (const Case& c : atan2Cases)
        EXPECT_EQ(bits(stableAtan2(c.y, c.x)), bits(c.expected)) << "atan2(" << c.y << ", " << c.x << ")";
    EXPECT_EQ(bits(stableSin(-0.0f)), bits(-0.0f));
    EXPECT_EQ(stableCos(0.0f), 1.0f);
    EXPECT_EQ(stableAcos(1.0f), 0.0f);
    EXPECT_EQ(stableAcos(-1.0f), pi);
    // NaN equals nothing, itself included, so these results are tested with isnan.
    EXPECT_TRUE(std::isnan(stableAcos(1.5f)));
    EXPECT_TRUE(std::isnan(stableSin(INFINITY)));
    EXPECT_TRUE(std::isnan(stableAtan2(NAN, 1.0f)));
}
