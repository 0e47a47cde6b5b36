// Tags: a new object is untagged, and tags of one name are one tag.
#include <gtest/gtest.h>

#include "platform/core/Object.h"

using namespace dustup;

TEST(Tag, ANewObjectIsUntaggedLikeATagNamedSo) {
    Object crate(nullptr, "Crate");
    EXPECT_EQ(crate.tag.name(), "Untagged");
    EXPECT_TRUE(crate.compareTag("Untagged"));
    EXPECT_TRUE(crate.compareTag(Tag("Untagged")));
    EXPECT_TRUE(Tag() == Tag());
    EXPECT_FALSE(crate.compareTag(Tag("Enemy")));
    crate.tag = "Enemy";
    EXPECT_TRUE(crate.compareTag(Tag("Enemy")));
    EXPECT_FALSE(crate.compareTag(Tag()));
}
