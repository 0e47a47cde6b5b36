/*
 * Follows an enemy shot from its first frame to its end. The fixture builds one template, and the
 * tests spawn shots from it and step whole frames. A shot takes its direction from where the
 * player stands when it starts, so the player must be in place before then. How a shot ended is
 * read from its Ref, the number of WallHit markers and the player's health.
 */
#include <gtest/gtest.h>

#include "enemies/CombatFixture.h"
#include "enemies/EnemyBullet.h"

namespace dustup::test {
namespace {

class EnemyBulletTest : public CombatFixture {
protected:
    EnemyBulletTest() {
        shotTemplate = h.makeTemplate("EnemyShot");
        Object& root = *shotTemplate->root;
        root.tag = "EnemyBullet";
        root.addComponent<Rigidbody>().gravityScale = 0;
        root.addComponent<CircleCollider>().radius = 0.2f;
        root.getComponent<CircleCollider>()->isTrigger = true;
        root.addComponent<SpriteRenderer>().sprite = squareSprite();
        auto& shot = root.addComponent<EnemyBullet>();
        shot.speed = 5;
        shot.bulletPS = marker("WallHit");
    }
    Ref<Object> shoot(Vec3 at, float degrees = 0) { return h.world().spawn(*shotTemplate, at, Quat::aboutZ(degrees)); }

    std::shared_ptr<Template> shotTemplate;
};

TEST_F(EnemyBulletTest, FliesAtWhereThePlayerStoodWhenItWasMade) {
    placePlayer({-6, 0, 0});
    Ref<Object> shot = shoot({3, 0, 0}, 90);  // its own rotation plays no part
    h.frames(1);
    // A frame is one 0.02 s step, so speed 5 gives 0.1 a frame: 2.9 here and 1.9 after eleven
    // frames below.
    EXPECT_NEAR(shot->transform.position().x, 3 - 5 * 0.02f, 1e-5f);
    placePlayer({-6, 4, 0});  // no homing
    h.frames(10);
    EXPECT_NEAR(shot->transform.position().x, 3 - 11 * 5 * 0.02f, 1e-4f);
    EXPECT_NEAR(shot->transform.position().y, 0, 1e-6f);
}

TEST_F(EnemyBulletTest, HitsThePlayerForExactlyOne) {
    EnemyMove& e = enemy({3, 0, 0});
    e.playerHurt = 5;  // the enemy's touch damage is not the shot's
    float before = PlayerHealth::instance->currentHealth;
    Ref<Object> shot = shoot({0.5f, 0, 0});
    h.frames(2);
    EXPECT_FLOAT_EQ(PlayerHealth::instance->currentHealth, before - 1);
    EXPECT_FALSE(shot.alive());
    EXPECT_EQ(count("WallHit"), 0);
}

TEST_F(EnemyBulletTest, BreaksOnWallsAndIgnoresEverythingElse) {
    placePlayer({-8, 0, 0});
    Object& wall = target("Wall", "Wall", {3, 0, 0});
    Ref<Object> intoWall = shoot({3, 0, 0});
    h.frames(2);
    EXPECT_FALSE(intoWall.alive());
    ASSERT_EQ(count("WallHit"), 1);
    h.world().destroy(wall);

    enemy({3, 3, 0});
    target("OtherShot", "PlayerBullet", {3, -3, 0}, true);
    float before = PlayerHealth::instance->currentHealth;
    // Both shots start on top of what they must ignore. The WallHit counted afterwards is the one
    // left by the wall above.
    Ref<Object> throughEnemy = shoot({3, 3, 0});
    Ref<Object> throughShot = shoot({3, -3, 0});
    h.frames(2);
    EXPECT_TRUE(throughEnemy.alive());
    EXPECT_TRUE(throughShot.alive());
    EXPECT_EQ(count("WallHit"), 1);
    EXPECT_FLOAT_EQ(PlayerHealth::instance->currentHealth, before);
}

TEST_F(EnemyBulletTest, GoesWhenItLeavesTheScreen) {
    placePlayer({40, 0, 0});
    // At 0.1 a frame the shot reaches 8.5 after five frames and 9.5 after fifteen, far short of
    // the player at 40.
    Ref<Object> shot = shoot({8, 0, 0});
    h.frames(5);
    EXPECT_TRUE(shot.alive()) << "still partly in view";
    h.frames(10);
    EXPECT_FALSE(shot.alive());
    EXPECT_EQ(count("WallHit"), 0);
}

}  // namespace
}  // namespace dustup::test
