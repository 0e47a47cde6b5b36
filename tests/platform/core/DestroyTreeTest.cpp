#include <gtest/gtest.h>

#include "platform/media/AudioSource.h"
#include "support/Harness.h"

using namespace dustup;

// A destroyed tree whose inner objects nothing else names is freed without touching freed
// records (run under the address sanitizer to see the difference).
TEST(DestroyTree, PlainDescendantsNamedByNothingAreFreedSafely) {
    test::Harness h;
    Object& root = h.object("Root");
    Object& middle = h.object("Middle", &root);
    h.object("Leaf", &middle);
    h.object("Off", &root).setActive(false);
    h.object("OffWithSound", &root).addComponent<AudioSource>();
    h.create(root);
    Ref<Object> named = root.ref();
    h.world().destroy(root);
    h.frames(1);
    EXPECT_FALSE(named);
    EXPECT_TRUE(h.world().roots().empty());
}
