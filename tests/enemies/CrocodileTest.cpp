/*
 * Checks how the crocodile picks its movement from the player's distance, how it bursts on contact
 * and how it dies from hits. A frame writes the Walk parameter from isMoving first and then makes
 * the decision that updates isMoving, so the tests read Walk one frame later than the movement.
 * Most cases run kFirstDecision frames before they measure, because the first frame does not move
 * it yet.
 */
#include <gtest/gtest.h>

#include "enemies/CombatFixture.h"

namespace dustup::test {
namespace {

const AnimatorParam kWalk("Walk");

// The first frame only makes the sprite seen; the crocodile decides from the second frame on.
constexpr int kFirstDecision = 2;
constexpr float kStep = 2 * 0.02f;  // moveSpeed 2 for one frame

class CrocodileTest : public CombatFixture {
protected:
    // rangeToStop 5 backs it off at 2 and below; the crocodile stands at (3, 0).
    Crocodile& stalker() {
        Crocodile& c = crocodile({3, 0, 0});
        c.rangeToStop = 5;
        return c;
    }
    static float x(Crocodile& c) { return c.transform().position().x; }
    static Vec3 velocity(Crocodile& c) { return c.getComponent<Rigidbody>()->velocity(); }
};

struct Band {
    const char* name;
    Vec3 player;
    float stepX;  // movement along x per frame
    bool moving;
};

TEST_F(CrocodileTest, WalksHaltsOrBacksOffByThePlayersDistance) {
    // With rangeToStop 5 the marks are 5 and 5 / 2.5 = 2. The rows give distances 7, 7, 5, 3, 2, 1
    // and 2: above 5 it walks, above 2 up to 5 it halts, at 2 or less it backs off. Walking
    // follows its own left axis, not the player's side, so the second row also steps by -0.04.
    const Band bands[] = {
        {"far: walks toward its left", {-4, 0, 0}, -kStep, true},
        {"far on its right: still walks left", {10, 0, 0}, -kStep, true},
        {"exactly at rangeToStop: halts", {-2, 0, 0}, 0, false},
        {"between the marks: halts", {0, 0, 0}, 0, false},
        {"exactly at a 2.5th of it: backs off", {1, 0, 0}, kStep, true},
        {"closer: backs off", {2, 0, 0}, kStep, true},
        {"height counts, depth does not", {3, 2, 7}, kStep, true},
    };
    for (const Band& b : bands) {
        placePlayer(b.player);
        Crocodile& c = stalker();
        h.frames(kFirstDecision - 1);
        const float before = x(c);
        h.frames(1);
        EXPECT_NEAR(x(c) - before, b.stepX, 1e-5f) << b.name;
        EXPECT_EQ(c.isMoving, b.moving) << b.name;
        EXPECT_FALSE(c.anim->getBool(kWalk)) << b.name << ": set before the frame's decision";
        h.frames(1);
        EXPECT_EQ(c.anim->getBool(kWalk), b.moving) << b.name << ": Walk follows a frame behind";
        // The next row puts a new crocodile at the same spot, so this one has to leave the world
        // first.
        h.world().destroy(c.object());
        h.frames(1);
    }
}

TEST_F(CrocodileTest, HaltingStopsItsBody) {
    placePlayer({0, 0, 0});
    Crocodile& c = stalker();
    // A leftover velocity would carry it on through the halt, so halting has to clear the body as
    // well as skip the step. The player is 3 away, between the marks.
    c.getComponent<Rigidbody>()->setVelocity({1, 1, 0});
    h.frames(kFirstDecision);
    EXPECT_EQ(velocity(c), Vec3{});
}

TEST_F(CrocodileTest, ForwardIsItsOwnLeft) {
    placePlayer({-8, 0, 0});
    Crocodile& c = stalker();
    c.transform().setRotation(Quat::aboutZ(90));  // its left now points down
    h.frames(kFirstDecision);
    const Vec3 before = c.transform().position();
    h.frames(1);
    EXPECT_NEAR(c.transform().position().x, before.x, 1e-5f);
    EXPECT_NEAR(c.transform().position().y, before.y - kStep, 1e-5f);
}

TEST_F(CrocodileTest, BackingOffKeepsGoingWhileWalkReadsFalseAfterThreeSeconds) {
    placePlayer({2, 0, 0});
    Crocodile& c = stalker();
    // At 0.1 it drifts about 0.32 units in the whole test, from distance 1 to 1.32. At speed 2 it
    // would pass the mark at 2 after half a second and halt.
    c.moveSpeed = 0.1f;  // slow enough to stay close for the whole test
    h.frames(kFirstDecision);
    EXPECT_TRUE(c.isMoving);
    h.seconds(2.8f);
    EXPECT_TRUE(c.isMoving);
    EXPECT_TRUE(c.anim->getBool(kWalk));

    // From here the routines started three seconds ago clear it after every frame's step.
    h.seconds(0.4f);
    const float before = x(c);
    h.frames(1);
    EXPECT_NEAR(x(c) - before, 0.1f * 0.02f, 1e-5f) << "still backing away";
    // The decision sets isMoving and takes the step, then an expired routine clears it in the same
    // frame. Read after the frame it is false, although the crocodile moved.
    EXPECT_FALSE(c.isMoving);
    EXPECT_FALSE(c.anim->getBool(kWalk));
}

TEST_F(CrocodileTest, NothingMovesItOffScreenOrWithoutAPlayerButWalkStillFollows) {
    placePlayer({-8, 0, 0});
    Crocodile& c = stalker();
    h.frames(kFirstDecision + 1);
    ASSERT_TRUE(c.anim->getBool(kWalk));

    camera->transform().setPosition({100, 0, -10});
    h.frames(2);  // one more step, then it is found unseen
    const float unseen = x(c);
    // The crocodile stands near 2.88, well within 2 of this player, so holding its place shows
    // that no decision is made while it is unseen. isMoving keeps its last value for the same
    // reason.
    placePlayer({2, 0, 0});  // would back it off if it were seen
    h.frames(20);
    EXPECT_FLOAT_EQ(x(c), unseen);
    EXPECT_TRUE(c.isMoving);
    c.isMoving = false;
    h.frames(1);
    EXPECT_FALSE(c.anim->getBool(kWalk)) << "read from isMoving even while unseen";

    camera->transform().setPosition({0, 0, -10});
    // The player is still at (2, 0) but inactive, so being in view again must not start a
    // back-off.
    player->setActive(false);
    h.frames(20);
    EXPECT_FLOAT_EQ(x(c), unseen) << "an absent player neither draws it nor drives it off";
    EXPECT_FALSE(c.isMoving);
}

TEST_F(CrocodileTest, BurstingOnThePlayerHurtsItAndCountsNoKill) {
    placePlayer({-8, 0, 0});
    // Centres 0.7 apart with boxes 0.8 wide overlap by 0.1, so contact comes in the first frame.
    // Speed 0 keeps the crocodile there.
    Crocodile& c = crocodile({-7.3f, 0, 0});
    c.moveSpeed = 0;
    c.playerHurt = 4;
    const int kills = CurrencyManager::instance->enemiesKilled;
    Ref<Object> croc = c.object().ref();
    h.frames(1);
    EXPECT_FLOAT_EQ(PlayerHealth::instance->currentHealth, 96);
    EXPECT_EQ(plays(&AudioManager::enemyDeathAudio), 1);
    ASSERT_EQ(count("Burst"), 1);
    Ref<Object> effect = h.world().find("Burst")->ref();
    EXPECT_EQ(effect->transform.localScale(), (Vec3{2, 2, 2}));
    EXPECT_EQ(CurrencyManager::instance->enemiesKilled, kills);
    EXPECT_EQ(count("Coin"), 0);

    // Due 0.2 s after the contact, which the physics reports within the first frame.
    h.seconds(0.16f);
    EXPECT_TRUE(croc.alive());
    h.seconds(0.04f);
    EXPECT_FALSE(croc.alive());
    // The effect outlives its crocodile: counted from the start it is still there at 0.92 s and
    // gone at 1.02 s, a life of about one second.
    h.seconds(0.7f);
    EXPECT_TRUE(effect.alive());
    h.seconds(0.1f);
    EXPECT_FALSE(effect.alive());
}

TEST_F(CrocodileTest, AShotThatKillsABurstingCrocodileStillCountsTheKill) {
    placePlayer({-8, 0, 0});
    Crocodile& c = crocodile({-7.3f, 0, 0}, 1);
    c.moveSpeed = 0;
    const int kills = CurrencyManager::instance->enemiesKilled;
    h.frames(1);
    // The hit lands within the 0.2 s between the burst and the removal. Bursting must not mark the
    // crocodile as dead, or this kill and its coin would be lost.
    c.EnemyDamage(1);
    EXPECT_EQ(CurrencyManager::instance->enemiesKilled, kills + 1);
    EXPECT_EQ(count("Coin"), 1);
}

TEST_F(CrocodileTest, DiesOnceWhateverHitsFollow) {
    placePlayer({-8, 0, 0});
    Crocodile& c = stalker();
    h.frames(kFirstDecision);
    c.EnemyDamage(1);
    EXPECT_FLOAT_EQ(c.enemyHealth, 2);
    EXPECT_FLOAT_EQ(c.healthBar->fillAmount, 2.0f / 3.0f);
    EXPECT_EQ(count("EnemyHurt"), 1);
    EXPECT_EQ(count("Burst"), 0);

    const int kills = CurrencyManager::instance->enemiesKilled;
    // Health goes from 2 to exactly 0, which already counts as lethal. The death sets moveSpeed to
    // 0 because the crocodile was still walking, with the player 11 units away.
    c.EnemyDamage(2);
    EXPECT_FLOAT_EQ(c.moveSpeed, 0);
    EXPECT_EQ(CurrencyManager::instance->enemiesKilled, kills + 1);
    EXPECT_EQ(count("Coin"), 1);
    ASSERT_EQ(count("Burst"), 1);
    EXPECT_EQ(h.world().find("Burst")->transform.localScale(), (Vec3{2, 2, 2}));
    EXPECT_EQ(plays(&AudioManager::enemyDeathAudio), 1);

    h.seconds(0.2f);
    c.EnemyDamage(1);  // dead already: health, hurt effect and bar only
    EXPECT_FLOAT_EQ(c.enemyHealth, -1);
    // One hurt effect for each of the three calls, the one after death included; the earlier two
    // are still in the world.
    EXPECT_EQ(count("EnemyHurt"), 3);
    EXPECT_EQ(CurrencyManager::instance->enemiesKilled, kills + 1);
    EXPECT_EQ(count("Coin"), 1);
    EXPECT_EQ(count("Burst"), 1);
    EXPECT_EQ(plays(&AudioManager::enemyDeathAudio), 1);

    Ref<Object> croc = c.object().ref();
    // Counted from the lethal hit this is 0.46 s, and 0.52 s after the next wait. The late hit at
    // 0.2 s must not put the removal off.
    h.seconds(0.26f);
    EXPECT_TRUE(croc.alive());
    h.seconds(0.06f);
    EXPECT_FALSE(croc.alive()) << "gone half a second after the lethal hit";
}

}  // namespace
}  // namespace dustup::test
