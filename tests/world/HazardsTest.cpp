/*
 * Tests the things in a level that hurt, slow or fall on the character: spikes, mud, a falling
 * spike with its trigger, explosions and oil barrels. The tests build a WorldRig, put a hazard in
 * it, move the character or a tagged object into contact and step the world frame by frame.
 * Results are read from health, speed, sound play counts and the number of marker objects with a
 * given name. Many checks come in pairs, one just before and one just after a deadline at 64
 * frames a second, so changing the step length or the order of contacts and timers shifts them.
 */
#include <gtest/gtest.h>

#include "enemies/EnemyMove.h"
#include "platform/media/Animator.h"
#include "world/ExplosionHurt.h"
#include "world/FallingSpike.h"
#include "world/FallingTrigger.h"
#include "world/Mud.h"
#include "world/Obstacles.h"
#include "world/OilBarrel.h"
#include "world/WorldRig.h"

using namespace dustup;
using namespace dustup::test;

// The character has 3 health and 1 s (64 frames) of invincibility after each hurt.

TEST(Obstacles, HurtAgainAsSoonAsTheInvincibilityEndsWhileTheContactLasts) {
    // Both kinds of contact are covered, an area that is entered and a solid block that is pushed
    // against, with a fresh rig for each.
    for (bool solid : {false, true}) {
        WorldRig r;
        Object& spikes = r.area("Spikes", 1.2f, 0, 1, 4, solid);
        spikes.addComponent<Obstacles>();
        r.h.create(spikes);

        // Walk into the spikes: stand in the area, or keep pushing against the solid block.
        r.joystick->setAxes(1, 0);
        int firstHurt = -1;
        // Stops on the first frame that costs health, so the frame counts below start from the
        // hurt itself. The limit of 40 frames keeps a missing hurt from looping forever.
        for (int i = 0; i < 40 && firstHurt < 0; ++i) {
            r.h.frames(1);
            if (r.health->currentHealth < 3) firstHurt = i;
        }
        ASSERT_GE(firstHurt, 0) << (solid ? "solid" : "trigger");
        EXPECT_FLOAT_EQ(r.health->currentHealth, 2);
        // Inside the area the character can stand still and stay in contact; against the block it
        // has to keep pushing.
        if (!solid) r.joystick->setAxes(0, 0);

        // The second hurt is due about 64 frames after the first: none yet after 62, and it must
        // have come after 64. The contact has not ended in between, so it does not take a new
        // entry.
        r.h.frames(62);
        EXPECT_FLOAT_EQ(r.health->currentHealth, 2) << (solid ? "solid" : "trigger");
        r.h.frames(2);
        EXPECT_FLOAT_EQ(r.health->currentHealth, 1) << (solid ? "solid" : "trigger");
        EXPECT_EQ(r.audio->playerHurtAudio->playCount(), 2);
        EXPECT_FALSE(spikes.isDestroyed());
        // The left face of the block is at 1.2 - 0.5 = 0.7, so a character whose centre is beyond
        // 0.75 would have been pushed into it.
        if (solid) {
            EXPECT_LT(r.player->transform.position().x, 1.2f - 0.5f + 0.05f);
        }
    }
}

TEST(Obstacles, OtherThingsTouchingItAreLeftAlone) {
    WorldRig r;
    Object& spikes = r.area("Spikes", 3, 0, 1, 1);
    spikes.addComponent<Obstacles>();
    r.h.create(spikes);
    // Placed right on the spikes, so they do touch; neither the character's health nor its hurt
    // sound may react.
    r.mover("Wanderer", "Enemy", 3, 0);
    r.h.frames(5);
    EXPECT_FLOAT_EQ(r.health->currentHealth, 3);
    EXPECT_EQ(r.audio->playerHurtAudio->playCount(), 0);
}

TEST(Mud, EachEntryHoldsTheCharacterAndEndsWithItsNormalSpeed) {
    WorldRig r;
    Object& mudObject = r.area("Mud", 3, 0, 1, 1);
    mudObject.addComponent<Mud>().timeInMud = 1;
    r.h.create(mudObject);
    // This is the speed that the end of a hold writes back, so the checks for 2 below depend on
    // it.
    ASSERT_FLOAT_EQ(r.move->tempMoveSpeed, 2);

    // Entered while dashing: the hold ends with the normal speed, not the dash speed.
    r.move->moveSpeed = 8;
    r.place(3, 0);
    r.h.frames(1);
    EXPECT_EQ(r.move->moveSpeed, 0);

    // Half a second later, out and in again: a second hold begins.
    r.h.frames(31);
    r.place(0, 0);
    r.h.frames(1);
    r.place(3, 0);
    r.h.frames(1);
    // Two routines show that going out and in again neither ends nor restarts the first hold.
    EXPECT_EQ(r.h.world().routineCount(), 2);

    // The first hold ends one second after the first entry. A hold starts in the entry frame's
    // step, before that frame's time is counted, so it ends 63 frames after that frame.
    r.h.frames(29);
    EXPECT_EQ(r.move->moveSpeed, 0);
    r.h.frames(1);
    EXPECT_EQ(r.move->moveSpeed, 2);

    // Something else changes the speed meanwhile; the second hold's end writes it again.
    r.move->moveSpeed = 8;
    // The second hold began 30 frames before the first one ended, so 33 of its 63 frames are left:
    // nothing after 32, the write on the next.
    r.h.frames(32);
    EXPECT_EQ(r.move->moveSpeed, 8);
    r.h.frames(1);
    EXPECT_EQ(r.move->moveSpeed, 2);
    EXPECT_EQ(r.h.world().routineCount(), 0);
}

namespace {

// A spike hanging at (3, 5) with a gravity scale of 0, released by an area at (3, 0).
struct HangingSpikeRig : WorldRig {
    HangingSpikeRig() {
        Object& spike = h.object("Spike", "Untagged", nullptr);
        spike.transform.setPosition({3, 5, 0});
        spikeBody = &spike.addComponent<Rigidbody>();
        spikeBody->gravityScale = 0;
        spike.addComponent<BoxCollider>().size = {0.4f, 0.8f, 0};
        spike.addComponent<FallingSpike>();
        h.create(spike);

        // The local variable hides the function of the same name from its own initializer on, so
        // the call has to be qualified.
        Object& area = WorldRig::area("FallingTrigger", 3, 0, 1, 1);
        area.addComponent<FallingTrigger>().fallingObject = spike.ref();
        trigger = area.getComponent<FallingTrigger>();
        trigger->speed = 2;
        h.create(area);
        h.frames(1);
    }
    Rigidbody* spikeBody = nullptr;
    Ref<FallingTrigger> trigger;  // keeps the record readable once it has gone
};

}  // namespace

TEST(FallingTrigger, TheCharacterWalkingInLetsTheObjectFallOnce) {
    HangingSpikeRig r;
    r.place(3, 0);
    r.h.frames(1);
    // The trigger's speed becomes the gravity scale of the spike.
    EXPECT_FLOAT_EQ(r.spikeBody->gravityScale, 2);
    EXPECT_TRUE(r.trigger->isDestroyed());

    // Gone: a second visit changes nothing.
    r.spikeBody->setGravityScale(0);
    r.place(0, 0);
    r.h.frames(1);
    r.place(3, 0);
    r.h.frames(1);
    EXPECT_FLOAT_EQ(r.spikeBody->gravityScale, 0);
}

TEST(FallingTrigger, ASwitchedOffTriggerDoesNothing) {
    HangingSpikeRig r;
    r.trigger->object().setActive(false);
    r.place(3, 0);
    r.h.frames(2);
    EXPECT_FLOAT_EQ(r.spikeBody->gravityScale, 0);
    EXPECT_FALSE(r.trigger->isDestroyed());
}

TEST(FallingSpike, HurtsTheCharacterItLandsOnAndGoesThreeSecondsLater) {
    HangingSpikeRig r;
    // The character stands in the release area, right under the spike, so walking in both starts
    // the fall and puts it in the way.
    r.place(3, 0);
    int hitFrame = -1;
    for (int i = 0; i < 120 && hitFrame < 0; ++i) {
        r.h.frames(1);
        if (r.health->currentHealth < 3) hitFrame = i;
    }
    ASSERT_GE(hitFrame, 0);
    EXPECT_FLOAT_EQ(r.health->currentHealth, 2);
    Object& spike = r.spikeBody->object();

    // Three seconds are 192 frames. The wait starts in the step of the hit, so the hit frame is
    // the first of them: still there after 190 more, gone after 191.
    r.h.frames(190);
    EXPECT_FALSE(spike.isDestroyed());
    r.h.frames(1);
    EXPECT_TRUE(spike.isDestroyed());
    // The invincibility ran out long before this, so the spike hurts once and not for as long as
    // it lies there.
    EXPECT_FLOAT_EQ(r.health->currentHealth, 2);
}

TEST(FallingSpike, ASpikeThatLandsOnTheFloorStaysThere) {
    HangingSpikeRig r;
    Object& floor = r.area("Floor", 6, 0, 4, 1, true);
    r.h.create(floor);
    // Moved away from the trigger and the character, so gravity is switched on by hand in the next
    // line.
    r.spikeBody->object().transform.setPosition({6, 3, 0});
    r.spikeBody->setGravityScale(2);
    // Five seconds, well past the three after which a spike that hit the character goes.
    r.h.frames(5 * 64);
    EXPECT_FALSE(r.spikeBody->isDestroyed());
    // The top of the floor is at 0.5 and half the spike's height is 0.4, so it rests with its
    // centre at 0.9.
    EXPECT_NEAR(r.spikeBody->object().transform.position().y, 0.9f, 0.05f);
    EXPECT_FLOAT_EQ(r.health->currentHealth, 3);
}

namespace {

// A standard enemy standing still at `at`, as the level data of the enemy templates makes it.
EnemyMove& standingEnemy(WorldRig& r, Vec3 at, float health) {
    Object& o = r.h.object("Enemy", "Enemy", nullptr);
    o.transform.setPosition(at);
    auto& body = o.addComponent<Rigidbody>();
    body.gravityScale = 0;
    body.freezeRotation = true;
    o.addComponent<BoxCollider>().size = {0.8f, 0.8f, 0};
    auto sprite = std::make_shared<Sprite>();
    sprite->width = sprite->height = 16;
    auto& look = o.addComponent<SpriteRenderer>();
    look.sprite = sprite;
    auto& e = o.addComponent<EnemyMove>();
    e.enemyHealth = health;
    e.rendererBody = look.self<SpriteRenderer>();
    e.anim = o.addComponent<Animator>().self<Animator>();
    e.healthBar = o.addComponent<Image>().self<Image>();
    e.enemyHurtPS = r.marker("EnemyHurt");
    e.coin = r.marker("Coin");
    r.h.create(o);
    return e;
}

}  // namespace

TEST(ExplosionHurt, HurtsTheCharacterAndStandardEnemiesInItsAreaOnly) {
    WorldRig r;
    // The blast has a radius of 2 around the origin: this enemy and the spider are inside it, and
    // the enemy at x = 6 is well outside. The spider has another tag, which shows that being in
    // the area is not enough.
    EnemyMove& enemy = standingEnemy(r, {1, 0, 0}, 5);
    Object& spider = r.mover("Spider", "Spider", -1, 0);
    EnemyMove& farEnemy = standingEnemy(r, {6, 0, 0}, 5);
    // Lets the enemies take their places before the blast appears among them.
    r.h.frames(1);

    auto blast = r.h.makeTemplate("Explosion");
    CircleCollider& area = blast->root->addComponent<CircleCollider>();
    area.isTrigger = true;
    area.radius = 2;
    ExplosionHurt& hurt = blast->root->addComponent<ExplosionHurt>();
    hurt.damagePlayer = 1.5f;
    hurt.damageEnemy = 2;
    r.h.world().spawn(*blast, {0, 0, 0}, Quat::identity());
    r.h.frames(1);

    // The two damages are separate: 3 - 1.5 leaves the character 1.5, and 5 - 2 leaves the enemy
    // 3.
    EXPECT_FLOAT_EQ(r.health->currentHealth, 1.5f);
    EXPECT_FLOAT_EQ(enemy.enemyHealth, 3);
    EXPECT_EQ(r.count("EnemyHurt"), 1);
    EXPECT_FLOAT_EQ(farEnemy.enemyHealth, 5);
    EXPECT_FALSE(spider.isDestroyed());

    // Only the entry hurts.
    r.h.frames(10);
    // The enemy is checked because the character's invincibility would hide a second hurt within
    // these 10 frames.
    EXPECT_FLOAT_EQ(enemy.enemyHealth, 3);
}

namespace {

// Fire, explosion and smoke are markers that tests count by name, while hits() and blasts() count
// sounds. The short times keep the waits to whole frames.
struct BarrelRig : WorldRig {
    BarrelRig() {
        Object& o = area("Barrel", 4, 2, 1, 1);
        barrel = &o.addComponent<OilBarrel>();
        barrel->fire = marker("Fire");
        barrel->explosionEffect = marker("Explosion");
        barrel->timeToDestroyExplosion = 0.5f;  // 32 frames
        barrel->smoke = marker("Smoke");
        barrel->timeToDestroySmoke = 1;  // 64 frames
        h.create(o);
        h.frames(1);
    }
    int hits() const { return audio->oilBarrelHitAudio->playCount(); }
    int blasts() const { return audio->explosionAudio->playCount(); }
    OilBarrel* barrel = nullptr;
};

}  // namespace

TEST(OilBarrel, TheFirstShotLightsItAndTheSecondExplodesIt) {
    BarrelRig r;
    // An enemy's shot counts as well as the player's, and the barrel uses up both.
    Object& enemyShot = r.mover("EnemyShot", "EnemyBullet", 4, 2);
    r.h.frames(1);
    EXPECT_TRUE(enemyShot.isDestroyed());
    EXPECT_FLOAT_EQ(r.barrel->barrelHealth, 1);
    ASSERT_EQ(r.count("Fire"), 1);
    // The fire appears 1.5 to the right of the barrel at x = 4, whereas explosion and smoke appear
    // on the barrel itself.
    EXPECT_EQ(r.first("Fire")->transform.position(), Vec3(5.5f, 2, 0));
    EXPECT_EQ(r.hits(), 1);
    EXPECT_EQ(r.blasts(), 0);

    Object& playerShot = r.mover("Shot", "PlayerBullet", 4, 2);
    r.h.frames(1);
    EXPECT_TRUE(playerShot.isDestroyed());
    EXPECT_EQ(r.hits(), 2);
    EXPECT_EQ(r.blasts(), 1);
    EXPECT_EQ(r.count("Fire"), 1);
    ASSERT_EQ(r.count("Explosion"), 1);
    ASSERT_EQ(r.count("Smoke"), 1);
    EXPECT_EQ(r.first("Explosion")->transform.position(), Vec3(4, 2, 0));
    EXPECT_EQ(r.first("Smoke")->transform.position(), Vec3(4, 2, 0));

    // The barrel lingers 0.2 s; explosion and smoke go after their own times, all counted from
    // the hit's step, before the hit frame's time: 12.8, 31 and 63 frames after that frame.
    r.h.frames(11);
    EXPECT_EQ(r.count("Barrel"), 1);
    r.h.frames(1);
    EXPECT_EQ(r.count("Barrel"), 0);
    r.h.frames(18);
    EXPECT_EQ(r.count("Explosion"), 1);
    r.h.frames(1);
    EXPECT_EQ(r.count("Explosion"), 0);
    r.h.frames(31);
    EXPECT_EQ(r.count("Smoke"), 1);
    r.h.frames(1);
    EXPECT_EQ(r.count("Smoke"), 0);
    EXPECT_EQ(r.count("Fire"), 1);  // the fire is nobody's to remove
}

TEST(OilBarrel, AHitDuringItsLastMomentExplodesItAgain) {
    BarrelRig r;
    // One health left makes the first shot the last one too, so a single hit both lights the fire
    // and sets off the explosion.
    r.barrel->barrelHealth = 1;
    r.mover("Shot", "PlayerBullet", 4, 2);
    r.h.frames(1);
    EXPECT_EQ(r.blasts(), 1);
    EXPECT_EQ(r.count("Fire"), 1);

    // The second shot lands 6 frames after the first, inside the 12 that the barrel lingers.
    // Health goes on below zero, from 0 to -1, and the explosion is repeated but the fire is not.
    r.h.frames(5);
    r.mover("Shot", "PlayerBullet", 4, 2);
    r.h.frames(1);
    EXPECT_FLOAT_EQ(r.barrel->barrelHealth, -1);
    EXPECT_EQ(r.hits(), 2);
    EXPECT_EQ(r.blasts(), 2);
    // The first explosion lasts 31 frames after its hit frame, so both are still there.
    EXPECT_EQ(r.count("Explosion"), 2);
    EXPECT_EQ(r.count("Fire"), 1);
}

TEST(OilBarrel, OtherTagsDoNothing) {
    BarrelRig r;
    // An enemy and the character both stand in the barrel's area, so contact alone must not count
    // as a hit.
    r.mover("Wanderer", "Enemy", 4, 2);
    r.place(4, 2);
    r.h.frames(3);
    EXPECT_FLOAT_EQ(r.barrel->barrelHealth, 2);
    EXPECT_EQ(r.hits(), 0);
    EXPECT_EQ(r.count("Fire"), 0);
}
