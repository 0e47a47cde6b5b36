/*
 * Drives a Level1Boss of 10 health through hits and frames to pin down the phase that begins at or
 * below 40 percent. The fixture sets up the boss, its health bar and three spawn points; the tests
 * then lower the health, run frames, and count objects by name or read the boss's position. The
 * cases cover the threshold, the single step, the spawn timing and points, and death.
 */
#include <gtest/gtest.h>

#include <set>

#include "bosses/Level1Boss.h"
#include "enemies/CombatFixture.h"

namespace dustup::test {
namespace {

class Level1BossTest : public CombatFixture {
protected:
    Level1BossTest() {
        Object& o = h.object("Boss", "EnemyBoss1", nullptr);
        o.transform.setPosition({2, 1, 0});
        boss = &o.addComponent<Level1Boss>();
        boss->bossHealth = 10;
        boss->healthBar = o.addComponent<Image>().self<Image>();
        boss->enemyHurtPS = marker("BossHurt");
        boss->caterpillar = marker("Caterpillar");
        boss->spawnRate = 1;
        for (float x : {-4.0f, 4.0f, 0.0f}) {
            Object& at = h.object("SpawnPoint");
            at.transform.setPosition({x, -3, 0});
            h.create(at);
            boss->caterpillarSpawnPos.push_back(at.ref());
        }
        // Created last, once its fields and spawn points are in place. The frame after it runs at
        // full health, so it causes neither a step nor a spawn.
        h.create(o);
        h.frames(1);
    }
    // Finds root objects by the name the fixture gave to marker. A multiset keeps repeats, so the
    // uses of one spawn point can be counted. The const_cast lets this const helper call world();
    // the loop only reads.
    std::multiset<float> caterpillarXs() const {
        std::multiset<float> xs;
        for (auto& root : const_cast<Harness&>(h).world().roots())
            if (root->name == "Caterpillar") xs.insert(root->transform.position().x);
        return xs;
    }

    Level1Boss* boss = nullptr;
};

TEST_F(Level1BossTest, IdleAboveFortyPercent) {
    boss->ReduceBossHealth(5.9f);
    h.frames(100);
    EXPECT_EQ(count("Caterpillar"), 0);
    EXPECT_FLOAT_EQ(boss->transform().position().x, 2);
    EXPECT_FLOAT_EQ(boss->healthBar->fillAmount, 0.41f);
    EXPECT_EQ(count("BossHurt"), 1);
}

TEST_F(Level1BossTest, AtExactlyFortyPercentItStepsOnceAndSpawnsAtOnce) {
    boss->ReduceBossHealth(6);
    h.frames(1);
    EXPECT_EQ(count("Caterpillar"), 1) << "the first caterpillar comes in the first frame";
    EXPECT_FLOAT_EQ(boss->transform().position().x, 2.5f);
    EXPECT_FLOAT_EQ(boss->transform().position().y, 1);
    EXPECT_FALSE(boss->shouldMove);
    h.frames(20);
    EXPECT_FLOAT_EQ(boss->transform().position().x, 2.5f) << "one step only";
}

TEST_F(Level1BossTest, TheFortyPercentTestIsInDoublePrecision) {
    // 3 x 0.4 in double lies just below the float 1.2, where a float product would equal it.
    Object& o = h.object("Boss", "EnemyBoss1", nullptr);
    auto& small = o.addComponent<Level1Boss>();
    small.bossHealth = 3;
    small.healthBar = o.addComponent<Image>().self<Image>();
    small.enemyHurtPS = marker("BossHurt");
    small.caterpillar = marker("SmallCaterpillar");
    small.caterpillarSpawnPos = boss->caterpillarSpawnPos;
    h.create(o);
    // This frame runs with the starting health of 3, of which the 40 percent is taken, before the
    // field is written directly.
    h.frames(1);
    small.bossHealth = 1.2f;
    h.frames(10);
    EXPECT_EQ(count("SmallCaterpillar"), 0);
    small.bossHealth = 1.1999999f;
    h.frames(1);
    EXPECT_EQ(count("SmallCaterpillar"), 1);
}

TEST_F(Level1BossTest, SpawnsEveryHalfToTwiceTheRateAtTheFirstTwoPoints) {
    boss->ReduceBossHealth(7);
    std::vector<int> spawnFrames;
    for (int frame = 0; frame < 3000; ++frame) {
        int before = count("Caterpillar");
        h.frames(1);
        if (count("Caterpillar") > before) spawnFrames.push_back(frame);
    }
    ASSERT_GE(spawnFrames.size(), 30u);  // about 48 in 60 s
    int shortest = 1 << 30, longest = 0;
    for (std::size_t i = 1; i < spawnFrames.size(); ++i) {
        shortest = std::min(shortest, spawnFrames[i] - spawnFrames[i - 1]);
        longest = std::max(longest, spawnFrames[i] - spawnFrames[i - 1]);
    }
    // 0.5 s to 2 s, in 0.02 s frames.
    EXPECT_GE(shortest, 25);
    // 2 s is 100 frames; one more is allowed for rounding up to a whole frame.
    EXPECT_LE(longest, 101);
    // Gaps under 0.8 s and over 1.7 s must both occur, which a fixed interval could not give.
    EXPECT_LT(shortest, 40);
    EXPECT_GT(longest, 85);
    auto xs = caterpillarXs();
    EXPECT_GT(xs.count(-4), 0u);
    EXPECT_GT(xs.count(4), 0u);
    EXPECT_EQ(xs.count(0), 0u) << "the third point is never used";
}

TEST_F(Level1BossTest, WithRateZeroEveryFrameSpawns) {
    boss->spawnRate = 0;
    boss->ReduceBossHealth(8);
    h.frames(10);
    EXPECT_EQ(count("Caterpillar"), 10);
}

TEST_F(Level1BossTest, ALethalHitFromFullHealthStillStepsAndSpawnsBeforeItGoes) {
    // Taken before the hit, as this reference can still be asked after the object is gone, when
    // the raw boss pointer must no longer be used.
    Ref<Object> self = boss->object().ref();
    boss->ReduceBossHealth(20);
    EXPECT_EQ(plays(&AudioManager::enemyDeathAudio), 1);
    EXPECT_FLOAT_EQ(boss->healthBar->fillAmount, 0);
    h.frames(1);
    EXPECT_EQ(count("Caterpillar"), 1);
    EXPECT_FLOAT_EQ(boss->transform().position().x, 2.5f);

    boss->ReduceBossHealth(1);  // every hit until it is gone plays the cue again
    EXPECT_EQ(plays(&AudioManager::enemyDeathAudio), 2);
    // With the one frame already run, this ends about 0.26 s after the lethal hit; the next wait
    // ends at about 0.32 s, by when the boss must be gone.
    h.seconds(0.24f);
    EXPECT_TRUE(self.alive());
    h.seconds(0.06f);
    EXPECT_FALSE(self.alive());
    EXPECT_EQ(CurrencyManager::instance->enemiesKilled, 0) << "no kill, no coin";
    EXPECT_EQ(count("Coin"), 0);
}

}  // namespace
}  // namespace dustup::test
