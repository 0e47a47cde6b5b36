/*
 * Exercises the chain from a vessel, through the genie it releases, to the shots that genie fires.
 * The helpers build genies and shot templates with small round numbers, so that positions and shot
 * counts can be worked out from the 0.02 s step. Effects are plain marker objects counted by name,
 * which makes leftovers matter: tests that repeat a scene must destroy old shots and enemies and
 * run a frame before they count again. Shots are either fired by a genie or spawned straight from
 * a template when only their own behaviour is of interest.
 */
#include <gtest/gtest.h>

#include <string>

#include "enemies/BadGenie.h"
#include "enemies/BadGenieBullet.h"
#include "enemies/CombatFixture.h"
#include "enemies/GenieOut.h"
#include "enemies/GoodGenie.h"
#include "enemies/GoodGenieBullet.h"

namespace dustup::test {
namespace {

class GenieTest : public CombatFixture {
protected:
    // A shot moved by hand: a trigger on a body without gravity, with a sprite to be seen by.
    static void shotBody(Object& root) {
        root.addComponent<Rigidbody>().gravityScale = 0;
        auto& trigger = root.addComponent<CircleCollider>();
        trigger.radius = 0.2f;
        trigger.isTrigger = true;
        root.addComponent<SpriteRenderer>().sprite = squareSprite();
    }
    // Each hit takes 2 health and leaves a GoodShotHit marker. A shot spawned from this template
    // has no target until AddEnemy gives it one, so without that call it stays where it was put.
    std::shared_ptr<Template> goodShotTemplate(float speed) {
        auto t = h.makeTemplate("GoodShot");
        shotBody(*t->root);
        auto& shot = t->root->addComponent<GoodGenieBullet>();
        shot.bulletSpeed = speed;
        shot.damage = 2;
        shot.bulletParticleSystem = marker("GoodShotHit");
        return t;
    }
    std::shared_ptr<Template> badShotTemplate(float speed) {
        auto t = h.makeTemplate("BadShot");
        shotBody(*t->root);
        auto& shot = t->root->addComponent<BadGenieBullet>();
        shot.bulletSpeed = speed;
        shot.damage = 3;
        shot.bulletParticleSystem = marker("BadShotDown");
        return t;
    }
    // A genie at `at` whose range is a trigger circle of radius 4; created, not yet started.
    GoodGenie& goodGenie(Vec3 at, int maxList = 10, float shotSpeed = 5) {
        Object& o = genieBody("GoodGenie", at);
        auto& g = o.addComponent<GoodGenie>();
        g.goodGenieBullet = goodShotTemplate(shotSpeed);
        g.fireRate = 0.1f;
        // Long enough for the short tests only. Those that watch a genie for longer raise this to
        // 100 after the helper returns and before they run a frame.
        g.timeGenieOut = 3;
        g.maxList = maxList;
        h.create(o);
        return g;
    }
    BadGenie& badGenie(Vec3 at, float shotSpeed = 5) {
        Object& o = genieBody("BadGenie", at);
        auto& g = o.addComponent<BadGenie>();
        g.badGenieBullet = badShotTemplate(shotSpeed);
        g.fireRate = 0.1f;
        g.timeGenieOut = 3;
        h.create(o);
        return g;
    }
    // Returns the object before it is created, so that the caller can add its genie component and
    // set the fields first. The trigger circle is the genie's area: only what lies within 4 units
    // of it can set it off.
    Object& genieBody(const std::string& name, Vec3 at) {
        Object& o = h.object(name);
        o.transform.setPosition(at);
        o.addComponent<SpriteRenderer>().sprite = squareSprite();
        auto& range = o.addComponent<CircleCollider>();
        range.radius = 4;
        range.isTrigger = true;
        return o;
    }
    // A standard enemy that stands still, out of the character's way.
    EnemyMove& standing(Vec3 at, float health = 100) {
        // With 100 health the enemy survives many shots of 2 damage, so it stays a target for as
        // long as a test needs it.
        EnemyMove& e = enemy(at, health);
        e.moveSpeed = 0;
        return e;
    }
    // Gives the first live root of that name in world order, or null. Destroyed objects are
    // skipped because they can remain among the roots until the frame ends.
    Object* first(const std::string& name) const {
        for (const auto& root : const_cast<Harness&>(h).world().roots())
            if (root->name == name && !root->isDestroyed()) return root.get();
        return nullptr;
    }
};

// --- The vessel ---

TEST_F(GenieTest, AVesselLetsOutOneGenieAUnitUpAndTheTwoKindsEquallyOften) {
    auto good = marker("GoodOne");
    auto bad = marker("BadOne");
    constexpr int kVessels = 200;
    for (int i = 0; i < kVessels; ++i) {
        Object& o = target("Vessel", "Untagged", {2, 1, 0}, true);
        auto& vessel = o.addComponent<GenieOut>();
        vessel.goodGenie = good;
        vessel.badGenie = bad;
        Ref<Object> ref = o.ref();
        fireShot({2, 1, 0});
        h.frames(1);
        ASSERT_FALSE(ref.alive()) << "vessel " << i;
        ASSERT_EQ(count("GoodOne") + count("BadOne"), i + 1) << "one genie per vessel";
        // The vessels all stand in the same place, so a shot left over from this round could break
        // the next one. The frame after the loop completes the removal.
        for (const auto& root : h.world().roots())
            if (root->name == "PlayerShot") h.world().destroy(*root);
        h.frames(1);
    }
    EXPECT_EQ(plays(&AudioManager::genieOutAudio), kVessels);
    // Binomial(200, 0.5): 100 +- 7; outside 70..130 is a broken draw.
    EXPECT_GT(count("GoodOne"), 70);
    // The two counts add up to 200, so requiring more than 70 of each also keeps each below 130.
    EXPECT_GT(count("BadOne"), 70);
    Object* genie = first("GoodOne");
    ASSERT_NE(genie, nullptr);
    EXPECT_NEAR(genie->transform.position().x, 2, 1e-5f);
    EXPECT_NEAR(genie->transform.position().y, 2, 1e-5f);
}

TEST_F(GenieTest, TwoShotsAtOnceSoundTwiceButReleaseOneGenie) {
    Object& o = target("Vessel", "Untagged", {2, 1, 0}, true);
    auto& vessel = o.addComponent<GenieOut>();
    // With the same marker for both kinds, the random draw cannot affect the count.
    vessel.goodGenie = vessel.badGenie = marker("Genie");
    fireShot({2, 1, 0});
    fireShot({2, 1.1f, 0});
    h.frames(1);
    EXPECT_EQ(plays(&AudioManager::genieOutAudio), 2);
    EXPECT_EQ(count("Genie"), 1);
}

TEST_F(GenieTest, OnlyPlayerShotsBreakAVessel) {
    Object& o = target("Vessel", "Untagged", {2, 1, 0}, true);
    auto& vessel = o.addComponent<GenieOut>();
    vessel.goodGenie = vessel.badGenie = marker("Genie");
    standing({2, 1, 0});
    // Enemy and player both overlap the vessel for five frames. Checking the sound as well shows
    // that their contact is ignored entirely, not merely left without a genie.
    placePlayer({2, 1.2f, 0});
    h.frames(5);
    EXPECT_TRUE(o.ref().alive());
    EXPECT_EQ(count("Genie"), 0);
    EXPECT_EQ(plays(&AudioManager::genieOutAudio), 0);
}

// --- The good genie and its shots ---

// Contacts begin in the first step and continue from the second: with a fire rate of 0.1 s
// and 0.02 s steps, one enemy in the area brings the first shot in the sixth frame.
constexpr int kFirstShot = 6;

TEST_F(GenieTest, AGoodGenieFacesTheEnemyAndItsShotsHomeInAndHurtIt) {
    GoodGenie& g = goodGenie({-2, 2, 0});
    EnemyMove& e = standing({1, 2, 0});
    h.frames(kFirstShot - 1);
    EXPECT_EQ(count("GoodShot"), 0);
    // Set wrongly by hand, so that finding it false one frame later proves that the genie turned
    // itself.
    g.getComponent<SpriteRenderer>()->flipX = true;
    h.frames(1);
    EXPECT_FALSE(g.getComponent<SpriteRenderer>()->flipX) << "the enemy is to the right";
    ASSERT_EQ(count("GoodShot"), 1);
    Object& shot = *first("GoodShot");
    // Spawned at the genie in the step, then one frame of flight at 5 toward the enemy.
    EXPECT_NEAR(shot.transform.position().x, -2 + 0.1f, 1e-5f);
    EXPECT_NEAR(shot.transform.position().y, 2, 1e-5f);

    // Homing: the enemy moves below the shot, the shot turns after it.
    e.transform().setPosition({-1.9f, -1, 0});
    h.frames(1);
    EXPECT_NEAR(shot.transform.position().x, -1.9f, 1e-4f);
    EXPECT_NEAR(shot.transform.position().y, 2 - 0.1f, 1e-4f);

    h.seconds(1);
    EXPECT_LT(e.enemyHealth, 100);
    EXPECT_EQ(static_cast<int>(100 - e.enemyHealth) % 2, 0) << "2 per shot";
    EXPECT_GE(count("GoodShotHit"), 1);

    // Now 1.5 units to the left of the genie and still inside its area. Two frames are less than
    // the five steps between shots, so turning does not wait for the next shot.
    e.transform().setPosition({-3.5f, 2, 0});
    h.frames(2);
    EXPECT_TRUE(g.getComponent<SpriteRenderer>()->flipX) << "the enemy is to the left";
}

TEST_F(GenieTest, AGoodGenieWithNoRoomInItsListFiresShotsThatHangForFiveSeconds) {
    // A limit of 1 already leaves no room for the single enemy: the genie fires, but its shot is
    // given no target, just as with 0.
    for (int maxList : {1, 0}) {
        GoodGenie& g = goodGenie({-2, 2, 0}, maxList);
        g.timeGenieOut = 100;
        standing({1, 2, 0});
        h.frames(kFirstShot);
        ASSERT_EQ(count("GoodShot"), 1) << "maxList " << maxList;
        Ref<Object> shot = first("GoodShot")->ref();
        // The genie goes on firing during this wait, so the Ref taken above is what singles out
        // the first shot. It is alive at 4.8 s and gone at 5.0 s.
        h.seconds(4.8f);
        ASSERT_TRUE(shot.alive()) << "maxList " << maxList;
        EXPECT_NEAR(shot->transform.position().x, -2, 1e-6f) << "no target, no direction";
        EXPECT_NEAR(shot->transform.position().y, 2, 1e-6f);
        h.seconds(0.2f);
        EXPECT_FALSE(shot.alive()) << "gone 5 s after its first frame";
        h.world().destroy(g.object());
        for (const auto& root : h.world().roots())
            if (root->name == "GoodShot" || root->name == "Enemy") h.world().destroy(*root);
        h.frames(1);
    }
}

TEST_F(GenieTest, AGoodGenieAimsOnlyAtTheFirstEnemyItNoted) {
    // At speed 0.5 a shot moves only 0.01 a frame, so none reaches an enemy 3 units away and all
    // of them are still there to be examined.
    GoodGenie& g = goodGenie({-2, 2, 0}, 10, 0.5f);
    g.timeGenieOut = 100;
    EnemyMove& firstEnemy = standing({1, 2, 0});
    h.frames(kFirstShot);
    // Straight below the genie, so a shot aimed at this enemy would keep x at -2 and fail the
    // check that follows.
    EnemyMove& second = standing({-2, -1, 0});
    h.frames(20);  // both in the area; shots fly right, at the first
    for (const auto& root : h.world().roots())
        if (root->name == "GoodShot") {
            EXPECT_GT(root->transform.position().x, -2) << "aimed at the first enemy";
            h.world().destroy(*root);
        }
    // Gone at the end of this frame; a shot fired before that still took it as target.
    h.world().destroy(firstEnemy.object());
    h.frames(1);
    // Clears the shots that may still have had the first enemy as target. Those fired from here on
    // must hang at the genie, although the second enemy is still in its area: it does not move up
    // to become the target.
    for (const auto& root : h.world().roots())
        if (root->name == "GoodShot") h.world().destroy(*root);
    h.frames(20);
    ASSERT_GE(count("GoodShot"), 2) << "it keeps firing";
    for (const auto& root : h.world().roots())
        if (root->name == "GoodShot") {
            EXPECT_NEAR(root->transform.position().x, -2, 1e-6f) << "no target any more";
            EXPECT_NEAR(root->transform.position().y, 2, 1e-6f);
        }
    EXPECT_FLOAT_EQ(second.enemyHealth, 100);
}

TEST_F(GenieTest, TwoEnemiesInTheAreaMakeAGoodGenieFireTwiceAsOften) {
    auto shotsIn = [&](int enemies) {
        GoodGenie& g = goodGenie({-2, 2, 0}, 1, 0);  // hanging shots, to be counted
        g.timeGenieOut = 100;
        for (int i = 0; i < enemies; ++i) standing({1, 1.0f + static_cast<float>(i), 0});
        // One second is 50 steps. With one enemy the shots come in frames 6, 11 and so on up to
        // 46, which makes 9; the upper bound of 10 allows for rounding in the countdown. Hanging
        // shots last 5 s, so none is lost before the count.
        h.seconds(1);
        int n = count("GoodShot");
        h.world().destroy(g.object());
        for (const auto& root : h.world().roots())
            if (root->name == "GoodShot" || root->name == "Enemy") h.world().destroy(*root);
        h.frames(1);
        return n;
    };
    const int one = shotsIn(1);
    const int two = shotsIn(2);
    EXPECT_GE(one, 9);
    EXPECT_LE(one, 10);
    EXPECT_NEAR(two, 2 * one, 2);
}

TEST_F(GenieTest, AGoodGenieWithoutEnemiesNeverFires) {
    goodGenie({-2, 2, 0});
    target("Spider", "Spider", {-1, 2, 0});  // other kinds are no targets
    h.seconds(1);
    EXPECT_EQ(count("GoodShot"), 0);
}

TEST_F(GenieTest, GoodShotsBreakOnWallsPassOtherKindsAndGoOffScreen) {
    auto t = goodShotTemplate(5);
    Object& wall = target("Wall", "Wall", {3, 0, 0});
    Ref<Object> intoWall = h.world().spawn(*t, {3, 0, 0}, Quat::identity());
    h.frames(2);
    EXPECT_FALSE(intoWall.alive());
    EXPECT_EQ(count("GoodShotHit"), 1);
    h.world().destroy(wall);

    target("Spider", "Spider", {3, 3, 0});
    Ref<Object> throughSpider = h.world().spawn(*t, {3, 3, 0}, Quat::identity());
    Ref<Object> onPlayer = h.world().spawn(*t, {0, 0, 0}, Quat::identity());
    h.frames(2);
    EXPECT_TRUE(throughSpider.alive());
    EXPECT_TRUE(onPlayer.alive());
    EXPECT_EQ(count("GoodShotHit"), 1);

    // One whose target was destroyed keeps its last direction and leaves the screen.
    EnemyMove& e = standing({-3, -3, 0});
    Ref<Object> chaser = h.world().spawn(*t, {-3, 3, 0}, Quat::identity());
    // The target must be set before the first frame. It lies straight below, so x stays at -3
    // while the shot flies down 0.1 a frame.
    chaser->getComponent<GoodGenieBullet>()->AddEnemy(e.object().ref());
    h.frames(2);
    h.world().destroy(e.object());
    // After 22 frames the shot has gone from y 3 to about 0.8. The next 80 frames would take it to
    // about -7.2. That is some 2 s of flight in all, so the 5 s lifetime is not what removes it.
    h.seconds(0.4f);
    ASSERT_TRUE(chaser.alive());
    EXPECT_NEAR(chaser->transform.position().x, -3, 1e-4f);
    h.seconds(1.6f);
    EXPECT_FALSE(chaser.alive()) << "left the screen downwards";
    EXPECT_EQ(count("GoodShotHit"), 1);
}

TEST_F(GenieTest, AGenieStaysItsTimeWhetherOrNotItFired) {
    GoodGenie& idle = goodGenie({-2, 2, 0});
    BadGenie& bad = badGenie({3, 3, 0});
    // Three units below the bad genie and so inside its area, while the good genie has no enemy
    // near. One fires and the other does not, yet both must leave on time: present 2.96 s after
    // their first frame, gone at 3.02 s.
    placePlayer({3, 0, 0});
    Ref<Object> a = idle.object().ref(), b = bad.object().ref();
    h.frames(1);  // the first frame of both
    h.seconds(3 - 0.04f);
    EXPECT_TRUE(a.alive());
    EXPECT_TRUE(b.alive());
    EXPECT_GE(count("BadShot"), 1);
    EXPECT_EQ(count("GoodShot"), 0);
    h.seconds(0.06f);
    EXPECT_FALSE(a.alive());
    EXPECT_FALSE(b.alive());
}

// --- The bad genie and its shots ---

TEST_F(GenieTest, ABadGenieFiresOnlyWhileThePlayerIsInItsAreaAndFacesIt) {
    // Shots of speed 0 stay at the genie, 2 units from the player, so they pile up and can be
    // counted.
    BadGenie& g = badGenie({3, 3, 0}, 0);
    g.timeGenieOut = 100;
    placePlayer({-3, -3, 0});  // out of range
    h.seconds(1);
    EXPECT_EQ(count("BadShot"), 0);

    placePlayer({1, 3, 0});
    h.frames(kFirstShot - 1);
    EXPECT_TRUE(g.getComponent<SpriteRenderer>()->flipX) << "the player is to the left";
    EXPECT_EQ(count("BadShot"), 0);
    h.frames(1);
    EXPECT_EQ(count("BadShot"), 1);
    h.seconds(1);
    // The 50 further steps bring about ten more shots, one every five steps; asking for 10 in
    // total leaves one to spare for rounding.
    EXPECT_GE(count("BadShot"), 10);
    placePlayer({5, 3, 0});
    h.frames(2);
    EXPECT_FALSE(g.getComponent<SpriteRenderer>()->flipX);
}

TEST_F(GenieTest, ABadShotHomesWhileThePlayerLivesAndHurtsItOnTouch) {
    auto t = badShotTemplate(2);
    placePlayer({-4, 0, 0});
    Ref<Object> shot = h.world().spawn(*t, {4, 0, 0}, Quat::identity());
    h.frames(1);
    EXPECT_NEAR(shot->transform.position().x, 4 - 2 * 0.02f, 1e-5f);
    placePlayer({4, -4, 0});
    h.frames(1);
    EXPECT_LT(shot->transform.position().y, 0) << "turned after the player";

    // At 0 health it flies straight on in the direction it last had.
    h.frames(1);
    const Vec3 before = shot->transform.position();
    h.frames(1);
    const Vec3 lastStep = shot->transform.position() - before;
    // From here the player counts as dead. It is moved to the upper left, so a shot that still
    // homed would turn upwards. The distance is measured from before the last homing step, which
    // makes it 1 + 10 = 11 equal steps.
    PlayerHealth::instance->currentHealth = 0;
    placePlayer({-4, 4, 0});
    h.frames(10);
    const Vec3 moved = shot->transform.position() - before;
    EXPECT_NEAR(moved.x, 11 * lastStep.x, 1e-4f);
    EXPECT_NEAR(moved.y, 11 * lastStep.y, 1e-4f);
    EXPECT_LT(moved.y, 0);
    h.world().destroy(*shot);

    PlayerHealth::instance->currentHealth = 100;
    placePlayer({0, 0, 0});
    Ref<Object> hurting = h.world().spawn(*t, {1, 0, 0}, Quat::identity());
    // At 0.04 a frame the shot could cover 2 units in this second, twice the distance to the
    // player. One touch costs 3, hence 97.
    h.seconds(1);
    EXPECT_FALSE(hurting.alive());
    EXPECT_FLOAT_EQ(PlayerHealth::instance->currentHealth, 97);
}

TEST_F(GenieTest, APlayerShotAndABadShotDestroyEachOtherAndAWallTakesABadShotQuietly) {
    auto t = badShotTemplate(0);
    placePlayer({-6, -4, 0});
    // The odd angle lets the marker's rotation be told from an unrotated one. Speed 0 keeps the
    // shot in place for the player's shot to meet.
    Ref<Object> shot = h.world().spawn(*t, {3, 0, 0}, Quat::aboutZ(40));
    Ref<Object> playerShot = fireShot({3, 0, 0});
    h.frames(2);
    EXPECT_FALSE(shot.alive());
    EXPECT_FALSE(playerShot.alive());
    ASSERT_EQ(count("BadShotDown"), 1);
    EXPECT_NEAR(first("BadShotDown")->transform.rotation().angleZ(), 40, 1e-3f) << "turned like the shot";

    target("Wall", "Wall", {3, 3, 0});
    Ref<Object> intoWall = h.world().spawn(*t, {3, 3, 0}, Quat::identity());
    h.frames(2);
    EXPECT_FALSE(intoWall.alive());
    EXPECT_EQ(count("BadShotDown"), 1) << "no effect at a wall";

    // Enemies and their shots are passed through.
    standing({-3, 3, 0});
    Ref<Object> throughEnemy = h.world().spawn(*t, {-3, 3, 0}, Quat::identity());
    h.frames(2);
    EXPECT_TRUE(throughEnemy.alive());
}

TEST_F(GenieTest, BadShotsGoAfterFiveSecondsOrOffScreen) {
    auto still = badShotTemplate(0);
    placePlayer({-6, -4, 0});
    Ref<Object> hanging = h.world().spawn(*still, {3, 0, 0}, Quat::identity());
    h.seconds(4.9f);
    EXPECT_TRUE(hanging.alive());
    h.seconds(0.2f);
    EXPECT_FALSE(hanging.alive());

    PlayerHealth::instance->currentHealth = 0;  // no homing: the shot keeps its zero direction
    auto fast = badShotTemplate(20);
    placePlayer({40, 0, 0});
    PlayerHealth::instance->currentHealth = 100;
    // In 0.5 s at speed 20 the shot covers at most 10 units, while the player is 34 away. Neither
    // a touch nor the 5 s lifetime can therefore be what ends it.
    Ref<Object> away = h.world().spawn(*fast, {6, 0, 0}, Quat::identity());
    h.seconds(0.5f);
    EXPECT_FALSE(away.alive()) << "left the screen";
}

}  // namespace
}  // namespace dustup::test
