// State kept per world: which world is current, values and instance slots that two worlds
// alive at once keep apart, and their end with their world.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "platform/core/InstanceSlot.h"
#include "platform/core/PerWorld.h"
#include "platform/core/Singleton.h"
#include "support/Harness.h"

using namespace dustup;

namespace {

struct Counted {
    int value = 0;
};
constexpr PerWorld<Counted> counted;

struct Marker : Component {
    static inline InstanceSlot<Marker> instance;
    // The worlds current during this marker's frame passes.
    std::vector<World*> seen;
    void onFrame() override { seen.push_back(&World::current()); }
};

// Registers itself at creation, as the game's single-instance kinds do.
struct Registering : Component {
    static inline InstanceSlot<Registering> instance;
    void onCreate() override { registerIfAbsent(instance, *this); }
};

Marker& marker(World& w) {
    Object& o = w.newObject("Marker");
    Marker& m = o.addComponent<Marker>();
    w.create(o);
    return m;
}

Routine countEveryFrame(int* frames) {
    for (;;) {
        ++counted->value;
        ++*frames;
        co_await nextFrame();
    }
}

}  // namespace

TEST(CurrentWorld, IsTheNewestUnlessMadeCurrentAndAFrameRunsInItsOwnWorld) {
    auto a = std::make_unique<World>();
    EXPECT_EQ(&World::current(), a.get());
    auto b = std::make_unique<World>();
    EXPECT_EQ(&World::current(), b.get());

    Marker& inB = marker(*b);
    a->makeCurrent();
    b->runFrames(1);
    ASSERT_EQ(inB.seen.size(), 1u);
    EXPECT_EQ(inB.seen[0], b.get());
    EXPECT_EQ(&World::current(), a.get());  // the frame hands back the world that was current

    // Ending a world that is not current leaves the current one as it was.
    b.reset();
    EXPECT_EQ(&World::current(), a.get());
    a.reset();
    EXPECT_FALSE(World::exists());
}

TEST(CurrentWorld, WhenTheCurrentWorldEndsTheNewestLeftTakesOver) {
    auto a = std::make_unique<World>();
    auto b = std::make_unique<World>();
    auto c = std::make_unique<World>();
    b->makeCurrent();
    b.reset();
    EXPECT_EQ(&World::current(), c.get());
    c.reset();
    EXPECT_EQ(&World::current(), a.get());
}

TEST(CurrentWorld, PerWorldStateReachedWithoutAWorldStopsTheProgram) {
    ASSERT_FALSE(World::exists());
    EXPECT_EXIT(counted->value = 1, ::testing::ExitedWithCode(70), "no world is running");
    EXPECT_EXIT((void)Marker::instance.empty(), ::testing::ExitedWithCode(70), "no world is running");
}

TEST(PerWorldState, TwoWorldsKeepTheirOwnValuesAndSlots) {
    World a, b;
    a.makeCurrent();
    counted->value = 3;
    Marker& inA = marker(a);
    Marker::instance = inA.self<Marker>();

    b.makeCurrent();
    EXPECT_EQ(counted->value, 0);  // a world's value starts as T{}
    EXPECT_TRUE(Marker::instance.empty());
    counted->value = 5;

    EXPECT_EQ(counted.in(a).value, 3);
    EXPECT_EQ(counted.in(b).value, 5);
    EXPECT_TRUE(Marker::instance.in(a) == &inA);
    EXPECT_TRUE(Marker::instance.in(b).empty());
}

TEST(PerWorldState, ARoutineReachesTheStateOfItsOwnWorld) {
    World a, b;
    int frames = 0;
    Object& owner = a.newObject("Owner");
    a.create(owner);
    a.startRoutine(owner, countEveryFrame(&frames));  // its first step runs at once, in a
    b.makeCurrent();
    a.runFrames(2);
    EXPECT_EQ(frames, 3);
    EXPECT_EQ(counted.in(a).value, 3);
    EXPECT_EQ(counted.in(b).value, 0);
}

TEST(PerWorldState, AWorldsSlotsLetGoOfTheirRecordsAsItEnds) {
    std::weak_ptr<Marker> record;
    {
        World w;
        Marker& m = marker(w);
        Marker::instance = m.self<Marker>();
        record = Marker::instance.shared();
    }
    EXPECT_TRUE(record.expired());
    World next;
    EXPECT_TRUE(Marker::instance.empty());  // a new world starts with the slot empty
}

TEST(CurrentWorld, CallsIntoAWorldFromOutsideItsFrameReachItsState) {
    World a, b;
    Object& owner = a.newObject("Owner");
    a.create(owner);
    b.makeCurrent();
    // A component added to a live object of one world registers in that world at its creation.
    Registering& added = owner.addComponent<Registering>();
    EXPECT_TRUE(Registering::instance.in(a) == &added);
    EXPECT_TRUE(Registering::instance.in(b).empty());
    EXPECT_EQ(&World::current(), &b);

    {
        World::Scope scope(a);
        EXPECT_TRUE(Registering::instance == &added);
    }
    EXPECT_EQ(&World::current(), &b);  // the scope hands back the world that was current
    EXPECT_TRUE(Registering::instance.empty());
}
