/*
 * Checks the components that the game reaches through one slot per kind, along with the purse's
 * arithmetic and the audio manager's operations. Three ways of filling a slot are covered: the
 * first live component keeps it, the last one created takes it, or a persistent one survives scene
 * loads and a later copy destroys itself. Slots belong to a world and each test builds its own
 * harness, so registrations do not carry over between tests. Values are set before an object is
 * created, since creation is what registers it.
 */
#include <gtest/gtest.h>

#include <climits>

#include "game/AudioManager.h"
#include "game/CarryForwardInfo.h"
#include "game/CurrencyManager.h"
#include "platform/core/Kind.h"
#include "platform/core/Singleton.h"
#include "support/Harness.h"

using namespace dustup;

namespace {

// The counters are written before create(), as level data would set them. Creation then offers the
// component to the slot, which it gets only if no live one holds it; the returned reference is
// valid either way.
CurrencyManager& purse(test::Harness& h, const std::string& name, int coins, int kills = 0) {
    Object& o = h.object(name);
    auto& c = o.addComponent<CurrencyManager>();
    c.currentCoins = coins;
    c.enemiesKilled = kills;
    h.create(o);
    return c;
}

}  // namespace

// ---- the coin purse ----

struct CoinCase {
    int start, amount, expected;
};

class ReduceCoins : public ::testing::TestWithParam<CoinCase> {};

TEST_P(ReduceCoins, NeverLeavesThePurseNegative) {
    test::Harness h;
    CurrencyManager& c = purse(h, "Currency", GetParam().start);
    c.ReduceCoins(GetParam().amount);
    EXPECT_EQ(c.currentCoins, GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Cases, ReduceCoins,
                         ::testing::Values(CoinCase{10, 3, 7},    // plain spend
                                           CoinCase{10, 10, 0},   // exactly all
                                           CoinCase{10, 15, 0},   // more than held: 0, not -5
                                           CoinCase{0, 1, 0},     // empty purse
                                           CoinCase{10, -5, 15},  // negative amount adds
                                           CoinCase{-4, 1, 0}));  // an overdrawn purse is raised to 0

// Unlike ReduceCoins, AddCoins does not stop at zero: 5 - 8 leaves -3, and adding 10 gives 7. A
// negative purse is therefore a reachable state.
TEST(CurrencyManager, AddCoinsHasNoBoundOrSignCheck) {
    test::Harness h;
    CurrencyManager& c = purse(h, "Currency", 5);
    c.AddCoins(-8);
    EXPECT_EQ(c.currentCoins, -3);
    c.AddCoins(10);
    EXPECT_EQ(c.currentCoins, 7);
}

// The counters saturate instead of overflowing, which for a signed int would be undefined
// behaviour. INT_MAX + 5 stays INT_MAX, and one more kill changes nothing.
TEST(CurrencyManager, CountersThatLevelDataStartsAtTheEndsOfIntHoldThere) {
    test::Harness h;
    CurrencyManager& c = purse(h, "Currency", INT_MAX, INT_MAX);
    c.AddCoins(5);
    c.EnemiesKilled();
    EXPECT_EQ(c.currentCoins, INT_MAX);
    EXPECT_EQ(c.enemiesKilled, INT_MAX);
    // One above the lowest value, so adding -5 would pass the end by 4 and has to be held at
    // INT_MIN.
    c.currentCoins = INT_MIN + 1;
    c.AddCoins(-5);
    EXPECT_EQ(c.currentCoins, INT_MIN);
    // INT_MIN has no positive counterpart in int, so the amount cannot simply be negated. Here the
    // exact result is -2147483648 + 2147483648 = 0.
    c.ReduceCoins(INT_MIN);
    EXPECT_EQ(c.currentCoins, 0) << "taking away INT_MIN adds all there is room for";
    c.currentCoins = 7;
    // The exact result, 7 + 2147483648, is 8 above INT_MAX, so it is held there.
    c.ReduceCoins(INT_MIN);
    EXPECT_EQ(c.currentCoins, INT_MAX);
}

TEST(CurrencyManager, KillCountOperationIsReachableByName) {
    test::Harness h;
    CurrencyManager& c = purse(h, "Currency", 0, 4);
    // The lookup gives a pointer that is tested for null before the call. The call by name and the
    // direct call each add one kill, so 4 becomes 6.
    const auto* op = Kind::of<CurrencyManager>()->operation("EnemiesKilled");
    ASSERT_NE(op, nullptr);
    (*op)(c);
    c.EnemiesKilled();
    EXPECT_EQ(c.enemiesKilled, 6);
}

TEST(CurrencyManager, FirstCreatedOfTwoReceivesEverything) {
    test::Harness h;
    CurrencyManager& first = purse(h, "First", 3, 1);
    CurrencyManager& second = purse(h, "Second", 50, 9);
    ASSERT_TRUE(CurrencyManager::instance == &first);

    // Calls through the slot reach the first purse alone: 3 + 4 - 2 = 5 coins and 1 + 1 = 2 kills.
    CurrencyManager::instance->AddCoins(4);
    CurrencyManager::instance->ReduceCoins(2);
    CurrencyManager::instance->EnemiesKilled();
    h.frames(2);

    EXPECT_EQ(first.currentCoins, 5);
    EXPECT_EQ(first.enemiesKilled, 2);
    // The second stays alive, unregistered, with its level-data values.
    EXPECT_TRUE(second.activeAndEnabled());
    EXPECT_EQ(second.currentCoins, 50);
    EXPECT_EQ(second.enemiesKilled, 9);
}

// Creating a switched-off object leaves the slot free, so the purse created after it gets the
// slot. Switching the first one on completes its creation, but by then a live purse holds the slot
// and keeps it.
TEST(CurrencyManager, InactiveObjectRegistersOnlyWhenSwitchedOn) {
    test::Harness h;
    Object& off = h.object("Off");
    off.setActive(false);
    auto& late = off.addComponent<CurrencyManager>();
    h.create(off);
    CurrencyManager& on = purse(h, "On", 1);
    EXPECT_TRUE(CurrencyManager::instance == &on);
    off.setActive(true);
    EXPECT_TRUE(late.created());
    EXPECT_TRUE(CurrencyManager::instance == &on);
}

// ---- sound cues ----

struct CueCase {
    const char* operation;
    Ref<AudioSource> AudioManager::*cue;
};

TEST(AudioManager, EachOperationStartsItsOwnCueOnly) {
    const CueCase cases[] = {
        {"EnemyHitAudio", &AudioManager::enemyHitAudio}, {"OilBarrelHitAudio", &AudioManager::oilBarrelHitAudio},
        {"Explosion", &AudioManager::explosionAudio},    {"PickupHealth", &AudioManager::pickupHealthAudio},
        {"EnemyDeath", &AudioManager::enemyDeathAudio},
    };
    // Includes cues that none of the cases starts, so an operation that also played one of those
    // would be caught.
    Ref<AudioSource> AudioManager::*all[] = {
        &AudioManager::playerBulletAudio, &AudioManager::enemyHitAudio,      &AudioManager::oilBarrelHitAudio,
        &AudioManager::explosionAudio,    &AudioManager::pickupHealthAudio,  &AudioManager::enemyDeathAudio,
        &AudioManager::playerHurtAudio,   &AudioManager::playerDeathAudio,   &AudioManager::genieOutAudio,
        &AudioManager::doorCloseAudio,    &AudioManager::levelCompleteMusic, &AudioManager::coinCollectedAudio,
    };
    for (const CueCase& c : cases) {
        SCOPED_TRACE(c.operation);
        // A fresh level per operation, so play counts start at zero each time.
        test::Harness h;
        Object& o = h.object("Audio");
        auto& audio = o.addComponent<AudioManager>();
        int n = 0;
        // Every field gets a source of its own; with a shared one, a single start would count for
        // several fields.
        for (auto field : all) audio.*field = h.sound("cue" + std::to_string(n++)).self<AudioSource>();
        h.create(o);

        const auto* op = Kind::of<AudioManager>()->operation(c.operation);
        ASSERT_NE(op, nullptr);
        (*op)(audio);
        (*op)(audio);  // a second start restarts the same cue
        for (auto field : all) EXPECT_EQ((audio.*field)->playCount(), field == c.cue ? 2 : 0);
    }
}

// ---- slots across scene loads ----

TEST(InstanceSlot, NewSceneObjectReplacesTheDestroyedOne) {
    test::Harness h;
    Object& o = h.object("Audio");
    AudioManager& old = o.addComponent<AudioManager>();
    h.create(o);
    ASSERT_TRUE(AudioManager::instance == &old);

    AudioManager* fresh = nullptr;
    // Only stored here. The load is requested below and carried out by the next frame, which calls
    // this builder; until then `fresh` stays null.
    h.world().setSceneBuilder([&](World& w, int) {
        Object& n = w.newObject("Audio");
        fresh = &n.addComponent<AudioManager>();
        w.create(n);
    });
    h.world().requestSceneLoad(1);
    h.frames(1);

    ASSERT_NE(fresh, nullptr);
    EXPECT_TRUE(AudioManager::instance == fresh);
    EXPECT_TRUE(AudioManager::instance.alive());
}

TEST(InstanceSlot, KeepsNamingTheDestroyedRecordWhenTheNewSceneHasNone) {
    test::Harness h;
    CurrencyManager& old = purse(h, "Currency", 12, 3);
    h.world().setSceneBuilder([](World& w, int) {
        Object& n = w.newObject("Empty");
        w.create(n);
    });
    h.world().requestSceneLoad(2);
    h.frames(1);

    // A slot's tests differ once its object is destroyed: as a bool it is false, yet it still
    // compares equal to the old component and still reads through to it. Only the bool, or
    // alive(), tells whether the object is live.
    EXPECT_FALSE(CurrencyManager::instance);  // no live object registered
    EXPECT_TRUE(CurrencyManager::instance == &old);
    EXPECT_EQ(CurrencyManager::instance->currentCoins, 12);  // plain values stay readable
    EXPECT_EQ(CurrencyManager::instance->enemiesKilled, 3);

    // A later object of the kind finds the slot dead and takes it.
    CurrencyManager& next = purse(h, "Late", 0);
    EXPECT_TRUE(CurrencyManager::instance == &next);
}

// Both components exist before either object is created, and the second creation finds the slot
// taken and leaves it alone.
TEST(InstanceSlot, CarryForwardInfoRegistersIfAbsent) {
    test::Harness h;
    Object& a = h.object("A");
    auto& first = a.addComponent<CarryForwardInfo>();
    Object& b = h.object("B");
    b.addComponent<CarryForwardInfo>();
    h.create(a);
    h.create(b);
    EXPECT_TRUE(CarryForwardInfo::instance == &first);
}

// ---- the generic base ----

namespace {
// Adds nothing but a value: finding, making and registering the object all come from the base.
struct Tracker : Singleton<Tracker> {
    int value = 0;
};
// `instance` is kept per world, but `starts` is a plain static shared by all keepers in all
// worlds, so a test that counts starts must reset it first.
struct Keeper : Component {
    static inline InstanceSlot<Keeper> instance;
    static inline int starts = 0;
    int value = 0;
    void onCreate() override { registerPersistent(instance, *this); }
    void onStart() override { ++starts; }
};

// Walks the scene's objects instead of asking the slot, so it also counts trackers that are not
// registered.
int trackersInScene(World& w) {
    int n = 0;
    for (const auto& root : w.roots()) n += static_cast<int>(root->getComponentsInChildren<Tracker>().size());
    return n;
}
}  // namespace

TEST(Singleton, InstanceCreatesExactlyOneObjectWhenNoneExists) {
    test::Harness h;
    ASSERT_EQ(trackersInScene(h.world()), 0);
    Ref<Tracker> a = Tracker::Instance();
    ASSERT_TRUE(a);
    EXPECT_TRUE(a->created());
    EXPECT_EQ(trackersInScene(h.world()), 1);
    a->value = 42;

    // The second call must find the object the first one made; the value 42 written through `a`
    // shows that both name the same component.
    Ref<Tracker> b = Tracker::Instance();
    EXPECT_TRUE(a == b);
    EXPECT_EQ(b->value, 42);
    h.frames(1);
    EXPECT_EQ(trackersInScene(h.world()), 1);
}

TEST(Singleton, InstanceFindsAnExistingObjectAndLastCreatedWins) {
    test::Harness h;
    Object& a = h.object("A");
    auto& first = a.addComponent<Tracker>();
    h.create(a);
    EXPECT_TRUE(Tracker::Instance() == &first);

    Object& b = h.object("B");
    auto& second = b.addComponent<Tracker>();
    h.create(b);
    EXPECT_TRUE(Tracker::Instance() == &second);  // unconditional: no check at creation
    EXPECT_EQ(trackersInScene(h.world()), 2);

    // Once the registered one is gone, the next call finds the survivor.
    h.world().destroy(b);
    h.frames(1);
    EXPECT_TRUE(Tracker::Instance() == &first);
    EXPECT_EQ(trackersInScene(h.world()), 1);
}

TEST(PersistentInstance, SurvivesSceneLoadsAndASecondCopyDestroysItself) {
    test::Harness h;
    Object& o = h.object("Keeper");
    Keeper& first = o.addComponent<Keeper>();
    h.create(o);
    first.value = 7;
    // Reset after creation but before the first frame, because onStart runs in that frame and not
    // in create().
    Keeper::starts = 0;
    h.frames(1);
    ASSERT_EQ(Keeper::starts, 1);

    Ref<Keeper> copy;
    h.world().setSceneBuilder([&](World& w, int) {
        Object& n = w.newObject("Keeper");
        // Kept as a Ref because the copy is destroyed before the checks. Afterwards empty() is
        // still false, showing that the builder did run, while the Ref as a bool is false, showing
        // that the copy is gone.
        copy = n.addComponent<Keeper>().self<Keeper>();
        w.create(n);
    });
    h.world().requestSceneLoad(0);
    h.frames(1);

    EXPECT_TRUE(Keeper::instance == &first);
    EXPECT_TRUE(first.activeAndEnabled());
    EXPECT_EQ(Keeper::instance->value, 7);
    ASSERT_FALSE(copy.empty());
    EXPECT_FALSE(copy);  // gone with the end of the frame that built it
    h.frames(1);
    EXPECT_EQ(Keeper::starts, 1);  // the copy never started
    // The whole duplicate object went, not just its component: one root is left, and it is the
    // first keeper's.
    EXPECT_EQ(h.world().find("Keeper"), &first.object());
    EXPECT_EQ(h.world().roots().size(), 1u);
}

// ---- slots per world ----

// Two worlds alive at once (a test beside a replay being checked): each fills its own slots.
TEST(InstanceSlots, TwoWorldsAliveAtOnceKeepSeparateSlots) {
    // A bare `instance` means the current world's slot, so makeCurrent() has to come before
    // creating or checking anything through it.
    test::Harness one, two;
    one.world().makeCurrent();
    CurrencyManager& purseOfOne = purse(one, "Currency", 4);
    Object& k1 = one.object("Keeper");
    Keeper& keeperOfOne = k1.addComponent<Keeper>();
    one.create(k1);
    ASSERT_TRUE(CurrencyManager::instance == &purseOfOne);
    ASSERT_TRUE(Keeper::instance == &keeperOfOne);

    two.world().makeCurrent();
    EXPECT_TRUE(CurrencyManager::instance.empty());         // registered in one world, empty in the other
    EXPECT_FALSE(Kind::of<CurrencyManager>()->instance());  // the scenarios' observation agrees
    // A persistent single instance in the second world is that world's first, not a copy.
    Object& k2 = two.object("Keeper");
    Keeper& keeperOfTwo = k2.addComponent<Keeper>();
    two.create(k2);
    EXPECT_TRUE(Keeper::instance == &keeperOfTwo);
    two.frames(1);
    // Running the first world's frames leaves the second one current: the Tracker::Instance() call
    // below still makes its object in the second.
    one.frames(1);
    EXPECT_TRUE(keeperOfTwo.activeAndEnabled());
    EXPECT_TRUE(keeperOfOne.activeAndEnabled());
    // in() reads a given world's slot without making that world current.
    EXPECT_TRUE(Keeper::instance.in(one.world()) == &keeperOfOne);

    // The generic base finds or makes one per world.
    Ref<Tracker> trackerOfTwo = Tracker::Instance();
    one.world().makeCurrent();
    EXPECT_TRUE(Kind::of<CurrencyManager>()->instance().get() == &purseOfOne);
    // With the first world current again, the call makes a new tracker there instead of returning
    // the other world's.
    EXPECT_FALSE(Tracker::Instance() == trackerOfTwo);
    EXPECT_EQ(trackersInScene(one.world()), 1);
    EXPECT_EQ(trackersInScene(two.world()), 1);
}
