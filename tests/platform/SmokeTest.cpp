/*
 * Checks that an otherwise empty world runs frames and counts them.
 */
#include <gtest/gtest.h>

#include "support/Harness.h"

using namespace dustup;

TEST(Smoke, WorldRunsFrames) {
    test::Harness h;
    h.frames(3);
    EXPECT_EQ(h.time().frameCount(), 3u);
}
