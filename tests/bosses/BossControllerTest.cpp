#include <gtest/gtest.h>

#include <cmath>
#include <set>

#include "bosses/BossController.h"
#include "bosses/BulletBossRoom.h"
#include "bosses/RotateTurret.h"
#include "enemies/CombatFixture.h"

namespace dustup::test {
namespace {

// The boss room: the character at the origin, the boss four units east of it with a wheel of
// two shot points (east and west of the boss, facing out) and two enemy spawn points.
class BossRoomTest : public CombatFixture {
protected:
    BossRoomTest() {
        bossObject = &h.object("RoomBoss", "BossRoom", nullptr);
        bossObject->transform.setPosition({4, 0, 0});
        auto& body = bossObject->addComponent<Rigidbody>();
        body.gravityScale = 0;
        body.freezeRotation = true;
        bossObject->addComponent<BoxCollider>();
        auto& look = bossObject->addComponent<SpriteRenderer>();
        look.sprite = squareSprite();
        boss = &bossObject->addComponent<BossController>();
        boss->currentHealth = 10;
        boss->healthBar = bossObject->addComponent<Image>().self<Image>();
        boss->deathEffect = marker("BossDeath");
        boss->damageToPlayer = 3;
        boss->rotateSpeed = 30;
        boss->rendererBody = look.self<SpriteRenderer>();

        wheel = &h.object("Wheel", bossObject);
        Object& east = h.object("East", wheel);
        east.transform.setLocalPosition({1, 0, 0});
        Object& west = h.object("West", wheel);
        west.transform.setLocalPosition({-1, 0, 0});
        west.transform.setLocalRotation(Quat::aboutZ(180));
        shotPoints = {east.ref(), west.ref()};
        for (float y : {2.0f, -2.0f}) {
            Object& at = h.object("EnemyPoint", bossObject);
            at.transform.setLocalPosition({0, y, 0});
            enemyPoints.push_back(at.ref());
        }

        exit = &h.object("LevelExit");
        exit->setActive(false);
        h.create(*exit);
    }

    // A step of the action list, appended in order; the boss's own templates and points.
    BossAction& action(float length, bool chase, float speed, bool shoot) {
        Object& o = h.object("Action", bossObject);
        auto& a = o.addComponent<BossAction>();
        a.actionLength = length;
        a.shouldChasePlayer = chase;
        a.moveSpeed = speed;
        a.shouldShoot = shoot;
        a.bulletToShoot = bossShot;
        a.timeBetweenShots = 0.5f;
        a.rotateWheel = wheel->ref();
        a.shotPoints = shotPoints;
        a.enemyObject = {marker("EnemyA"), marker("EnemyB")};
        a.timeBetweenEnemy = 1;
        a.enemyShotPoints = enemyPoints;
        boss->actions.push_back(a.self<BossAction>());
        return a;
    }
    // Creates the boss and runs the frame in which its sprite is first seen; it acts from the
    // next frame on.
    void start() {
        boss->levelExit = exit->ref();
        h.create(*bossObject);
        h.frames(1);
    }
    Vec3 velocity() const { return bossObject->getComponent<Rigidbody>()->velocity(); }
    std::vector<Object*> named(const std::string& name) {
        std::vector<Object*> found;
        for (auto& root : h.world().roots())
            if (root->name == name && !root->isDestroyed()) found.push_back(root.get());
        return found;
    }

    Object* bossObject = nullptr;
    BossController* boss = nullptr;
    Object* wheel = nullptr;
    Object* exit = nullptr;
    std::vector<Ref<Object>> shotPoints, enemyPoints;
    std::shared_ptr<Template> bossShot = marker("BossShot");
};

TEST_F(BossRoomTest, RegistersTheFirstLiveBoss) {
    action(10, false, 0, false);
    start();
    EXPECT_EQ(BossController::instance.get(), boss);
    Object& second = h.object("SecondBoss");
    second.addComponent<BossController>();
    h.create(second);
    EXPECT_EQ(BossController::instance.get(), boss) << "the registered boss stays";
}

TEST_F(BossRoomTest, ChasesAboveHalfHealthAndFleesFromHalfDown) {
    action(100, true, 2, false);
    start();
    struct Case {
        float health;
        float vx;
    };
    // The boss stands east of the character: chasing is west, fleeing east.
    for (Case c : {Case{10, -2}, Case{5.01f, -2}, Case{5, 2}, Case{0.5f, 2}}) {
        bossObject->transform.setPosition({4, 0, 0});
        boss->currentHealth = c.health;
        h.frames(1);
        EXPECT_NEAR(velocity().x, c.vx, 1e-4f) << c.health;
        EXPECT_NEAR(velocity().y, 0, 1e-4f) << c.health;
    }
}

TEST_F(BossRoomTest, ChasingMovesInThePlaneOnlyAtTheActionsSpeed) {
    action(100, true, 3, false);
    start();
    bossObject->transform.setPosition({3, 4, 0});
    player->transform.setPosition({0, 0, 5});  // depth plays no part
    h.frames(1);
    EXPECT_NEAR(velocity().x, -3 * 0.6f, 1e-4f);
    EXPECT_NEAR(velocity().y, -3 * 0.8f, 1e-4f);
}

TEST_F(BossRoomTest, TheSwitchingFrameDoesNothingAndAnEmptyActionIsSkipped) {
    action(0.05f, true, 2, false);   // three frames of chasing
    action(0, true, 5, true);        // never moves or fires
    action(0.05f, false, 0, false);  // stands
    start();
    h.frames(3);
    EXPECT_NEAR(velocity().x, -2, 1e-4f);
    h.frames(1);  // switches to the empty action: the chase velocity is kept
    EXPECT_NEAR(velocity().x, -2, 1e-4f);
    h.frames(1);  // switches straight on to the standing action
    EXPECT_NEAR(velocity().x, -2, 1e-4f);
    EXPECT_EQ(count("BossShot"), 0);
    h.frames(1);
    EXPECT_NEAR(velocity().x, 0, 1e-4f) << "a standing action stops the boss dead";
    EXPECT_NEAR(velocity().y, 0, 1e-4f);
}

TEST_F(BossRoomTest, VolleysTurnTheWheelAndFireFromEveryPoint) {
    action(100, false, 0, true);
    start();
    h.frames(1);  // the counter starts at 0: the first volley comes at once
    auto shots = named("BossShot");
    ASSERT_EQ(shots.size(), 2u);
    EXPECT_NEAR(wheel->transform.rotation().angleZ(), 30, 1e-3f);
    // East point first, on the wheel turned by 30 degrees, facing out.
    EXPECT_NEAR(shots[0]->transform.position().x, 4 + std::cos(30 * kDegToRad), 1e-4f);
    EXPECT_NEAR(shots[0]->transform.position().y, std::sin(30 * kDegToRad), 1e-4f);
    EXPECT_NEAR(shots[0]->transform.rotation().angleZ(), 30, 1e-3f);
    EXPECT_NEAR(shots[1]->transform.position().x, 4 - std::cos(30 * kDegToRad), 1e-4f);
    EXPECT_NEAR(shots[1]->transform.rotation().angleZ(), 210, 1e-3f);

    h.frames(23);
    EXPECT_EQ(count("BossShot"), 2);
    h.frames(3);  // 0.5 s after the first
    EXPECT_EQ(count("BossShot"), 4);
    EXPECT_NEAR(wheel->transform.rotation().angleZ(), 60, 1e-3f);
    EXPECT_EQ(count("EnemyA") + count("EnemyB"), 0);
}

TEST_F(BossRoomTest, FromThirtyPercentDownShootingActionsSpawnEnemies) {
    action(100, false, 0, true);
    start();
    boss->currentHealth = 3.01f;
    h.frames(1);
    EXPECT_EQ(count("BossShot"), 2);
    boss->currentHealth = 3;  // exactly 30 %
    h.frames(1);
    EXPECT_EQ(count("EnemyA") + count("EnemyB"), 2) << "one enemy per point, the first wave at once";
    std::set<std::pair<float, float>> at;
    for (const char* kind : {"EnemyA", "EnemyB"})
        for (Object* e : named(kind)) {
            at.insert({e->transform.position().x, e->transform.position().y});
            EXPECT_NEAR(e->transform.rotation().angleZ(), 0, 1e-3f);
        }
    EXPECT_EQ(at, (std::set<std::pair<float, float>>{{4, 2}, {4, -2}}));

    h.seconds(0.9f);
    EXPECT_EQ(count("EnemyA") + count("EnemyB"), 2);
    h.seconds(20);
    EXPECT_EQ(count("BossShot"), 2) << "no volleys in spawn mode";
    EXPECT_GT(count("EnemyA"), 3) << "both kinds are drawn";
    EXPECT_GT(count("EnemyB"), 3);
    EXPECT_LE(count("EnemyA") + count("EnemyB"), 2 * 22);
}

TEST_F(BossRoomTest, CountersRunOnlyInShootingFramesAndCarryAcrossActions) {
    action(0.1f, false, 0, true);
    action(1, false, 0, false);
    action(10, false, 0, true);
    start();
    h.frames(1);
    ASSERT_EQ(count("BossShot"), 2);
    int frames = 0;
    while (count("BossShot") == 2 && frames < 200) {
        h.frames(1);
        ++frames;
    }
    // Four more shooting frames, a switch, 50 standing frames, a switch, then the 0.42 s left
    // of the volley counter: 21 frames into the third action. A counter reset at each switch
    // would fire at once there; one that ran while standing would fire during the second.
    EXPECT_NEAR(frames, 4 + 1 + 50 + 1 + 21, 2);
}

TEST_F(BossRoomTest, OffScreenItDriftsOnAndItsTimersStandStill) {
    action(1.5f, true, 5, true);
    action(10, false, 0, false);  // would stop it, if its timer ran
    start();
    boss->currentHealth = 4;  // flees east, fires volleys
    h.frames(1);
    EXPECT_EQ(count("BossShot"), 2);
    h.seconds(1.3f);  // out of view by now
    ASSERT_FALSE(boss->rendererBody->isVisible());
    const int shots = count("BossShot");
    const float x = bossObject->transform.position().x;
    h.seconds(2);
    EXPECT_NEAR(velocity().x, 5, 1e-4f);
    EXPECT_GT(bossObject->transform.position().x, x + 9);
    EXPECT_EQ(count("BossShot"), shots) << "no volleys unseen";
}

TEST_F(BossRoomTest, TouchingTheCharacterHurtsIt) {
    action(100, false, 0, false);
    start();
    bossObject->transform.setPosition({0.85f, 0, 0});
    h.frames(5);
    const float lost = 100 - PlayerHealth::instance->currentHealth;
    EXPECT_GE(lost, 3);
    EXPECT_FLOAT_EQ(std::fmod(lost, 3), 0);
}

TEST_F(BossRoomTest, DeathSwitchesTheExitOnAndTheBossOff) {
    action(100, false, 0, true);
    start();
    h.frames(1);
    auto shots = named("BossShot");
    boss->BossRoomHealth(4);
    EXPECT_FLOAT_EQ(boss->healthBar->fillAmount, 0.6f);
    EXPECT_FALSE(exit->activeSelf());
    Ref<Object> self = bossObject->ref();
    boss->BossRoomHealth(7);  // past 0: an empty bar and death at once
    EXPECT_FLOAT_EQ(boss->healthBar->fillAmount, 0);
    EXPECT_EQ(plays(&AudioManager::enemyDeathAudio), 1);
    auto effect = named("BossDeath");
    ASSERT_EQ(effect.size(), 1u);
    EXPECT_FLOAT_EQ(effect[0]->transform.position().x, 4);
    EXPECT_TRUE(exit->activeSelf());
    EXPECT_FALSE(bossObject->activeSelf());
    h.frames(100);
    EXPECT_TRUE(self.alive()) << "switched off, not destroyed";
    EXPECT_EQ(count("BossShot"), 2) << "an inactive boss fires nothing";
    EXPECT_EQ(CurrencyManager::instance->enemiesKilled, 0) << "no kill, no coin";
    EXPECT_EQ(count("Coin"), 0);
}

// The boss's shot, spawned in code as the boss would.
class BossShotTest : public BossRoomTest {
protected:
    BossShotTest() {
        shotTemplate = h.makeTemplate("RoomShot");
        Object& root = *shotTemplate->root;
        root.tag = "BossBullet";
        auto& body = root.addComponent<Rigidbody>();
        body.gravityScale = 0;
        root.addComponent<CircleCollider>().isTrigger = true;
        root.addComponent<SpriteRenderer>().sprite = squareSprite();
        auto& shot = root.addComponent<BulletBossRoom>();
        shot.speed = 4;
        shot.bulletParticleSystem = marker("ShotDown");
    }
    Ref<Object> fire(Vec3 at, float degrees) { return h.world().spawn(*shotTemplate, at, Quat::aboutZ(degrees)); }

    std::shared_ptr<Template> shotTemplate;
};

TEST_F(BossShotTest, FliesStraightTheWayItsPointFaced) {
    action(100, false, 0, false);
    start();
    Ref<Object> shot = fire({0, 3, 0}, 90);
    h.frames(1);
    shot->transform.setRotation(Quat::aboutZ(0));  // fixed before the first frame
    h.seconds(0.5f);
    EXPECT_NEAR(shot->transform.position().x, 0, 1e-4f);
    EXPECT_NEAR(shot->transform.position().y, 3 + 4 * 0.52f, 1e-3f);
}

TEST_F(BossShotTest, HurtsTheCharacterByOne) {
    action(100, false, 0, false);
    start();
    Ref<Object> shot = fire({-2, 0, 0}, 0);
    h.seconds(0.5f);
    EXPECT_FALSE(shot.alive());
    EXPECT_FLOAT_EQ(PlayerHealth::instance->currentHealth, 99);
}

TEST_F(BossShotTest, APlayerShotBringsItDown) {
    action(100, false, 0, false);
    start();
    Ref<Object> shot = fire({0, 3, 0}, 30);
    Ref<Object> playerShot = fireShot({0, 3, 0});
    h.frames(1);
    EXPECT_FALSE(shot.alive());
    EXPECT_FALSE(playerShot.alive());
    auto down = named("ShotDown");
    ASSERT_EQ(down.size(), 1u);
    EXPECT_NEAR(down[0]->transform.position().y, 3, 1e-4f);
    EXPECT_NEAR(down[0]->transform.rotation().angleZ(), 30, 1e-3f);
    EXPECT_EQ(count("Impact"), 0) << "the player shot leaves no impact of its own";
}

TEST_F(BossShotTest, ShotsInFlightGoOnceTheBossIsDead) {
    action(100, false, 0, false);
    start();
    Ref<Object> a = fire({-3, 3, 0}, 0);
    Ref<Object> b = fire({-3, -3, 0}, 0);
    h.frames(2);
    boss->BossRoomHealth(10);
    EXPECT_TRUE(a.alive());
    h.frames(1);
    EXPECT_FALSE(a.alive());
    EXPECT_FALSE(b.alive());
    EXPECT_EQ(count("ShotDown"), 0);
}

TEST_F(BossShotTest, LeavingTheViewRemovesIt) {
    action(100, false, 0, false);
    start();
    Ref<Object> shot = fire({6, 3, 0}, 0);
    h.seconds(0.5f);
    EXPECT_TRUE(shot.alive());
    h.seconds(0.5f);
    EXPECT_FALSE(shot.alive());
}

TEST_F(BossShotTest, WithoutABossInTheSceneItFliesOn) {
    // No boss created: a turret's shot elsewhere has no boss to outlive.
    Ref<Object> shot = fire({-6, 3, 0}, 0);
    h.seconds(1);
    EXPECT_TRUE(shot.alive());
    EXPECT_NEAR(shot->transform.position().x, -2, 1e-3f);
}

// A turret two units north of the character with a range of radius 1.5, firing every 0.5 s.
class TurretTest : public CombatFixture {
protected:
    TurretTest() {
        Object& o = h.object("Turret", "Turret", nullptr);
        o.transform.setPosition({0, 2, 0});
        o.addComponent<CircleCollider>().isTrigger = true;
        o.getComponent<CircleCollider>()->radius = 1.5f;
        trace = &o.addComponent<Probe>();
        trace->label = "Turret";
        turret = &o.addComponent<RotateTurret>();
        Object& muzzle = h.object("Muzzle", &o);
        muzzle.transform.setLocalPosition({0, 0.5f, 0});
        turret->bossBullet = marker("TurretShot");
        turret->bulletSpawnPos = muzzle.ref();
        turret->fireRate = 0.5f;
        h.create(o);
        placePlayer({0, -3, 0});
        h.frames(2);
    }
    float facing() const { return turret->transform().rotation().angleZ(); }

    RotateTurret* turret = nullptr;
    Probe* trace = nullptr;
};

TEST_F(TurretTest, IdleWithoutATarget) {
    h.seconds(1);
    EXPECT_FALSE(turret->currentPlayerTarget);
    EXPECT_EQ(count("TurretShot"), 0);
    EXPECT_NEAR(facing(), 0, 1e-3f);
}

TEST_F(TurretTest, FacesTheCharacterAtOnceAndFiresAtFirstSight) {
    placePlayer({1, 2, 0});  // due east: up turns to point east, -90 degrees
    h.frames(2);
    EXPECT_EQ(turret->currentPlayerTarget.get(), PlayerMove::instance.get());
    EXPECT_NEAR(turret->transform().up().x, 1, 1e-4f);
    EXPECT_NEAR(turret->transform().up().y, 0, 1e-4f);
    ASSERT_EQ(count("TurretShot"), 1);
    for (auto& root : h.world().roots())
        if (root->name == "TurretShot") {
            // At the muzzle, which turned with the turret; turned like the turret.
            EXPECT_NEAR(root->transform.position().x, 0.5f, 1e-4f);
            EXPECT_NEAR(root->transform.position().y, 2, 1e-4f);
            EXPECT_NEAR(root->transform.rotation().angleZ(), 270, 1e-3f);
        }
    placePlayer({-0.6f, 1.2f, 0});
    h.frames(1);
    const Vec3 up = turret->transform().up();
    EXPECT_NEAR(up.x, -0.6f, 1e-4f);
    EXPECT_NEAR(up.y, -0.8f, 1e-4f);
}

TEST_F(TurretTest, FiresOnAFixedPeriod) {
    placePlayer({1, 2, 0});
    h.frames(1);  // the contact begins in this frame's step
    h.frames(1);
    EXPECT_EQ(count("TurretShot"), 1);
    int shots = 1, frames = 0;
    while (shots < 5 && frames < 200) {
        h.frames(1);
        ++frames;
        shots = count("TurretShot");
    }
    // Four periods of 0.5 s, the overshoot of the first shot (fired below 0) carried on: 99 frames.
    EXPECT_EQ(shots, 5);
    EXPECT_NEAR(frames, 99, 2);
}

TEST_F(TurretTest, LeavingTheRangeHoldsTheCounter) {
    placePlayer({1, 2, 0});
    h.frames(2);
    ASSERT_EQ(count("TurretShot"), 1);
    h.frames(10);  // 0.2 s of the next period gone
    placePlayer({0, -3, 0});
    h.frames(2);
    EXPECT_FALSE(turret->currentPlayerTarget);
    const float turned = facing();
    h.seconds(2);
    EXPECT_EQ(count("TurretShot"), 1);
    EXPECT_NEAR(facing(), turned, 1e-3f) << "no target, no turning";
    placePlayer({-1, 2, 0});
    h.frames(2);
    EXPECT_EQ(count("TurretShot"), 1) << "no shot at once on re-entry";
    h.frames(15);
    EXPECT_EQ(count("TurretShot"), 2) << "the rest of the period";
}

TEST_F(TurretTest, PlayerShotsPassThrough) {
    Ref<Object> shot = fireShot({0, 2.5f, 0});  // a still shot inside the turret
    h.frames(5);
    EXPECT_TRUE(shot.alive());
    EXPECT_EQ(Probe::traceOf("Turret.triggerBegin PlayerShot").size(), 1u);
    EXPECT_TRUE(Probe::traceOf("Turret.triggerStay PlayerShot").empty()) << "the pair is ignored after the first touch";
}

}  // namespace
}  // namespace dustup::test
