#include <gtest/gtest.h>

#include <cmath>

#include "enemies/CombatFixture.h"

namespace dustup::test {
namespace {

const AnimatorParam kIsWalking("isWalking");

class EnemyMoveTest : public CombatFixture {
protected:
    static Vec3 velocity(EnemyMove& e) { return e.getComponent<Rigidbody>()->velocity(); }
    static void expectNear(Vec3 actual, Vec3 expected, const char* what) {
        EXPECT_NEAR(actual.x, expected.x, 1e-4f) << what;
        EXPECT_NEAR(actual.y, expected.y, 1e-4f) << what;
    }
    Object& point(Vec3 at) {
        Object& o = h.object("PatrolPoint");
        o.transform.setPosition(at);
        h.create(o);
        return o;
    }
};

// The first frame only makes the sprite seen; the enemy decides from the second frame on.
constexpr int kFirstDecision = 2;

struct Choice {
    const char* name;
    bool chase, runAway, patrol;
    float chaseRange, runAwayRange;
    Vec3 expected;  // unit direction of the velocity, player at the origin, enemy at (3, 0)
};

TEST_F(EnemyMoveTest, ChoosesOneDirectionEachFrame) {
    const Choice choices[] = {
        {"chases inside its range", true, false, false, 5, 0, {-1, 0}},
        {"exactly at the chase range it does not chase", true, false, false, 3, 0, {0, 0}},
        {"flees inside its range", false, true, false, 0, 5, {1, 0}},
        {"exactly at the flee range it does not flee", false, true, false, 0, 3, {0, 0}},
        {"fleeing wins over chasing", true, true, false, 5, 5, {1, 0}},
        {"fleeing wins over patrolling", false, true, true, 0, 5, {1, 0}},
        {"chasing stops the patrol", true, false, true, 5, 0, {-1, 0}},
        {"patrols outside the chase range", true, false, true, 2, 0, {0, 1}},
    };
    for (const Choice& c : choices) {
        EnemyMove& e = enemy({3, 0, 0});
        e.moveSpeed = 2;
        e.shouldChasePlayer = c.chase;
        e.rangeToChasePlayer = c.chaseRange;
        e.shouldRunAway = c.runAway;
        e.runAwayRange = c.runAwayRange;
        e.shouldPatrol = c.patrol;
        e.patrolPoints = {point({3, 3, 0}).ref()};
        h.frames(kFirstDecision);
        expectNear(velocity(e), c.expected * 2, c.name);
        EXPECT_EQ(e.anim->getBool(kIsWalking), !(c.expected == Vec3{})) << c.name;
        h.world().destroy(e.object());
        h.frames(1);
    }
}

TEST_F(EnemyMoveTest, PatrolReplacesTheWanderDirection) {
    auto wanderer = [&](float x, bool patrol) -> EnemyMove& {
        EnemyMove& e = enemy({x, 0, 0});
        e.shouldWander = true;
        e.pauseLength = 0.01f;  // the first leg starts in the first decision
        e.wanderLength = 5;
        e.shouldPatrol = patrol;
        e.patrolPoints = {point({x, 4, 0}).ref()};
        return e;
    };
    EnemyMove& patrolling = wanderer(3, true);
    EnemyMove& wandering = wanderer(-3, false);
    for (int i = 0; i < 20; ++i) {
        h.frames(1);
        if (i + 1 < kFirstDecision) continue;
        Vec3 v = velocity(patrolling);
        EXPECT_NEAR(v.x, 0, 1e-4f) << "frame " << i;
        EXPECT_NEAR(v.y, 2, 1e-4f) << "frame " << i;
    }
    // The same wanderer without a route does walk off in its own direction.
    EXPECT_NEAR(velocity(wandering).length(), 2, 1e-4f);
    EXPECT_GT(std::fabs(velocity(wandering).x), 1e-3f);
}

TEST_F(EnemyMoveTest, WanderingStartsWithAFullPauseThenWalksAtItsSpeed) {
    EnemyMove& e = enemy({3, 0, 0});
    e.shouldWander = true;
    e.pauseLength = 0.09f;
    e.wanderLength = 1;
    EnemyMove& idle = enemy({-3, 0, 0});
    idle.shouldWander = true;  // both lengths 0: it never moves by wandering

    // 0.09 s of pause from the first decision: still in the fifth decision, a leg set up in
    // it, moving in the sixth.
    h.frames(kFirstDecision + 4);
    EXPECT_EQ(velocity(e), Vec3{});
    h.frames(1);
    EXPECT_NEAR(velocity(e).length(), 2, 1e-4f);
    h.frames(200);
    EXPECT_EQ(velocity(idle), Vec3{});
}

TEST_F(EnemyMoveTest, ChasingFreezesTheWanderCounters) {
    EnemyMove& e = enemy({3, 0, 0});
    e.moveSpeed = 0.1f;
    e.shouldChasePlayer = true;
    e.rangeToChasePlayer = 5;
    e.shouldWander = true;
    e.pauseLength = 0.09f;
    e.wanderLength = 10;
    h.frames(40);  // chasing all along: the opening pause must still be whole
    EXPECT_LT(velocity(e).x, 0);

    placePlayer({-8, 4, 0});  // out of chase range, still on screen
    h.frames(1);
    EXPECT_EQ(velocity(e), Vec3{}) << "the pause runs only once the chase is over";
    h.frames(5);
    EXPECT_NEAR(velocity(e).length(), 0.1f, 1e-4f);
}

TEST_F(EnemyMoveTest, PatrolWalksThePointsInOrderAndLoops) {
    EnemyMove& e = enemy({3, 0, 0});
    e.moveSpeed = 4;
    e.shouldPatrol = true;
    e.patrolPoints = {point({3, 2, 0}).ref(), point({3, -2, 0}).ref()};
    std::vector<int> legs;  // +1 going up, -1 going down
    for (int i = 0; i < 120; ++i) {
        h.frames(1);
        float vy = velocity(e).y;
        int leg = vy > 1 ? 1 : (vy < -1 ? -1 : 0);
        if (leg != 0 && (legs.empty() || legs.back() != leg)) legs.push_back(leg);
    }
    EXPECT_EQ(legs, (std::vector<int>{1, -1, 1}));
}

TEST_F(EnemyMoveTest, PatrolEdgesOnePointAndNoPoints) {
    EnemyMove& single = enemy({3, 0, 0});
    single.moveSpeed = 4;
    single.shouldPatrol = true;
    single.patrolPoints = {point({3, 1, 0}).ref()};
    EnemyMove& routeless = enemy({-3, 0, 0});
    routeless.shouldPatrol = true;
    h.frames(60);
    // Reached, and still steered at: it stays within a step of the point.
    EXPECT_NEAR(single.transform().position().y, 1, 0.1f);
    EXPECT_NEAR(velocity(single).length(), 4, 1e-3f);
    // A route without points leads nowhere: the enemy stands.
    EXPECT_EQ(velocity(routeless), Vec3{});
}

TEST_F(EnemyMoveTest, FacesThePlayerWhetherOrNotItIsPresent) {
    EnemyMove& e = enemy({3, 0, 0});
    h.frames(kFirstDecision);
    EXPECT_EQ(e.transform().localScale(), (Vec3{1, 1, 1}));
    placePlayer({5, 0, 0});
    h.frames(1);
    EXPECT_EQ(e.transform().localScale(), (Vec3{-1, 1, 1}));
    player->setActive(false);
    placePlayer({1, 0, 0});
    h.frames(1);
    EXPECT_EQ(e.transform().localScale(), (Vec3{1, 1, 1}));
}

TEST_F(EnemyMoveTest, AnAbsentPlayerIsNeitherChasedNorFledNorShot) {
    EnemyMove& e = enemy({3, 0, 0});
    e.shouldChasePlayer = true;
    e.rangeToChasePlayer = 10;
    e.shouldShoot = true;
    e.shootRange = 10;
    e.fireRate = 0.01f;
    player->setActive(false);
    h.frames(20);
    EXPECT_EQ(velocity(e), Vec3{});
    EXPECT_EQ(count("EnemyShot"), 0);
}

TEST_F(EnemyMoveTest, ShootsFromItsFirePointAndHoldsTheCountdownOutOfRange) {
    EnemyMove& e = enemy({3, 0, 0});
    e.moveSpeed = 0;
    e.shouldShoot = true;
    e.shootRange = 5;
    e.fireRate = 0.09f;
    h.frames(kFirstDecision + 2);  // three decisions in range: 0.03 s left
    EXPECT_EQ(count("EnemyShot"), 0);

    placePlayer({8, 4, 0});  // 6.4 away: out of range
    h.frames(30);
    EXPECT_EQ(count("EnemyShot"), 0);

    placePlayer({0, 0, 0});
    h.frames(1);
    EXPECT_EQ(count("EnemyShot"), 0) << "the countdown did not run out of range";
    h.frames(1);
    ASSERT_EQ(count("EnemyShot"), 1);
    // The player stands to the left: not mirrored, the fire point half a unit to the right.
    Object* shot = nullptr;
    for (auto& r : h.world().roots())
        if (r->name == "EnemyShot") shot = r.get();
    EXPECT_NEAR(shot->transform.position().x, 3.5f, 1e-5f);
    h.frames(5);
    EXPECT_EQ(count("EnemyShot"), 2);

    // Exactly at the range it does not shoot.
    placePlayer({-2, 0, 0});
    h.frames(50);
    EXPECT_EQ(count("EnemyShot"), 2);
}

TEST_F(EnemyMoveTest, OffScreenItKeepsItsVelocityAndItsShotTimer) {
    EnemyMove& e = enemy({3, 0, 0});
    e.moveSpeed = 1;
    e.shouldChasePlayer = true;
    e.rangeToChasePlayer = 10;
    e.shouldShoot = true;
    e.shootRange = 10;
    e.fireRate = 0.09f;
    h.frames(kFirstDecision);
    expectNear(velocity(e), {-1, 0}, "chasing");

    camera->transform().setPosition({100, 0, -10});
    h.frames(1);  // acts once more, then is found unseen
    placePlayer({0, 3, 0});
    h.frames(50);
    expectNear(velocity(e), {-1, 0}, "kept while unseen");
    EXPECT_EQ(count("EnemyShot"), 0) << "no countdown while unseen";
    EXPECT_TRUE(e.anim->getBool(kIsWalking));

    // Two decisions were made in view, leaving 0.05 s: it fires in the third decision back.
    camera->transform().setPosition({0, 0, -10});
    h.frames(3);  // seen again, then two decisions
    EXPECT_GT(velocity(e).y, 0);
    EXPECT_EQ(count("EnemyShot"), 0);
    h.frames(1);
    EXPECT_EQ(count("EnemyShot"), 1);
}

struct Touching {
    const char* name;
    bool wander;
    bool hurts;
};

TEST_F(EnemyMoveTest, OnlyAWandererHurtsByTouch) {
    for (const Touching& c : {Touching{"wanderer", true, true}, Touching{"chaser", false, false}}) {
        EnemyMove& e = enemy({0.7f, 0, 0});
        e.moveSpeed = 0;
        e.shouldWander = c.wander;
        e.shouldChasePlayer = !c.wander;
        e.rangeToChasePlayer = 5;
        e.pauseLength = 100;
        e.playerHurt = 2;
        e.getComponent<Rigidbody>()->setBodyType(BodyType::Kinematic);
        float before = PlayerHealth::instance->currentHealth;
        int hurts = plays(&AudioManager::playerHurtAudio);
        h.frames(10);
        int now = plays(&AudioManager::playerHurtAudio) - hurts;
        if (c.hurts) {
            EXPECT_GE(now, 5) << c.name << ": every step of contact";
            EXPECT_FLOAT_EQ(PlayerHealth::instance->currentHealth, before - 2.0f * static_cast<float>(now)) << c.name;
        } else {
            EXPECT_EQ(now, 0) << c.name;
            EXPECT_FLOAT_EQ(PlayerHealth::instance->currentHealth, before) << c.name;
        }
        h.world().destroy(e.object());
        h.frames(1);
    }
}

TEST_F(EnemyMoveTest, TwoLethalHitsCountOneKillAndDropOneCoin) {
    EnemyMove& e = enemy({3, 0, 0}, 3);
    e.shouldShoot = true;
    h.frames(kFirstDecision);
    Rigidbody& body = *e.getComponent<Rigidbody>();

    e.EnemyDamage(1);
    EXPECT_FLOAT_EQ(e.enemyHealth, 2);
    EXPECT_FLOAT_EQ(e.healthBar->fillAmount, 2.0f / 3.0f);
    EXPECT_EQ(count("EnemyHurt"), 1);
    EXPECT_EQ(plays(&AudioManager::enemyDeathAudio), 0);

    int killsBefore = CurrencyManager::instance->enemiesKilled;
    e.EnemyDamage(2);
    EXPECT_EQ(CurrencyManager::instance->enemiesKilled, killsBefore + 1);
    EXPECT_EQ(count("Coin"), 1);
    EXPECT_EQ(e.moveSpeed, 0);
    EXPECT_FALSE(e.shouldShoot);
    EXPECT_EQ(e.rendererBody->getColor(), (Color{0, 0, 0, 1}));
    EXPECT_NEAR(e.transform().rotation().angleZ(), 270, 1e-3f);
    EXPECT_FLOAT_EQ(body.gravityScale, 25);
    EXPECT_FLOAT_EQ(e.healthBar->fillAmount, 0);

    h.seconds(0.5f);
    e.EnemyDamage(1);  // dead already: the effects again, the kill and the coin not
    EXPECT_EQ(CurrencyManager::instance->enemiesKilled, killsBefore + 1);
    EXPECT_EQ(count("Coin"), 1);
    EXPECT_EQ(count("EnemyHurt"), 3);
    EXPECT_EQ(plays(&AudioManager::enemyDeathAudio), 2);

    // Gone 1.25 s after the first lethal hit; the later one does not put that off.
    Ref<Object> object = e.object().ref();
    h.seconds(0.7f);
    EXPECT_TRUE(object.alive());
    h.seconds(0.1f);
    EXPECT_FALSE(object.alive());
}

TEST_F(EnemyMoveTest, TheFirstLiveEnemyIsTheInstance) {
    EnemyMove& first = enemy({3, 0, 0});
    EnemyMove& second = enemy({-3, 0, 0});
    EXPECT_EQ(EnemyMove::instance.get(), &first);
    h.world().destroy(first.object());
    h.frames(1);
    EXPECT_EQ(EnemyMove::instance.get(), &first) << "never cleared";
    EnemyMove& third = enemy({0, 3, 0});
    EXPECT_EQ(EnemyMove::instance.get(), &third);
    EXPECT_NE(EnemyMove::instance.get(), &second);
}

}  // namespace
}  // namespace dustup::test
