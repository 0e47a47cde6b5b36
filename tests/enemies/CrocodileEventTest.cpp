/*
 * Checks both ends of a throw: the thrower that spawns a bomb and hands it direction, torque and
 * speed, and the bomb that pushes itself off and ends on the player, a wall or the screen's edge.
 * The fixture's constructor fills one bomb template, thrower() builds a thrower around a given
 * template, and dropBomb() spawns a bomb directly, with no thrower involved. Bombs and effects are
 * then found in the world by name.
 */
#include <gtest/gtest.h>

#include "enemies/CombatFixture.h"
#include "enemies/CrocodileEvent.h"
#include "enemies/ToffBomb.h"

namespace dustup::test {
namespace {

class CrocodileEventTest : public CombatFixture {
protected:
    CrocodileEventTest() {
        bomb = h.makeTemplate("Bomb");
        Object& root = *bomb->root;
        root.addComponent<Rigidbody>().gravityScale = 0;  // so that the push alone shows
        auto& trigger = root.addComponent<CircleCollider>();
        trigger.radius = 0.2f;
        trigger.isTrigger = true;
        root.addComponent<SpriteRenderer>().sprite = squareSprite();
        auto& b = root.addComponent<ToffBomb>();
        b.wallPS = marker("WallBurst");
        b.reduceLives = 3;
    }

    // A thrower at (3, 0) whose bombs appear one unit above it.
    CrocodileEvent& thrower(std::shared_ptr<Template> thrown) {
        Object& o = h.object("Thrower");
        o.transform.setPosition({3, 0, 0});
        o.addComponent<Animator>();
        auto& e = o.addComponent<CrocodileEvent>();
        Object& hand = h.object("SpawnPos", &o);
        hand.transform.setLocalPosition({0, 1, 0});
        e.spwnPos = hand.ref();
        e.tofBomb = std::move(thrown);
        e.throwDirectionX = 0.5f;
        e.throwDirectionY = 100;
        e.torque = 5;
        e.speed = 200;
        h.create(o);
        return e;
    }
    Object* thrown(const std::string& name) { return h.world().find(name); }
    Ref<Object> dropBomb(Vec3 at) { return h.world().spawn(*bomb, at, Quat::identity()); }

    std::shared_ptr<Template> bomb;
};

struct Throw {
    const char* name;
    Vec3 player;     // the thrower stands at (3, 0)
    float speed;     // handed to the bomb
    float sideways;  // its velocity after the one step of push
};

TEST_F(CrocodileEventTest, TheSidewaysPushGrowsWithThePlayersDistance) {
    // The handed speed is 200 x distance / 12. The rows lie 0, 12, 24 and again 12 units from the
    // thrower, which gives 0, 200, 400 and 200. One 0.02 s step of push at speed 200 leaves 0.5 x
    // 200 x 0.02 = 2 sideways, and 4 at speed 400.
    const Throw throws[] = {
        {"player on the thrower: no sideways push", {3, 0, 0}, 0, 0},
        {"player at minDistance: throwDirectionX x speed", {-9, 0, 0}, 200, 0.5f * 200 * 0.02f},
        {"twice as far: twice the push", {3, 24, 0}, 400, 2 * 0.5f * 200 * 0.02f},
        {"depth does not count", {-9, 0, 30}, 200, 0.5f * 200 * 0.02f},
    };
    for (const Throw& t : throws) {
        placePlayer(t.player);
        CrocodileEvent& e = thrower(bomb);
        e.ThrowBomb();
        Object* b = thrown("Bomb");
        ASSERT_NE(b, nullptr) << t.name;
        ToffBomb& tb = *b->getComponent<ToffBomb>();
        // The thrower hands over the raw direction, and the bomb multiplies x by speed in its
        // first frame: 0.5 becomes 100 at speed 200. If both applied it, x would be 20000.
        EXPECT_EQ(tb.throwDiretion, (Vec3{0.5f, 100, 0})) << t.name;
        EXPECT_FLOAT_EQ(tb.torque, 5) << t.name;
        EXPECT_NEAR(tb.speed, t.speed, 1e-3f) << t.name;

        h.frames(1);
        EXPECT_NEAR(tb.throwDiretion.x, 0.5f * t.speed, 1e-3f) << t.name << ": the speed enters once";
        const Rigidbody& body = *b->getComponent<Rigidbody>();
        EXPECT_NEAR(body.velocity().x, t.sideways, 1e-4f) << t.name;
        EXPECT_NEAR(body.velocity().y, 100 * 0.02f, 1e-4f) << t.name << ": the lift does not scale";
        EXPECT_GT(body.angularVelocity(), 0) << t.name;
        // Without gravity the lift stays at 2; a push repeated in the second step would make it 4.
        h.frames(1);
        EXPECT_NEAR(body.velocity().y, 100 * 0.02f, 1e-4f) << t.name << ": pushed once, not every step";

        // Both must be gone before the next row, because thrown() looks the bomb up by name and
        // could find this one again.
        h.world().destroy(*b);
        h.world().destroy(e.object());
        h.frames(1);
    }
}

TEST_F(CrocodileEventTest, BombsAppearAtTheSpawnPointUnturned) {
    CrocodileEvent& e = thrower(bomb);
    // The spawn point's local offset (0, 1) turns into (-1, 0), so the bomb appears at (2, 0),
    // while its own angle stays 0.
    e.transform().setRotation(Quat::aboutZ(90));  // the spawn point now lies a unit to the left
    e.ThrowBomb();
    Object* b = thrown("Bomb");
    ASSERT_NE(b, nullptr);
    EXPECT_NEAR(b->transform.position().x, 2, 1e-5f);
    EXPECT_NEAR(b->transform.position().y, 0, 1e-5f);
    EXPECT_NEAR(b->transform.rotation().angleZ(), 0, 1e-4f);
}

TEST_F(CrocodileEventTest, ABubbleIsOnlySpawned) {
    auto bubble = h.makeTemplate("Bubble");  // carries no bomb: it would set itself up
    CrocodileEvent& e = thrower(bubble);
    // With this set, ThrowBomb must manage without a ToffBomb on the copy, as the bubble template
    // has none.
    e.isBubble = true;
    e.ThrowBomb();
    EXPECT_EQ(count("Bubble"), 1);
}

TEST_F(CrocodileEventTest, DelayFreezesTheAnimationForItsSeconds) {
    CrocodileEvent& e = thrower(bomb);
    e.delay = 0.3f;
    Animator& anim = *e.getComponent<Animator>();
    e.Delay();
    EXPECT_FALSE(anim.enabled());
    // The two waits bracket the 0.3 s delay: still frozen at 0.26 s, running again at 0.32 s.
    h.seconds(0.26f);
    EXPECT_FALSE(anim.enabled());
    h.seconds(0.06f);
    EXPECT_TRUE(anim.enabled());
}

TEST_F(CrocodileEventTest, ABombHurtsThePlayerWithoutAWallBurst) {
    Ref<Object> b = dropBomb({0, 0, 0});
    h.frames(1);
    EXPECT_FLOAT_EQ(PlayerHealth::instance->currentHealth, 97);
    EXPECT_FALSE(b.alive());
    EXPECT_EQ(count("WallBurst"), 0);
}

TEST_F(CrocodileEventTest, ABombBurstsOnAWall) {
    target("Wall", "Wall", {3, 3, 0});
    target("Crate", "Untagged", {-3, 3, 0});
    // Each bomb starts inside its box, so contact comes in the first frame, well away from the
    // player at the origin.
    Ref<Object> onWall = dropBomb({3, 3, 0});
    Ref<Object> onCrate = dropBomb({-3, 3, 0});
    h.frames(1);
    EXPECT_FALSE(onWall.alive());
    EXPECT_TRUE(onCrate.alive()) << "anything else is passed through";
    ASSERT_EQ(count("WallBurst"), 1);
    // A Ref can still be asked whether its object is alive after the burst has been destroyed, one
    // second after it appears.
    Ref<Object> burst = h.world().find("WallBurst")->ref();
    EXPECT_NEAR(burst->transform.position().y, 3, 1e-4f);
    EXPECT_FLOAT_EQ(PlayerHealth::instance->currentHealth, 100);
    h.seconds(0.96f);
    EXPECT_TRUE(burst.alive());
    h.seconds(0.06f);
    EXPECT_FALSE(burst.alive());
}

TEST_F(CrocodileEventTest, ABombLeavingTheScreenGoesWithoutAnEffect) {
    // Changed on the template before the drop, since the spawned bomb takes its settings from
    // there. The fixture builds a new template for each test, so the others keep zero gravity.
    bomb->root->getComponent<Rigidbody>()->gravityScale = 1;
    Ref<Object> b = dropBomb({0, -4, 0});
    h.seconds(0.5f);
    EXPECT_TRUE(b.alive());
    h.seconds(1);
    EXPECT_FALSE(b.alive());
    EXPECT_EQ(count("WallBurst"), 0);
}

}  // namespace
}  // namespace dustup::test
