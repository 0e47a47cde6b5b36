#include <gtest/gtest.h>

#include "player/CharacterRig.h"

using namespace dustup;
using dustup::test::CharacterRig;

namespace {

struct HealthTest : ::testing::Test {
    CharacterRig rig;
    void SetUp() override { build(); }
    void build() {
        rig.addGun();
        rig.create();
        rig.h.frames(1);  // set-up: full health
    }
    int hurtCues() const { return rig.audio->playerHurtAudio->playCount(); }
    int deathCues() const { return rig.audio->playerDeathAudio->playCount(); }
    float clock() { return rig.h.time().clock(); }
    // Runs frames while the game clock is short of `until`.
    void runUntil(float until) {
        while (clock() < until) rig.h.frames(1);
    }
};

TEST_F(HealthTest, StartsAtFullHealth) {
    EXPECT_FLOAT_EQ(rig.health->currentHealth, 3);
    EXPECT_EQ(PlayerHealth::instance.get(), rig.health);
}

TEST_F(HealthTest, DeathSwitchesThePanelOnTwoSecondsLater) {
    float start = clock();
    rig.health->PlayerHurt(3);  // exactly the remaining health
    EXPECT_FLOAT_EQ(rig.health->currentHealth, 0);
    EXPECT_EQ(hurtCues(), 1);
    EXPECT_EQ(deathCues(), 1);
    // At once: stopped, on its side, black, and falling.
    EXPECT_FLOAT_EQ(rig.move->moveSpeed, 0);
    EXPECT_NEAR(rig.player->transform.rotation().angleZ(), 90, 1e-3f);
    EXPECT_EQ(rig.body->color, (Color{0, 0, 0, 1}));
    EXPECT_FLOAT_EQ(rig.rb->gravityScale, 1);

    float y0 = rig.player->transform.position().y;
    // Not a frame before two seconds of game time.
    while (clock() + CharacterRig::kStep < start + 2) {
        rig.h.frames(1);
        ASSERT_TRUE(rig.player->activeSelf()) << clock() - start;
        ASSERT_FALSE(rig.gameOverPanel->activeSelf()) << clock() - start;
    }
    EXPECT_LT(rig.player->transform.position().y, y0 - 1);  // gravity took it
    rig.h.frames(1);
    EXPECT_FLOAT_EQ(clock() - start, 2);
    EXPECT_FALSE(rig.player->activeSelf());
    EXPECT_TRUE(rig.gameOverPanel->activeSelf());
    // The blinking (1 s of invincibility) left the body opaque black.
    EXPECT_EQ(rig.body->color, (Color{0, 0, 0, 1}));
}

TEST_F(HealthTest, TimeScaleZeroHoldsTheDeathSequence) {
    rig.health->PlayerHurt(5);
    EXPECT_FLOAT_EQ(rig.health->currentHealth, -2);  // may end below zero
    rig.h.time().setTimeScale(0);
    rig.h.frames(300);
    EXPECT_FALSE(rig.gameOverPanel->activeSelf());
    rig.h.time().setTimeScale(1);
    rig.h.seconds(2.1f);
    EXPECT_TRUE(rig.gameOverPanel->activeSelf());
}

TEST_F(HealthTest, HurtWhileInvincibleChangesNothing) {
    float start = clock();
    rig.health->PlayerHurt(1);
    rig.h.frames(1);
    rig.health->PlayerHurt(1);
    EXPECT_FLOAT_EQ(rig.health->currentHealth, 2);
    EXPECT_EQ(hurtCues(), 1);

    // Half-way through the invincibility: still ignored, and the spell is not extended.
    runUntil(start + 0.5f);
    rig.health->PlayerHurt(1);
    EXPECT_FLOAT_EQ(rig.health->currentHealth, 2);
    runUntil(start + rig.health->invincibleLength - CharacterRig::kStep);
    rig.health->PlayerHurt(1);
    EXPECT_FLOAT_EQ(rig.health->currentHealth, 2);
    rig.h.frames(1);  // invincibleLength of frame time has now passed
    rig.health->PlayerHurt(1);
    EXPECT_FLOAT_EQ(rig.health->currentHealth, 1);
    EXPECT_EQ(hurtCues(), 2);
    EXPECT_EQ(deathCues(), 0);
}

TEST_F(HealthTest, TwoHurtsBeforeTheNextFrameBothCount) {
    rig.health->PlayerHurt(1);
    rig.health->PlayerHurt(1);
    EXPECT_FLOAT_EQ(rig.health->currentHealth, 1);
    EXPECT_EQ(hurtCues(), 2);
    EXPECT_EQ(deathCues(), 0);
}

TEST_F(HealthTest, LethalHurtShutsOutAnotherInTheSameStep) {
    rig.health->PlayerHurt(3);
    rig.health->PlayerHurt(3);
    EXPECT_FLOAT_EQ(rig.health->currentHealth, 0);
    EXPECT_EQ(deathCues(), 1);
}

TEST_F(HealthTest, BlinkAlternatesThenLeavesTheBodyOpaque) {
    float start = clock();
    rig.health->PlayerHurt(1);
    bool sawClear = false, sawOpaque = false;
    while (clock() < start + rig.health->invincibleLength - 0.1f) {
        rig.h.frames(1);
        (rig.body->color.a == 0 ? sawClear : sawOpaque) = true;
    }
    EXPECT_TRUE(sawClear);
    EXPECT_TRUE(sawOpaque);
    rig.h.seconds(0.5f);
    EXPECT_EQ(rig.body->color, (Color{0.8f, 0.6f, 0.4f, 1}));
    rig.h.frames(10);
    EXPECT_EQ(rig.h.world().routineCount(), 0);
    EXPECT_EQ(rig.body->color.a, 1);
}

TEST_F(HealthTest, OneFrameOfInvincibilityEndsOpaqueInThatFrame) {
    rig.health->invincibleLength = CharacterRig::kStep;
    rig.health->PlayerHurt(1);
    rig.h.frames(1);  // the blink started in it is still waiting with the body clear
    EXPECT_EQ(rig.body->color.a, 1);
    rig.health->PlayerHurt(1);
    EXPECT_FLOAT_EQ(rig.health->currentHealth, 1);
}

TEST_F(HealthTest, HealthPickupIsCapped) {
    rig.health->HealthPickup(1);
    EXPECT_FLOAT_EQ(rig.health->currentHealth, 3);
    rig.health->PlayerHurt(2);
    rig.health->HealthPickup(0.5f);
    EXPECT_FLOAT_EQ(rig.health->currentHealth, 1.5f);
    rig.health->HealthPickup(10);
    EXPECT_FLOAT_EQ(rig.health->currentHealth, 3);
    EXPECT_EQ(hurtCues(), 1);
}

TEST_F(HealthTest, HealingDuringTheDeathDelayDoesNotStopIt) {
    rig.health->PlayerHurt(3);
    rig.health->HealthPickup(3);
    EXPECT_FLOAT_EQ(rig.health->currentHealth, 3);
    rig.h.seconds(2.1f);
    EXPECT_TRUE(rig.gameOverPanel->activeSelf());
}

// A second lethal hurt while dying (invincibility shorter than 2 s) repeats the switch-off and
// the panel 2 s after it, wherever the health sits.
void expectSecondDeathSequence(bool healthOnCharacter) {
    CharacterRig rig(healthOnCharacter);
    rig.addGun();
    rig.health->invincibleLength = 0.5f;
    rig.create();
    rig.h.frames(1);
    auto clock = [&] { return rig.h.time().clock(); };

    float first = clock();
    rig.health->PlayerHurt(3);
    rig.h.seconds(1);  // invincibility over, still dying
    rig.health->PlayerHurt(1);
    float second = clock();
    EXPECT_EQ(rig.audio->playerDeathAudio->playCount(), 2);
    EXPECT_FLOAT_EQ(rig.health->currentHealth, -1);

    while (clock() < first + 2) rig.h.frames(1);
    EXPECT_FALSE(rig.player->activeSelf());
    EXPECT_TRUE(rig.gameOverPanel->activeSelf());

    // Something brings the character back and closes the panel; the second sequence still
    // switches them the same way once its own two seconds are up.
    rig.player->setActive(true);
    rig.gameOverPanel->setActive(false);
    while (clock() + CharacterRig::kStep < second + 2) rig.h.frames(1);
    EXPECT_TRUE(rig.player->activeSelf());
    rig.h.frames(1);
    EXPECT_FALSE(rig.player->activeSelf());
    EXPECT_TRUE(rig.gameOverPanel->activeSelf());
}

// Health kept on an object of its own, so that its routines outlive the character's switch-off.
TEST(HealthApart, SecondLethalHurtDuringTheDeathDelayRepeatsTheSequence) { expectSecondDeathSequence(false); }

// Health on the character itself, as the levels place it: the sequences run on the interface.
TEST(HealthOnCharacter, SecondLethalHurtDuringTheDeathDelayRepeatsTheSequence) { expectSecondDeathSequence(true); }

TEST(HealthInstance, FirstCreatedKeepsTheSlot) {
    CharacterRig rig;
    rig.addGun();
    rig.create();
    Object& spare = rig.h.object("SpareHealth");
    PlayerHealth& other = spare.addComponent<PlayerHealth>();
    rig.h.create(spare);
    EXPECT_EQ(PlayerHealth::instance.get(), rig.health);
    EXPECT_NE(PlayerHealth::instance.get(), &other);
}

}  // namespace
