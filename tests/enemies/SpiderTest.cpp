/*
 * Checks how a spider chases, turns, bursts on the player and dies. The fixture supplies the
 * world, camera, player and spider; each test places them, runs frames and reads back the
 * velocity, scale, health and effects. Choosing a direction depends on the sprite having been seen
 * in an earlier frame, whereas turning to the player does not. Death by contact and death by
 * damage follow different rules, so each has its own test.
 */
#include <gtest/gtest.h>

#include "enemies/CombatFixture.h"

namespace dustup::test {
namespace {

// The first frame only makes the sprite seen; the spider chooses from the second frame on.
constexpr int kFirstDecision = 2;

class SpiderTest : public CombatFixture {
protected:
    static Vec3 velocity(Spider& s) { return s.getComponent<Rigidbody>()->velocity(); }
    // Compares x and y only; depth is left out, and the text names the case that failed.
    static void expectNear(Vec3 actual, Vec3 expected, const std::string& what) {
        EXPECT_NEAR(actual.x, expected.x, 1e-4f) << what;
        EXPECT_NEAR(actual.y, expected.y, 1e-4f) << what;
    }
};

struct Chase {
    const char* name;
    Vec3 player;  // the spider stands at (3, 0) with rangeToChasePlayer 5
    bool present;
    Vec3 expected;  // velocity at moveSpeed 2
};

// The slanted player is offset by (2.4, 3.2), a distance of 4, so the direction (0.6, 0.8) at
// speed 2 gives (1.2, 1.6). A distance of exactly 5 does not count as in range. Depth does count:
// 4 on the plane and 3 in depth make 5, so that spider stands.
TEST_F(SpiderTest, RunsStraightAtAPlayerWithinRange) {
    const Chase chases[] = {
        {"inside the range", {0, 0, 0}, true, {-2, 0}},
        {"on a slant", {5.4f, 3.2f, 0}, true, {1.2f, 1.6f}},
        {"exactly at the range", {-2, 0, 0}, true, {0, 0}},
        {"in range on the plane but not in depth", {3, 4, 3}, true, {0, 0}},
        {"an absent player", {0, 0, 0}, false, {0, 0}},
    };
    for (const Chase& c : chases) {
        placePlayer(c.player);
        player->setActive(c.present);
        Spider& s = spider({3, 0, 0});
        s.rangeToChasePlayer = 5;
        h.frames(kFirstDecision);
        expectNear(velocity(s), c.expected, c.name);
        EXPECT_FLOAT_EQ(s.moveDirection.z, 0) << c.name;
        // Removes this row's spider, so that it cannot meet the player or the spider of the next
        // row.
        h.world().destroy(s.object());
        h.frames(1);
    }
}

// An x scale of 1 faces a player on the left, -1 one on the right.
TEST_F(SpiderTest, AlwaysFacesThePlayer) {
    Spider& s = spider({3, 0, 0});
    h.frames(1);  // not yet seen: it turns all the same
    EXPECT_EQ(s.transform().localScale(), (Vec3{1, 1, 1}));
    placePlayer({5, 0, 0});
    h.frames(1);
    EXPECT_EQ(s.transform().localScale(), (Vec3{-1, 1, 1}));
}

TEST_F(SpiderTest, OffScreenItCoastsOnItsLastDirectionAndKeepsTurning) {
    Spider& s = spider({3, 0, 0});
    s.rangeToChasePlayer = 10;
    h.frames(kFirstDecision);
    expectNear(velocity(s), {-2, 0}, "chasing");

    camera->transform().setPosition({100, 0, -10});
    h.frames(1);  // chooses once more, then is found unseen
    // About 9.5 units away, inside the range of 10: a spider that still chose would now run right,
    // so the kept leftward velocity proves that it does not.
    placePlayer({12, 3, 0});
    s.getComponent<Rigidbody>()->setVelocity({0, 5, 0});  // a knock: the next frame puts it back
    h.frames(5);
    expectNear(velocity(s), {-2, 0}, "kept while unseen");
    EXPECT_EQ(s.transform().localScale(), (Vec3{-1, 1, 1})) << "still turning to the player";

    s.moveSpeed = 4;  // the speed set by a spawner applies to the kept direction
    // The velocity is rebuilt each frame from the kept direction and the current speed: (-1, 0)
    // times 4.
    h.frames(1);
    expectNear(velocity(s), {-4, 0}, "kept direction, new speed");
}

TEST_F(SpiderTest, BurstingOnThePlayerHurtsItAndCountsNoKill) {
    Spider& s = spider({0.7f, 0, 0});
    // It does not run, so the contact comes from where it is placed, 0.7 from the player.
    s.moveSpeed = 0;
    s.playerHurt = 5;
    burst->root->transform.setLocalScale({3, 3, 3});
    const int kills = CurrencyManager::instance->enemiesKilled;
    Ref<Object> spiderObject = s.object().ref();
    h.frames(1);
    EXPECT_FLOAT_EQ(PlayerHealth::instance->currentHealth, 95);
    EXPECT_EQ(plays(&AudioManager::enemyDeathAudio), 1);
    ASSERT_EQ(count("Burst"), 1);
    Ref<Object> effect = h.world().find("Burst")->ref();
    EXPECT_EQ(effect->transform.localScale(), (Vec3{3, 3, 3})) << "at its template's own scale";
    EXPECT_EQ(CurrencyManager::instance->enemiesKilled, kills);
    EXPECT_EQ(count("Coin"), 0);

    // Due 0.2 s after the contact, which the physics reports within the first frame.
    h.seconds(0.16f);
    EXPECT_TRUE(spiderObject.alive());
    // From 0.18 s to 0.22 s after the start, on either side of the 0.2 s delay.
    h.seconds(0.04f);
    EXPECT_FALSE(spiderObject.alive());
    h.seconds(2);
    EXPECT_TRUE(effect.alive()) << "the spider leaves its burst to end by itself";
}

TEST_F(SpiderTest, ADeadSpiderHitAgainDiesAgainButCountsOneKill) {
    Spider& s = spider({3, 0, 0});
    h.frames(kFirstDecision);
    Rigidbody& body = *s.getComponent<Rigidbody>();

    s.EnemyDamage(1);
    EXPECT_FLOAT_EQ(s.enemyHealth, 2);
    EXPECT_FLOAT_EQ(s.healthBar->fillAmount, 2.0f / 3.0f);
    EXPECT_EQ(count("EnemyHurt"), 1);
    EXPECT_EQ(plays(&AudioManager::enemyDeathAudio), 0);

    const int kills = CurrencyManager::instance->enemiesKilled;
    // Brings the health from 2 to 0. Everything checked below happens within this call, before
    // another frame runs.
    s.EnemyDamage(2);
    EXPECT_FLOAT_EQ(s.moveSpeed, 0);
    EXPECT_EQ(s.rendererBody->getColor(), (Color{0, 0, 0, 1}));
    EXPECT_NEAR(s.transform().rotation().angleZ(), 270, 1e-3f);
    EXPECT_FLOAT_EQ(body.gravityScale, 25);
    EXPECT_EQ(CurrencyManager::instance->enemiesKilled, kills + 1);
    EXPECT_EQ(count("Coin"), 1);
    EXPECT_EQ(plays(&AudioManager::enemyDeathAudio), 1);

    h.seconds(0.5f);
    // A hit on a dead spider repeats the hurt effect and the death sound, but not the kill or the
    // coin.
    s.EnemyDamage(1);
    EXPECT_EQ(CurrencyManager::instance->enemiesKilled, kills + 1);
    EXPECT_EQ(count("Coin"), 1);
    EXPECT_EQ(count("EnemyHurt"), 3);
    EXPECT_EQ(plays(&AudioManager::enemyDeathAudio), 2);

    // Gone 1.25 s after the first lethal hit; the later one does not put that off.
    Ref<Object> spiderObject = s.object().ref();
    // 1.2 s after the first lethal hit, with the next check at 1.3 s; a delay restarted by the
    // later hit would end at 1.75 s.
    h.seconds(0.7f);
    EXPECT_TRUE(spiderObject.alive());
    h.seconds(0.1f);
    EXPECT_FALSE(spiderObject.alive());
}

TEST_F(SpiderTest, ADeadSpiderStopsRunning) {
    Spider& s = spider({3, 0, 0}, 1);
    s.rangeToChasePlayer = 10;
    h.frames(kFirstDecision);
    ASSERT_LT(velocity(s).x, 0);
    s.EnemyDamage(1);
    h.frames(1);
    // Only x is checked, because a dead spider has gravity and may be falling.
    EXPECT_NEAR(velocity(s).x, 0, 1e-4f);
}

}  // namespace
}  // namespace dustup::test
