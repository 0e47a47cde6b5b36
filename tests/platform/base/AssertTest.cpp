// An internal invariant stops a debug or sanitizer build with its place and message, and costs
// a release build nothing: the condition is not even evaluated there.
#include <gtest/gtest.h>

#include "platform/base/Assert.h"

namespace {

[[maybe_unused]] bool countedTrue(int& calls) {
    ++calls;
    return true;
}

TEST(Assert, ABrokenInvariantStopsADebugBuildAndIsGoneFromARelease) {
    int calls = 0;
    DUSTUP_ASSERT(countedTrue(calls), "holds");
#ifdef NDEBUG
    EXPECT_EQ(calls, 0);
    DUSTUP_ASSERT(false, "compiled out");
#else
    EXPECT_EQ(calls, 1);
    EXPECT_EXIT(DUSTUP_ASSERT(1 + 1 == 3, "sums are kept"), ::testing::ExitedWithCode(70),
                "dustup: fatal: .*AssertTest.cpp:[0-9]+: sums are kept \\(1 \\+ 1 == 3\\)");
#endif
}

}  // namespace
