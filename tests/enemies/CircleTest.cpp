/*
 * Steps a patrolling, spinning enemy through the simulated level and checks how it dies, travels,
 * turns and hurts the character. circle() builds the object and hands it to the harness; the tests
 * then run frames and read its transform and Rigidbody. Effects outside the enemy are read from
 * the shared AudioManager, CurrencyManager and PlayerHealth instances. A test that changes a
 * field, such as rotateSpeed, does so before its first frame.
 */
#include <gtest/gtest.h>

#include <vector>

#include "enemies/Circle.h"
#include "enemies/CombatFixture.h"

namespace dustup::test {
namespace {

class CircleTest : public CombatFixture {
protected:
    Object& point(Vec3 at) {
        Object& o = h.object("PatrolPoint");
        o.transform.setPosition(at);
        h.create(o);
        return o;
    }
    // The patrol points are created before the circle, which goes to h.create last with its fields
    // filled. Speed 0 with one point at its own position holds it still.
    Circle& circle(Vec3 at, std::vector<Vec3> points, float speed = 2) {
        Object& o = h.object("Circle", "Circle", nullptr);
        o.transform.setPosition(at);
        auto& body = o.addComponent<Rigidbody>();
        body.gravityScale = 0;
        body.freezeRotation = true;
        o.addComponent<CircleCollider>().isTrigger = true;
        o.addComponent<SpriteRenderer>().sprite = squareSprite();
        auto& c = o.addComponent<Circle>();
        c.moveSpeed = speed;
        for (Vec3 p : points) c.patrolPoints.push_back(point(p).ref());
        c.circleHealth = 3;
        c.damagePlayer = 4;
        h.create(o);
        return c;
    }
    static Vec3 velocity(Circle& c) { return c.getComponent<Rigidbody>()->velocity(); }
};

TEST_F(CircleTest, DiesAtItsThirdHitWhateverTheShots) {
    // If the amount counted, 250 would kill at the first hit and 0.01 would not kill at the third.
    // Health must go from 3 to 1 in two hits at each amount.
    for (float damage : {0.01f, 1.0f, 250.0f}) {
        Circle& c = circle({0, 3, 0}, {{0, 3, 0}}, 0);
        Ref<Object> body = c.object().ref();
        h.frames(1);
        const int deaths = plays(&AudioManager::enemyDeathAudio);
        const int kills = CurrencyManager::instance->enemiesKilled;
        c.DamageCircle(damage);
        c.DamageCircle(damage);
        h.frames(1);
        EXPECT_TRUE(body.alive()) << damage;
        EXPECT_FLOAT_EQ(c.circleHealth, 1) << damage;
        EXPECT_EQ(plays(&AudioManager::enemyDeathAudio), deaths) << damage;
        c.DamageCircle(damage);
        EXPECT_EQ(plays(&AudioManager::enemyDeathAudio), deaths + 1) << damage;
        h.frames(1);
        EXPECT_FALSE(body.alive()) << "gone at once, " << damage;
        EXPECT_EQ(CurrencyManager::instance->enemiesKilled, kills);
    }
}

TEST_F(CircleTest, KeepsItsFullSpeedRightUpToEachPointAndLoops) {
    Circle& c = circle({-1, 3, 0}, {{1, 3, 0}, {1, 1, 0}});
    std::vector<int> legs;  // 0 going right, 1 going down, 2 going back up-left
    float closest = 10;
    // A leg is 2 units, about 50 frames at 0.04 a frame, so 200 frames reach into the fourth leg.
    // The check below reads four entries and needs that many.
    for (int i = 0; i < 200; ++i) {
        h.frames(1);
        const Vec3 v = velocity(c);
        EXPECT_NEAR(v.length(), 2, 1e-3f) << "frame " << i;
        const Vec3 p = c.transform().position();
        closest = std::min(closest, distance(p, Vec3{1, 3, 0}));
        const int leg = v.x > 1.9f ? 0 : (v.y < -1.9f ? 1 : 2);
        if (legs.empty() || legs.back() != leg) legs.push_back(leg);
    }
    EXPECT_LT(closest, 0.1f);
    EXPECT_EQ((std::vector<int>{legs.begin(), legs.begin() + 4}), (std::vector<int>{0, 1, 2, 1}))
        << "right, down, back to the first point, down again";
}

TEST_F(CircleTest, WithOnePointItKeepsHeadingBackToIt) {
    // 0.04 a step from 2.01 away: it never lands on the point, so it overshoots each time.
    Circle& c = circle({-1.01f, 3, 0}, {{1, 3, 0}});
    h.frames(120);
    // Reached long ago, and still steered at at full speed: it stays within a step of it.
    EXPECT_NEAR(distance(c.transform().position(), Vec3{1, 3, 0}), 0, 0.05f);
    EXPECT_NEAR(velocity(c).length(), 2, 1e-3f);

    c.transform().setPosition({1, 0, 0});  // pushed past it
    h.frames(2);
    EXPECT_NEAR(velocity(c).x, 0, 1e-3f);
    EXPECT_NEAR(velocity(c).y, 2, 1e-3f);
}

TEST_F(CircleTest, SpinsAtItsRotateSpeed) {
    Circle& c = circle({0, 3, 0}, {{0, 3, 0}}, 0);
    c.rotateSpeed = 90;
    h.frames(10);  // 0.2 s
    EXPECT_NEAR(c.transform().rotation().angleZ(), 18, 1e-3f);
}

TEST_F(CircleTest, HurtsTheCharacterOnceWhenItTouchesIt) {
    circle({0.5f, 0, 0}, {{0.5f, 0, 0}}, 0);
    // The two stay in touch for all 30 frames: 100 - 4 = 96 means one hurt, a second would give
    // 92.
    h.frames(30);
    EXPECT_FLOAT_EQ(PlayerHealth::instance->currentHealth, 96);
}

}  // namespace
}  // namespace dustup::test
