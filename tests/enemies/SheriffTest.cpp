/*
 * Runs the two sheriffs, which spawn enemies at intervals while on screen, through their timing,
 * their hold on a new enemy and their death. Each test builds a spawner with a template, advances
 * the world by frames or seconds, and finds the results by object name among the world's roots.
 * Time checks come in pairs, one a frame or more before the due moment and one after it, because
 * float countdowns can end a frame late. Changing an interval, halt or removal delay means working
 * out these pairs again.
 */
#include <gtest/gtest.h>

#include <string>

#include "enemies/CombatFixture.h"
#include "enemies/Sheriff.h"
#include "enemies/SheriffSpider.h"
#include "enemies/Spider.h"
#include "platform/core/Kind.h"

namespace dustup::test {
namespace {

// Takes a pointer to member so that one helper reads both the speed and the range. The object must
// carry a Spider, since the lookup is dereferenced unchecked.
float& spiderFloat(Object& spider, float Spider::*field) { return (*spider.getComponent<Spider>()).*field; }

// The templates get speeds and ranges that differ from those a sheriff writes (7 and 5 against 3
// and 18, 9 and 2 against 4 and 18), so a value left over from the template shows up as a failure.
class SheriffTest : public CombatFixture {
protected:
    static constexpr float kFrame = 0.02f;

    // A standard enemy that stands where it is put, with speed 7 and chase range 5 of its own.
    std::shared_ptr<Template> deputyTemplate() {
        auto t = h.makeTemplate("Deputy");
        Object& root = *t->root;
        root.tag = "Enemy";
        auto& body = root.addComponent<Rigidbody>();
        // Without gravity the enemy stays at its spawn point, and a halted one does not drop out
        // of the scene.
        body.gravityScale = 0;
        body.freezeRotation = true;
        root.addComponent<BoxCollider>().size = {0.8f, 0.8f, 0};
        auto& look = root.addComponent<SpriteRenderer>();
        look.sprite = squareSprite();
        auto& anim = root.addComponent<Animator>();
        auto& bar = root.addComponent<Image>();
        auto& e = root.addComponent<EnemyMove>();
        e.enemyHealth = 3;
        e.moveSpeed = 7;
        e.rangeToChasePlayer = 5;
        e.rendererBody = look.self<SpriteRenderer>();
        e.anim = anim.self<Animator>();
        e.healthBar = bar.self<Image>();
        e.enemyHurtPS = enemyHurt;
        e.coin = coin;
        return t;
    }

    // A spider with speed 9 and chase range 2 of its own.
    std::shared_ptr<Template> spiderTemplate() {
        auto t = h.makeTemplate("Crawler");
        Object& root = *t->root;
        root.tag = "Spider";
        auto& body = root.addComponent<Rigidbody>();
        body.gravityScale = 0;
        body.freezeRotation = true;
        root.addComponent<BoxCollider>().size = {0.8f, 0.8f, 0};
        auto& look = root.addComponent<SpriteRenderer>();
        look.sprite = squareSprite();
        auto& spider = root.addComponent<Spider>();
        spider.rendererBody = look.self<SpriteRenderer>();
        spider.moveSpeed = 9;
        spider.rangeToChasePlayer = 2;
        return t;
    }

    // A sheriff at `at`, spawning 1 unit right of and 1 below itself; created, not yet started.
    template <class K>
    K& sheriff(const std::string& tag, Vec3 at, std::shared_ptr<Template> spawned) {
        Object& o = h.object("Sheriff", tag, nullptr);
        o.transform.setPosition(at);
        o.addComponent<BoxCollider>();
        auto& look = o.addComponent<SpriteRenderer>();
        look.sprite = squareSprite();
        auto& bar = o.addComponent<Image>();
        auto& s = o.addComponent<K>();
        // A child of the sheriff, so it moves and turns with it. For the default sheriff at (3, 0)
        // it lies at (4, -1).
        Object& point = h.object("SpawnPoint", &o);
        point.transform.setLocalPosition({1, -1, 0});
        s.enemy = spawned;
        s.spawnPoint = point.ref();
        s.sheriffBody = look.template self<SpriteRenderer>();
        s.spawnInterval = 2;
        s.maxEnemies = 3;
        s.maxSheriffHealth = 10;
        s.explosionFX = marker("Explosion");
        s.haltTime = 0.5f;
        s.healthBar = bar.template self<Image>();
        // Comes last, so that the sheriff has its template, spawn point and limits before its
        // first frame.
        h.create(o);
        return s;
    }
    Sheriff& sheriff(Vec3 at = {3, 0, 0}) { return sheriff<Sheriff>("Sheriff", at, deputyTemplate()); }

    // Gives the first live root of that name, or null. Roots already marked destroyed are skipped,
    // so a removed enemy is not mistaken for a living one.
    Object* first(const std::string& name) const {
        for (const auto& root : const_cast<Harness&>(h).world().roots())
            if (root->name == name && !root->isDestroyed()) return root.get();
        return nullptr;
    }
    // Needs a live Deputy in the world, as the result of first() is dereferenced at once; the
    // tests let the spawn frame pass before calling it.
    EnemyMove& deputy() { return *first("Deputy")->getComponent<EnemyMove>(); }
};

// The sheriff's body is first seen at the end of its first frame, so it spawns in its second.
constexpr int kFirstVisible = 2;

TEST_F(SheriffTest, SpawnsInTheFirstVisibleFrameThenEveryIntervalUpToTheMaximum) {
    Sheriff& s = sheriff();
    // Turning the sheriff moves its spawn point as well, which is why the expected position is
    // read from the transform below and not taken as (4, -1).
    s.transform().setRotation(Quat::aboutZ(30));
    h.frames(kFirstVisible - 1);
    EXPECT_EQ(count("Deputy"), 0);
    h.frames(1);
    ASSERT_EQ(count("Deputy"), 1);
    Object& spawned = *first("Deputy");
    const Vec3 point = s.spawnPoint->transform.position();  // turned with the sheriff
    EXPECT_NEAR(spawned.transform.position().x, point.x, 1e-5f);
    EXPECT_NEAR(spawned.transform.position().y, point.y, 1e-5f);
    EXPECT_NEAR(spawned.transform.rotation().angleZ(), 30, 1e-3f) << "turned like the sheriff";

    // 1.96 s after the first spawn there is still one enemy; three frames later, at 2.02 s, the
    // second must be out.
    h.seconds(2 - 2 * kFrame);
    EXPECT_EQ(count("Deputy"), 1);
    h.seconds(3 * kFrame);
    EXPECT_EQ(count("Deputy"), 2) << "after 2 s";
    // A float countdown of 0.02 s frames ends a hair above 0 and spawns a frame late.
    h.seconds(2 - 4 * kFrame);
    EXPECT_EQ(count("Deputy"), 2);
    // The previous check was 3.94 s after the first spawn and this step leads to 4.04 s. The wider
    // margin allows for a late frame in each of the two intervals.
    h.seconds(5 * kFrame);
    EXPECT_EQ(count("Deputy"), 3) << "after 4 s";
    h.seconds(10);
    EXPECT_EQ(count("Deputy"), 3) << "none past the maximum";
}

// At an interval of 0.1 s, 2 s would hold about twenty spawns, yet the limits 0, -2 and 1 all give
// exactly one.
TEST_F(SheriffTest, AtLeastOneEnemyComesOutWhateverTheMaximum) {
    for (int maxEnemies : {0, -2, 1}) {
        Sheriff& s = sheriff();
        s.maxEnemies = maxEnemies;
        s.spawnInterval = 0.1f;
        h.seconds(2);
        EXPECT_EQ(count("Deputy"), 1) << "maxEnemies " << maxEnemies;
        // Sheriff and enemy are both cleared away, or the next round would count this round's
        // Deputy too.
        h.world().destroy(s.object());
        for (const auto& root : h.world().roots())
            if (root->name == "Deputy") h.world().destroy(*root);
        h.frames(1);
    }
}

TEST_F(SheriffTest, OffScreenTheCountdownStandsStill) {
    sheriff();
    h.frames(kFirstVisible);
    ASSERT_EQ(count("Deputy"), 1);
    h.seconds(1);  // half the interval seen

    camera->transform().setPosition({100, 0, -10});
    // Longer than two full intervals, so a countdown that ran on unseen would have spawned by now.
    h.seconds(5);
    EXPECT_EQ(count("Deputy"), 1) << "no spawn while unseen";

    // Seen again: the other half of the interval is left (one frame goes to being seen).
    camera->transform().setPosition({0, 0, -10});
    h.frames(1);
    // Visibility changes at the end of a frame, so the moves out and back shift the count by a
    // frame each. The checks before and after the due moment leave room for that.
    h.seconds(1 - 2 * kFrame);
    EXPECT_EQ(count("Deputy"), 1);
    h.seconds(3 * kFrame);
    EXPECT_EQ(count("Deputy"), 2);
}

TEST_F(SheriffTest, ASpawnedEnemyChasesFromAfarAndStandsForTheHaltThenMovesAtThree) {
    sheriff();
    h.frames(kFirstVisible);
    EnemyMove& e = deputy();
    EXPECT_FLOAT_EQ(e.rangeToChasePlayer, 18) << "whatever its template says";
    EXPECT_FLOAT_EQ(e.moveSpeed, 0) << "held before its first frame";
    // 0.46 s into the halt of 0.5 s the enemy still stands; at 0.52 s it must have its speed.
    h.seconds(0.5f - 2 * kFrame);
    EXPECT_FLOAT_EQ(e.moveSpeed, 0);
    h.seconds(3 * kFrame);
    EXPECT_FLOAT_EQ(e.moveSpeed, 3) << "a fixed speed, not the template's 7";
}

TEST_F(SheriffTest, AnEnemyKilledDuringItsHaltGetsItsSpeedBackWhileItLasts) {
    Sheriff& s = sheriff();
    s.haltTime = 1;
    h.frames(kFirstVisible);
    EnemyMove& e = deputy();
    h.frames(1);       // the enemy starts
    e.EnemyDamage(5);  // gone 1.25 s later, after the halt ends
    // 1.12 s after the spawn: the 1 s halt is over, but the enemy killed at 0.02 s stays until
    // about 1.27 s, so the reference is still good to read.
    h.seconds(1.1f);
    EXPECT_FLOAT_EQ(e.moveSpeed, 3);

    // One whose object is gone before the halt ends is left alone.
    s.haltTime = 3;
    h.seconds(1);  // the second enemy comes out
    // About 2.12 s after the first spawn. The first enemy is gone by then, so the one counted is
    // the second.
    ASSERT_EQ(count("Deputy"), 1);
    Ref<EnemyMove> second = deputy().self<EnemyMove>();
    h.world().destroy(second->object());
    h.seconds(4);
    EXPECT_FALSE(second.alive());
    // The Ref reports its object as gone but can still be read here; a speed of 0 shows that the
    // end of the halt wrote nothing to it.
    EXPECT_FLOAT_EQ(second->moveSpeed, 0);
}

// It is the sheriff that gives the speed back, so removing it 1.1 s after the lethal hit, before
// the 3 s halt is over, leaves the enemy standing for good.
TEST_F(SheriffTest, AnEnemyWhoseSheriffIsGoneBeforeTheHaltEndsKeepsTheSpeedZero) {
    Sheriff& s = sheriff();
    s.haltTime = 3;
    h.frames(kFirstVisible);
    EnemyMove& e = deputy();
    Ref<Object> sheriffObject = s.object().ref();
    s.ReduceSheriffHealth(10);
    h.seconds(1.2f);
    EXPECT_FALSE(sheriffObject.alive());
    h.seconds(5);
    ASSERT_EQ(count("Deputy"), 1) << "spawned enemies outlive their sheriff";
    EXPECT_FLOAT_EQ(e.moveSpeed, 0);
}

TEST_F(SheriffTest, HitsFillTheBarAndTheLethalOnesExplodeEachTime) {
    Sheriff& s = sheriff();
    h.frames(kFirstVisible);
    // Taken as a baseline, so the test relies on the change in the count and not on where it
    // starts.
    const int kills = CurrencyManager::instance->enemiesKilled;

    s.ReduceSheriffHealth(4);
    EXPECT_FLOAT_EQ(s.healthBar->fillAmount, 0.6f);
    EXPECT_EQ(plays(&AudioManager::explosionAudio), 0);
    EXPECT_EQ(count("Explosion"), 0);
    EXPECT_EQ(count("EnemyHurt"), 0) << "no hurt effect on ordinary hits";

    // Turned on purpose: an explosion that copied the sheriff's rotation would show 45 degrees
    // instead of 0.
    s.transform().setRotation(Quat::aboutZ(45));
    s.ReduceSheriffHealth(6);
    EXPECT_FLOAT_EQ(s.healthBar->fillAmount, 0);
    EXPECT_EQ(plays(&AudioManager::explosionAudio), 1);
    ASSERT_EQ(count("Explosion"), 1);
    Object& blast = *first("Explosion");
    EXPECT_NEAR(blast.transform.position().x, 3, 1e-5f);
    EXPECT_NEAR(blast.transform.rotation().angleZ(), 0, 1e-3f) << "no rotation";

    h.seconds(0.5f);
    s.ReduceSheriffHealth(1);  // dead already: explodes again, the removal is not put off
    EXPECT_EQ(plays(&AudioManager::explosionAudio), 2);
    EXPECT_EQ(count("Explosion"), 2);

    Ref<Object> sheriffObject = s.object().ref();
    // 1.02 s after the first lethal hit: its explosion is gone, the one from 0.5 s has about half
    // a second left, and the sheriff is due at 1.1 s. Had the second hit restarted the delay, the
    // sheriff would last until 1.6 s.
    h.seconds(0.52f);
    EXPECT_EQ(count("Explosion"), 1) << "each effect goes 1 s after it came";
    EXPECT_TRUE(sheriffObject.alive());
    h.seconds(0.1f);
    EXPECT_FALSE(sheriffObject.alive()) << "gone 1.1 s after the first lethal hit";
    EXPECT_EQ(CurrencyManager::instance->enemiesKilled, kills);
    EXPECT_EQ(count("Coin"), 0);
}

// A sheriff without health keeps counting until it is removed. Hit 1.5 s after its first spawn, it
// stays until 2.6 s, so the spawn due at 2 s still comes; the check is at 2.66 s.
TEST_F(SheriffTest, ASpawnDueBeforeTheSheriffGoesStillHappens) {
    Sheriff& s = sheriff();
    h.frames(kFirstVisible);
    h.seconds(1.5f);  // the next spawn is due in 0.5 s
    s.ReduceSheriffHealth(10);
    h.seconds(1.16f);
    EXPECT_EQ(count("Deputy"), 2);
    EXPECT_EQ(count("Sheriff"), 0);
}

TEST_F(SheriffTest, TheSpiderSheriffSetsSpidersToRangeEighteenAndSpeedFour) {
    // Far from the character, so that the spiders never reach it.
    auto& s = sheriff<SheriffSpider>("SheriffSpider", {3, 4, 0}, spiderTemplate());
    s.spawnPoint->transform.setPosition({40, 0, 0});
    h.frames(kFirstVisible);
    ASSERT_EQ(count("Crawler"), 1);
    Object& spider = *first("Crawler");
    EXPECT_FLOAT_EQ(spiderFloat(spider, &Spider::rangeToChasePlayer), 18);
    EXPECT_FLOAT_EQ(spiderFloat(spider, &Spider::moveSpeed), 0);
    h.seconds(0.5f - 2 * kFrame);
    EXPECT_FLOAT_EQ(spiderFloat(spider, &Spider::moveSpeed), 0);
    h.seconds(3 * kFrame);
    EXPECT_FLOAT_EQ(spiderFloat(spider, &Spider::moveSpeed), 4) << "not the template's 9";

    // The full health of 10 in one hit, to show that this sheriff explodes on death like the other
    // one.
    s.ReduceSheriffHealth(10);
    EXPECT_EQ(plays(&AudioManager::explosionAudio), 1);
    EXPECT_EQ(count("Explosion"), 1);
}

}  // namespace
}  // namespace dustup::test
