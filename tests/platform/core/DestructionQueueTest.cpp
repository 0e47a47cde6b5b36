/*
 * Queues objects for destruction and checks, after running frames, which are gone and in what
 * order the rest are listed. An object must be created through the harness before its renderer
 * joins the world's list, and a destroy call takes effect only when a frame runs. The first test
 * removes renderers from the middle and from both ends of the list; the second mixes delays with a
 * handler that queues another object as it goes.
 */
#include <gtest/gtest.h>

#include "platform/media/SpriteRenderer.h"
#include "support/Harness.h"

namespace dustup::test {
namespace {

SpriteRenderer& renderer(Harness& h, const std::string& name) {
    Object& o = h.object(name);
    SpriteRenderer& r = o.addComponent<SpriteRenderer>();
    h.create(o);
    return r;
}

std::vector<std::string> rendererNames(World& world) {
    std::vector<std::string> names;
    for (SpriteRenderer* r : world.spriteRenderers()) names.push_back(r->object().name);
    return names;
}

TEST(DestructionQueue, RenderersKeepTheOrderTheyJoinedInAsOthersGo) {
    Harness h;
    for (const char* name : {"a", "b", "c", "d", "e"}) renderer(h, name);
    h.world().destroy(*h.world().find("b"));
    h.world().destroy(*h.world().find("d"));
    h.frames(1);
    EXPECT_EQ(rendererNames(h.world()), (std::vector<std::string>{"a", "c", "e"}));
    renderer(h, "f");
    h.world().destroy(*h.world().find("a"));
    h.world().destroy(*h.world().find("f"));
    h.frames(1);
    EXPECT_EQ(rendererNames(h.world()), (std::vector<std::string>{"c", "e"}));
}

// Destroys another object when it goes itself.
class TakesAlong : public Component {
public:
    Object* other = nullptr;
    void onDestroy() override { world().destroy(*other); }
};

TEST(DestructionQueue, TheEarliestTimeWinsAndHandlersMayQueueMore) {
    Harness h;
    Object& late = h.object("late");
    Object& early = h.object("early");
    Object& along = h.object("along");
    early.addComponent<TakesAlong>().other = &along;
    for (Object* o : {&late, &early, &along}) h.create(*o);
    Ref<Object> lateRef = late.ref(), earlyRef = early.ref(), alongRef = along.ref();

    h.world().destroy(late, 1.0f);
    // The shorter delay replaces the longer one: the last check comes at about 0.54 s, when 1.0 s
    // would still leave it alive.
    h.world().destroy(late, 0.5f);
    h.world().destroy(early, 0.2f);
    // Asking again with a later time must not put off the 0.2 s.
    h.world().destroy(early, 1.0f);
    h.seconds(0.22f);  // a frame more than 0.2 s, for the clock's rounding
    EXPECT_FALSE(earlyRef.alive());
    EXPECT_TRUE(lateRef.alive());
    h.frames(1);
    EXPECT_FALSE(alongRef.alive()) << "queued while the early one went";
    h.seconds(0.3f);
    EXPECT_FALSE(lateRef.alive());
}

}  // namespace
}  // namespace dustup::test
