/*
 * Checks what a player's shot does to whatever it touches, and how it flies and ends. The
 * fixture's helpers build one target of each kind that holds still, and a table pairs each tag
 * with the effects, sounds and fate of the shot expected from it. A test places its targets, lets
 * frames pass where they need to settle, fires a shot on or near them and runs further frames
 * before it looks at health, counts and whether the shot is still alive. The last tests leave
 * targets out and follow a shot's heading, its exit from the view and the time limit for shots
 * that were never seen.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "bosses/BlowBubble.h"
#include "bosses/BossController.h"
#include "bosses/BossCrocodile.h"
#include "bosses/Level1Boss.h"
#include "enemies/Circle.h"
#include "enemies/CombatFixture.h"
#include "enemies/Eater.h"
#include "enemies/Sheriff.h"
#include "enemies/SheriffSpider.h"
#include "world/PendulumAxe.h"

namespace dustup::test {
namespace {

class BulletMoveTest : public CombatFixture {
protected:
    // The health bar sits on the boss's own object, and the hurt effect is a marker that can be
    // counted by its name.
    Object& boss(Vec3 at, float health) {
        Object& o = target("Boss", "EnemyBoss1", at);
        auto& b = o.addComponent<Level1Boss>();
        b.bossHealth = health;
        b.healthBar = o.addComponent<Image>().self<Image>();
        b.enemyHurtPS = marker("BossHurt");
        return o;
    }
    Object& axe(Vec3 at, float health) {
        Object& o = target("Axe", "Axe", at);
        auto& a = o.addComponent<PendulumAxe>();
        // The bar shows health as a share of this maximum, so a hit of 2 on 10 leaves it at 0.8.
        a.maxAxeHealth = health;
        a.healthBar = o.addComponent<Image>().self<Image>();
        a.axeHurtPS = marker("AxeHurt");
        a.pendullumDestroy = o.ref();
        return o;
    }
    // Standing still on its only patrol point.
    Object& circle(Vec3 at, float health) {
        Object& o = h.object("Circle", "Circle", nullptr);
        o.transform.setPosition(at);
        // Without this the circle would fall away from the spot where the shot is placed during
        // the frames that let it settle.
        o.addComponent<Rigidbody>().gravityScale = 0;
        o.addComponent<CircleCollider>();
        auto& c = o.addComponent<Circle>();
        c.circleHealth = health;
        c.patrolPoints = {o.ref()};
        // Created last, so that whatever runs on creation finds the health and the patrol point
        // already set.
        h.create(o);
        return o;
    }
    // Standing still: home and target are where it is.
    Object& eater(Vec3 at, const std::string& tag, float health) {
        Object& o = h.object("Eater", tag, nullptr);
        o.transform.setPosition(at);
        o.addComponent<BoxCollider>();
        auto& e = o.addComponent<Eater>();
        e.spriteRenderer = o.addComponent<SpriteRenderer>().self<SpriteRenderer>();
        e.spriteRenderer->sprite = squareSprite();
        e.startPos = e.targetPos = o.ref();
        e.eaterHealth = health;
        e.eaterHurtPS = marker("EaterHurt");
        h.create(o);
        return o;
    }
    // The boss-room and crocodile bosses with one long standing action, and a still bubble.
    Object& roomBoss(Vec3 at, float health) {
        Object& o = bossBody("RoomBoss", "BossRoom", at);
        auto& step = o.addComponent<BossAction>();
        step.actionLength = 100;
        auto& b = o.addComponent<BossController>();
        b.actions.push_back(step.self<BossAction>());
        b.currentHealth = health;
        b.healthBar = o.addComponent<Image>().self<Image>();
        b.rendererBody = o.getComponent<SpriteRenderer>();
        h.create(o);
        return o;
    }
    Object& crocodileBoss(Vec3 at, float health) {
        Object& o = bossBody("CrocodileBoss", "BossCrocodile", at);
        auto& step = o.addComponent<BossActionCrocodile>();
        step.actionLength = 100;
        auto& b = o.addComponent<BossCrocodile>();
        b.actions.push_back(step.self<BossActionCrocodile>());
        b.enemyHealth = health;
        b.rangeToStop = 10;
        b.enemyHurtPS = marker("CrocodileHurt");
        b.healthBar = o.addComponent<Image>().self<Image>();
        b.anim = o.addComponent<Animator>().self<Animator>();
        b.sr = o.getComponent<SpriteRenderer>();
        h.create(o);
        return o;
    }
    Object& bubble(Vec3 at) {
        Object& o = bossBody("Bubble", "Bubble", at);
        o.getComponent<BoxCollider>()->isTrigger = true;
        o.addComponent<BlowBubble>().fxEnemyDeath = marker("BubbleBurst");
        h.create(o);
        return o;
    }

    // A sheriff of either kind at full health 10, whose body is never seen, so it never spawns.
    template <class K>
    Object& sheriff(const std::string& tag, Vec3 at) {
        Object& o = target("Sheriff", tag, at);
        auto& s = o.addComponent<K>();
        s.maxSheriffHealth = 10;
        // This renderer gets no sprite, and without one it has no bounds by which it could be
        // seen.
        s.sheriffBody = o.addComponent<SpriteRenderer>().template self<SpriteRenderer>();
        s.healthBar = o.addComponent<Image>().template self<Image>();
        return o;
    }

private:
    // Common base of the two bosses and the bubble. The object it returns has not been created in
    // the world yet; each caller adds its own parts first and then calls h.create.
    Object& bossBody(const std::string& name, const std::string& tag, Vec3 at) {
        Object& o = h.object(name, tag, nullptr);
        o.transform.setPosition(at);
        auto& body = o.addComponent<Rigidbody>();
        // With no gravity and a kinematic body, the object stays where it is put unless its own
        // code moves it.
        body.gravityScale = 0;
        body.bodyType = BodyType::Kinematic;
        o.addComponent<BoxCollider>();
        o.addComponent<SpriteRenderer>().sprite = squareSprite();
        return o;
    }
};

// What one shot adds within one frame. The numbers are increases over counts taken just before
// firing, not totals.
struct Route {
    const char* tag;
    int impacts;
    int enemyHits;   // enemyHitAudio plays
    int barrelHits;  // oilBarrelHitAudio plays
    bool consumed;   // the shot is destroyed
};

// Every row of the routing top to bottom, then tags it passes through.
const Route kRoutes[] = {
    {"Wall", 1, 0, 0, true},          {"Enemy", 1, 1, 0, true},         {"Axe", 1, 0, 1, true},
    {"Circle", 1, 0, 1, true},        {"EaterUp", 1, 0, 1, true},       {"EaterDown", 1, 0, 1, true},
    {"EnemyBoss1", 2, 0, 2, true},  // named by two rows: everything twice
    {"BossRoom", 1, 0, 1, true},      {"Sheriff", 1, 0, 1, true},       {"Spider", 1, 1, 0, true},
    {"Crocodile", 1, 1, 0, true},     {"SheriffSpider", 1, 0, 1, true}, {"Bubble", 0, 1, 0, true},  // no impact effect
    {"BossCrocodile", 1, 1, 0, true}, {"ToffCowboy", 1, 1, 0, true},    {"Untagged", 0, 0, 0, false},
    {"Player", 0, 0, 0, false},       {"PlayerBullet", 0, 0, 0, false}, {"EnemyBullet", 0, 0, 0, false},
    {"enemy", 0, 0, 0, false},  // tags compare case and all
};

// Each row builds the target its tag calls for, lets it settle, notes the counts, puts a shot on
// top of it and compares after one frame. All rows share one world, so the end of the loop has to
// clear up.
TEST_F(BulletMoveTest, RoutesEachTagThroughItsRow) {
    for (const Route& r : kRoutes) {
        const std::string tag = r.tag;
        Object* hit = nullptr;
        float* health = nullptr;  // the health of a kind whose intake takes the shot's damage
        if (tag == "Enemy") {
            EnemyMove& e = enemy({3, 0, 0}, 10);
            hit = &e.object();
            health = &e.enemyHealth;
        } else if (tag == "Spider") {
            Spider& e = spider({3, 0, 0}, 10);
            hit = &e.object();
            health = &e.enemyHealth;
        } else if (tag == "Crocodile") {
            Crocodile& e = crocodile({3, 0, 0}, 10);
            e.moveSpeed = 0;
            hit = &e.object();
            health = &e.enemyHealth;
        } else if (tag == "ToffCowboy") {
            ToffCowboy& e = cowboy({3, 0, 0}, 10);
            hit = &e.object();
            health = &e.enemyHealth;
        } else if (tag == "EnemyBoss1") {
            hit = &boss({3, 0, 0}, 10);
        } else if (tag == "Axe") {
            hit = &axe({3, 0, 0}, 10);
        } else if (tag == "Circle") {
            hit = &circle({3, 0, 0}, 10);
        } else if (tag == "EaterUp" || tag == "EaterDown") {
            hit = &eater({3, 0, 0}, tag, 10);
        } else if (tag == "BossRoom") {
            hit = &roomBoss({3, 0, 0}, 10);
        } else if (tag == "BossCrocodile") {
            hit = &crocodileBoss({3, 0, 0}, 10);
        } else if (tag == "Bubble") {
            hit = &bubble({3, 0, 0});
        } else if (tag == "Sheriff") {
            hit = &sheriff<Sheriff>(tag, {3, 0, 0});
        } else if (tag == "SheriffSpider") {
            hit = &sheriff<SheriffSpider>(tag, {3, 0, 0});
        } else {
            // A bare target with the tag and no enemy component added here: enough for Wall and
            // for the tags a shot passes through.
            hit = &target("Target", tag, {3, 0, 0});
        }
        // The bubble is destroyed by the shot, so this reference, not the pointer, tells later
        // whether the target is still there.
        Ref<Object> hitRef = hit->ref();
        h.frames(2);
        // Earlier rows may still be in these counts, so only the increase from here on belongs to
        // this row's shot.
        int impacts = count("Impact");
        int enemyHits = plays(&AudioManager::enemyHitAudio);
        int barrelHits = plays(&AudioManager::oilBarrelHitAudio);

        // Angle 0, speed 0 and damage 2: the shot starts on the target and stays there, so they
        // touch in the first step.
        Ref<Object> shot = fireShot({3, 0, 0}, 0, 0, 2);
        h.frames(1);
        EXPECT_EQ(count("Impact") - impacts, r.impacts) << tag;
        EXPECT_EQ(plays(&AudioManager::enemyHitAudio) - enemyHits, r.enemyHits) << tag;
        EXPECT_EQ(plays(&AudioManager::oilBarrelHitAudio) - barrelHits, r.barrelHits) << tag;
        EXPECT_EQ(!shot.alive(), r.consumed) << tag;
        if (health) {
            EXPECT_FLOAT_EQ(*health, 8) << tag << ": the shot's damage";
        }
        if (tag == "EnemyBoss1") {
            // The tag stands in two rows of the routing and each deals the damage: 10 - 2 - 2 = 6.
            EXPECT_FLOAT_EQ(hit->getComponent<Level1Boss>()->bossHealth, 6) << "a hit of 2 takes 4";
        }
        if (tag == "Axe") {
            EXPECT_FLOAT_EQ(hit->getComponent<PendulumAxe>()->healthBar->fillAmount, 0.8f) << "the shot's damage";
        }
        if (tag == "Circle") {
            EXPECT_FLOAT_EQ(hit->getComponent<Circle>()->circleHealth, 9) << "one hit, whatever the damage";
        }
        if (tag == "EaterUp" || tag == "EaterDown") {
            EXPECT_FLOAT_EQ(hit->getComponent<Eater>()->eaterHealth, 8) << tag;
        }
        if (tag == "BossRoom") {
            EXPECT_FLOAT_EQ(hit->getComponent<BossController>()->currentHealth, 8);
        }
        if (tag == "BossCrocodile") {
            EXPECT_FLOAT_EQ(hit->getComponent<BossCrocodile>()->enemyHealth, 8);
            EXPECT_EQ(count("CrocodileHurt"), 1);
        }
        if (tag == "Bubble") {
            EXPECT_FALSE(hitRef.alive()) << "popped";
            EXPECT_EQ(count("BubbleBurst"), 1);
        }
        if (tag == "Sheriff" || tag == "SheriffSpider") {
            // Both kinds are reached through the SheriffSpawner type they share; (10 - 2) / 10 =
            // 0.8.
            EXPECT_FLOAT_EQ(hit->getComponent<SheriffSpawner>()->healthBar->fillAmount, 0.8f)
                << tag << ": the shot's damage";
            EXPECT_EQ(plays(&AudioManager::explosionAudio), 0) << tag;
        }

        // Whatever survived is removed and given a frame to go. The next target stands on the same
        // spot, and its shot would touch a leftover as well.
        if (shot.alive()) h.world().destroy(*shot);
        if (hitRef.alive()) h.world().destroy(*hitRef);
        h.frames(1);
    }
}

// A lethal shot goes all the way through each ground kind's own death.
TEST_F(BulletMoveTest, ALethalShotKillsSpidersCrocodilesAndCowboys) {
    // The three stand 2 units apart in height, so each shot touches its own target alone. Damage 2
    // on health 2 leaves exactly 0, which already counts as dead.
    Spider& s = spider({3, 2, 0}, 2);
    Crocodile& c = crocodile({3, 0, 0}, 2);
    c.moveSpeed = 0;
    ToffCowboy& t = cowboy({3, -2, 0}, 2);
    h.frames(2);
    // A running total on a shared instance, hence the comparison with its value before the shots.
    const int kills = CurrencyManager::instance->enemiesKilled;
    fireShot({3, 2, 0}, 0, 0, 2);
    fireShot({3, 0, 0}, 0, 0, 2);
    fireShot({3, -2, 0}, 0, 0, 2);
    h.frames(1);
    EXPECT_FLOAT_EQ(s.enemyHealth, 0);
    EXPECT_FLOAT_EQ(c.enemyHealth, 0);
    EXPECT_FLOAT_EQ(t.enemyHealth, 0);
    EXPECT_EQ(CurrencyManager::instance->enemiesKilled, kills + 3);
    EXPECT_EQ(count("Coin"), 3);
    EXPECT_EQ(plays(&AudioManager::enemyDeathAudio), 3);
    // A lethal hit plays the hit sound as well as the death sound.
    EXPECT_EQ(plays(&AudioManager::enemyHitAudio), 3);
}

TEST_F(BulletMoveTest, TheImpactIsLeftWhereTheShotIsAndTurnedLikeIt) {
    target("Wall", "Wall", {3, 1, 0});
    fireShot({3, 1, 0}, 30);
    h.frames(1);
    Object* impactLeft = nullptr;
    // The impact is looked for among the root objects: it is no child of the shot, so it stays
    // when the shot is destroyed.
    for (auto& root : h.world().roots())
        if (root->name == "Impact") impactLeft = root.get();
    ASSERT_NE(impactLeft, nullptr);
    EXPECT_NEAR(impactLeft->transform.position().x, 3, 1e-4f);
    EXPECT_NEAR(impactLeft->transform.position().y, 1, 1e-4f);
    EXPECT_NEAR(impactLeft->transform.rotation().angleZ(), 30, 1e-3f);
}

TEST_F(BulletMoveTest, TwoTargetsTouchedInOneStepAreBothHit) {
    EnemyMove& a = enemy({3, 0, 0}, 10);
    EnemyMove& b = enemy({3, 0.3f, 0}, 10);
    h.frames(2);
    // Halfway between the two, 0.15 from each centre, so it touches both in the same step; being
    // spent on one must not keep it from hurting the other.
    fireShot({3, 0.15f, 0}, 0, 0, 1);
    h.frames(1);
    EXPECT_FLOAT_EQ(a.enemyHealth, 9);
    EXPECT_FLOAT_EQ(b.enemyHealth, 9);
    EXPECT_EQ(count("Impact"), 2);
}

TEST_F(BulletMoveTest, FliesAlongItsOwnRightAxisAtAConstantSpeed) {
    Ref<Object> shot = fireShot({0, 2, 0}, 30, 10);
    Rigidbody& body = *shot->getComponent<Rigidbody>();
    h.frames(1);
    // 30 degrees at speed 10 gives about (8.66, 5).
    const Vec3 heading{10 * std::cos(30 * kDegToRad), 10 * std::sin(30 * kDegToRad), 0};
    EXPECT_NEAR(body.velocity().x, heading.x, 1e-3f);
    EXPECT_NEAR(body.velocity().y, heading.y, 1e-3f);
    body.setVelocity({0, -3, 0});  // knocked off course: put back at the next frame
    h.frames(1);
    EXPECT_NEAR(body.velocity().x, heading.x, 1e-3f);
    EXPECT_NEAR(body.velocity().y, heading.y, 1e-3f);
}

TEST_F(BulletMoveTest, AShotThatLeavesTheScreenIsDestroyed) {
    // Starts inside the view and is seen there, so it goes because it left, not because of the
    // limit for unseen shots.
    Ref<Object> shot = fireShot({7, 2, 0}, 0, 20);
    h.frames(3);
    EXPECT_TRUE(shot.alive());
    h.frames(10);
    EXPECT_FALSE(shot.alive());
    EXPECT_EQ(count("Impact"), 0);
}

TEST_F(BulletMoveTest, AShotNeverSeenGoesAfterASecondUnseen) {
    // Fired just outside the view, flying away: never seen, it must not fly on for ever.
    Ref<Object> away = fireShot({10, 0, 0}, 0, 5);
    // Fired outside the view, flying in: it is seen within the second and kept.
    Ref<Object> in = fireShot({-10, 0, 0}, 0, 5);
    // The shot flying in covers 5 units a second: after 1.1 seconds it is at x = -4.5 and in view,
    // after 3.1 at 5.5, and after 4.1 at 10.5, beyond the right edge.
    h.seconds(0.9f);
    EXPECT_TRUE(away.alive());
    h.seconds(0.2f);
    EXPECT_FALSE(away.alive());
    EXPECT_TRUE(in.alive());
    h.seconds(2);
    EXPECT_TRUE(in.alive()) << "still crossing the view";
    h.seconds(1);
    EXPECT_FALSE(in.alive()) << "gone once it left on the other side";
}

TEST_F(BulletMoveTest, APausedGameDoesNotGiveUpOnUnseenShots) {
    Ref<Object> away = fireShot({10, 0, 0}, 0, 5);
    h.time().setTimeScale(0);
    // Three seconds run by, well over the limit, but at time scale 0 no game time passes. The wait
    // is therefore counted in game time.
    h.seconds(3);
    EXPECT_TRUE(away.alive());
    h.time().setTimeScale(1);
    // Once time runs again, 1.1 seconds are just enough to pass the one-second limit.
    h.seconds(1.1f);
    EXPECT_FALSE(away.alive());
}

}  // namespace
}  // namespace dustup::test
