// A fatal stop names what was set to be named with it: the replay of the run.
#include <gtest/gtest.h>

#include "platform/base/Fatal.h"

namespace {

TEST(FatalNote, FollowsTheMessageOnceSetAndGoesWhenCleared) {
    dustup::setFatalNote("the replay of this run: /tmp/run.replay");
    EXPECT_EXIT(dustup::fatal("a broken promise"), ::testing::ExitedWithCode(70),
                "dustup: fatal: a broken promise\ndustup: the replay of this run: /tmp/run.replay\n");
    dustup::setFatalNote({});
    EXPECT_EXIT(dustup::fatal("another"), ::testing::ExitedWithCode(70), "^dustup: fatal: another\n$");
}

}  // namespace
