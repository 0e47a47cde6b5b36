/*
 * Checks when the cowboy raises its throw flag, how it dies, and that the flag leads to bombs
 * hitting the player. Most tests read only the animator's "isThrow", since the cowboy itself
 * releases nothing. The last test joins the whole chain: the flag switches the animation, a marked
 * frame calls ThrowBomb on the thrower beside it, and the bomb flies to the player. As with the
 * spider, a decision needs a sprite seen in an earlier frame.
 */
#include <gtest/gtest.h>

#include "enemies/CombatFixture.h"
#include "enemies/CrocodileEvent.h"
#include "enemies/ToffBomb.h"

namespace dustup::test {
namespace {

const AnimatorParam kIsThrow("isThrow");

// The first frame only makes the sprite seen; the cowboy decides from the second frame on.
constexpr int kFirstDecision = 2;

class ToffCowboyTest : public CombatFixture {
protected:
    // A cowboy at (3, 0) who throws at players nearer than 4.
    ToffCowboy& thrower() {
        ToffCowboy& c = cowboy({3, 0, 0});
        c.rangeToThrow = 4;
        return c;
    }
    // Reads the flag from the animator, the cowboy's only output here, so the helper works without
    // a controller or any bomb.
    static bool throwing(ToffCowboy& c) { return c.anim->getBool(kIsThrow); }
};

struct Sight {
    const char* name;
    Vec3 player;
    bool throws;
};

// The cowboy is at (3, 0) with range 4. A player at distance 3 is thrown at, one at exactly 4 is
// not. The last player is 3 away on the plane but about 6.7 with depth, so a throw there shows
// that only the plane is measured.
TEST_F(ToffCowboyTest, ThrowsAtALivingPlayerWithinRange) {
    const Sight sights[] = {
        {"within range", {0, 0, 0}, true},
        {"exactly at the range", {-1, 0, 0}, false},
        {"beyond it", {-3, 2, 0}, false},
        {"depth does not count", {3, 3, -6}, true},
    };
    for (const Sight& s : sights) {
        placePlayer(s.player);
        ToffCowboy& c = thrower();
        h.frames(kFirstDecision);
        EXPECT_EQ(throwing(c), s.throws) << s.name;
        // A fresh cowboy for each row, so a flag raised in one case cannot carry over into the
        // next.
        h.world().destroy(c.object());
        h.frames(1);
    }
}

// The player's health decides, not whether its object is active; the spider, by contrast, ignores
// a player that is switched off.
TEST_F(ToffCowboyTest, APlayerWithoutHealthIsNotThrownAtEvenWhileSwitchedOn) {
    ToffCowboy& c = thrower();
    h.frames(kFirstDecision);
    ASSERT_TRUE(throwing(c));
    PlayerHealth::instance->currentHealth = 0;
    h.frames(1);
    EXPECT_FALSE(throwing(c));

    // Switched off with health left, the player is still thrown at.
    PlayerHealth::instance->currentHealth = 50;
    player->setActive(false);
    h.frames(1);
    EXPECT_TRUE(throwing(c));
}

TEST_F(ToffCowboyTest, UnseenOrDeadItLeavesIsThrowAsItWas) {
    ToffCowboy& c = thrower();
    h.frames(kFirstDecision);
    ASSERT_TRUE(throwing(c));

    camera->transform().setPosition({100, 0, -10});
    // This frame lets the cowboy be found unseen. If the player moved first, it would decide once
    // more and lower the flag.
    h.frames(1);
    placePlayer({-8, 0, 0});
    h.frames(3);
    EXPECT_TRUE(throwing(c)) << "unseen";

    camera->transform().setPosition({0, 0, -10});
    // One frame to be seen again and one to decide, now with the player 11 units away.
    h.frames(2);
    ASSERT_FALSE(throwing(c));
    placePlayer({0, 0, 0});
    // The player is back in range, so only the missing health keeps the flag down. The field is
    // set directly, which avoids the removal that a lethal hit would start.
    c.enemyHealth = 0;
    h.frames(2);
    EXPECT_FALSE(throwing(c)) << "dead";
}

TEST_F(ToffCowboyTest, BurstingOnThePlayerHurtsItAndCountsNoKill) {
    ToffCowboy& c = cowboy({0.7f, 0, 0});
    c.playerHurt = 6;
    // A kinematic body is not pushed by the contact, so the cowboy stays where it was put.
    c.getComponent<Rigidbody>()->setBodyType(BodyType::Kinematic);
    const int kills = CurrencyManager::instance->enemiesKilled;
    Ref<Object> cowboyObject = c.object().ref();
    h.frames(1);
    EXPECT_FLOAT_EQ(PlayerHealth::instance->currentHealth, 94);
    EXPECT_EQ(plays(&AudioManager::enemyDeathAudio), 1);
    ASSERT_EQ(count("Burst"), 1);
    Ref<Object> effect = h.world().find("Burst")->ref();
    EXPECT_EQ(effect->transform.localScale(), (Vec3{2, 2, 2}));
    EXPECT_EQ(CurrencyManager::instance->enemiesKilled, kills);
    EXPECT_EQ(count("Coin"), 0);

    // Due 0.2 s after the contact, which the physics reports within the first frame.
    h.seconds(0.16f);
    EXPECT_TRUE(cowboyObject.alive());
    h.seconds(0.04f);
    EXPECT_FALSE(cowboyObject.alive());
    // About 0.92 s after the start, with the next check at 1.02 s. The effect outlives its cowboy,
    // which went at 0.2 s, and still ends by itself.
    h.seconds(0.7f);
    EXPECT_TRUE(effect.alive());
    h.seconds(0.1f);
    EXPECT_FALSE(effect.alive());
}

TEST_F(ToffCowboyTest, DiesOnceWhateverHitsFollow) {
    ToffCowboy& c = thrower();
    h.frames(kFirstDecision);
    c.EnemyDamage(1);
    EXPECT_FLOAT_EQ(c.enemyHealth, 2);
    EXPECT_FLOAT_EQ(c.healthBar->fillAmount, 2.0f / 3.0f);
    EXPECT_EQ(count("EnemyHurt"), 1);

    const int kills = CurrencyManager::instance->enemiesKilled;
    c.EnemyDamage(2);
    // Takes the health from 0 to -1, while the bar stays at 0. The hurt effect comes a third time,
    // but the kill, coin, burst and sound do not repeat; a spider would play its death sound
    // again.
    c.EnemyDamage(1);
    EXPECT_FLOAT_EQ(c.enemyHealth, -1);
    EXPECT_FLOAT_EQ(c.healthBar->fillAmount, 0);
    EXPECT_EQ(count("EnemyHurt"), 3);
    EXPECT_EQ(CurrencyManager::instance->enemiesKilled, kills + 1);
    EXPECT_EQ(count("Coin"), 1);
    ASSERT_EQ(count("Burst"), 1);
    EXPECT_EQ(h.world().find("Burst")->transform.localScale(), (Vec3{2, 2, 2}));
    EXPECT_EQ(plays(&AudioManager::enemyDeathAudio), 1);

    Ref<Object> cowboyObject = c.object().ref();
    // The removal is timed from the lethal hit: still there at 0.46 s, gone at 0.52 s.
    h.seconds(0.46f);
    EXPECT_TRUE(cowboyObject.alive());
    h.seconds(0.06f);
    EXPECT_FALSE(cowboyObject.alive()) << "gone half a second after the lethal hit";
}

// The cowboy only sets "isThrow"; its throwing animation releases the bombs through the
// thrower on the same object, at the moment the animation marks.
TEST_F(ToffCowboyTest, ItsThrowingAnimationLandsBombsOnThePlayer) {
    auto bomb = h.makeTemplate("Bomb");
    // Without gravity the bomb flies level and reaches a player at the same height.
    bomb->root->addComponent<Rigidbody>().gravityScale = 0;
    auto& trigger = bomb->root->addComponent<CircleCollider>();
    trigger.radius = 0.2f;
    trigger.isTrigger = true;
    bomb->root->addComponent<SpriteRenderer>().sprite = squareSprite();
    bomb->root->addComponent<ToffBomb>().reduceLives = 2;

    auto controller = std::make_shared<AnimatorController>();
    AnimatorState idle;
    idle.name = "Idle";
    idle.frames = {squareSprite()};
    AnimatorState throwing;
    throwing.name = "Throw";
    throwing.frames = {squareSprite(), squareSprite()};
    throwing.frameRate = 5;  // a throw every 0.4 s
    // Frame indexes start at 0, so the call comes when the second frame begins, 0.2 s into each
    // 0.4 s cycle. The name must match the operation registered by CrocodileEvent.
    throwing.events = {{1, "ThrowBomb"}};
    controller->states = {idle, throwing};
    // The first two numbers are positions in the states list above, so reordering that list breaks
    // the transitions: 0 to 1 when the flag rises, 1 to 0 when it falls.
    controller->transitions = {{0, 1, AnimatorParam("isThrow"), true}, {1, 0, AnimatorParam("isThrow"), false}};

    Object& o = h.object("ToffCowboy", "ToffCowboy", nullptr);
    o.transform.setPosition({3, 0, 0});
    o.addComponent<SpriteRenderer>().sprite = squareSprite();
    auto& anim = o.addComponent<Animator>();
    anim.controller = controller;
    auto& c = o.addComponent<ToffCowboy>();
    c.rangeToThrow = 5;
    c.enemyHealth = 3;
    c.sr = o.getComponent<SpriteRenderer>();
    c.anim = anim.self<Animator>();
    c.healthBar = o.addComponent<Image>().self<Image>();
    auto& e = o.addComponent<CrocodileEvent>();
    e.tofBomb = bomb;
    // Bombs start from the cowboy's own object.
    e.spwnPos = o.ref();
    e.throwDirectionX = -1;
    e.speed = 300;  // 6 units a second toward the player, three units away
    e.minDistance = 3;
    h.create(o);

    // The first throw comes after about 0.24 s and the second 0.4 s later, so exactly one bomb
    // exists at this point.
    h.seconds(0.3f);
    EXPECT_EQ(count("Bomb"), 1) << "the first throw comes at the marked frame";
    h.seconds(1);
    // Checks only that some health was lost. A bomb needs about half a second for the three units,
    // so the first has landed by 1.3 s.
    EXPECT_LT(PlayerHealth::instance->currentHealth, 100);

    placePlayer({-6, 0, 0});  // out of range: the animation goes back to idle
    h.frames(2);
    // Bombs already thrown may still be around, so the test compares with this count and not with
    // zero. In one more second a running animation would add two or more.
    const int bombs = count("Bomb");
    h.seconds(1);
    EXPECT_EQ(count("Bomb"), bombs) << "no more throws";
}

}  // namespace
}  // namespace dustup::test
