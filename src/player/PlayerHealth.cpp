#include "player/PlayerHealth.h"

#include <algorithm>

#include "game/AudioManager.h"
#include "game/Feedback.h"
#include "platform/core/Kind.h"
#include "platform/core/Singleton.h"
#include "platform/core/World.h"
#include "player/PlayerMove.h"

namespace dustup {

DUSTUP_KIND(PlayerHealth) {
    kind.instanceSlot(&PlayerHealth::instance);
    kind.field("currentHealth", &PlayerHealth::currentHealth)
        .field("maxHealth", &PlayerHealth::maxHealth)
        .field("invincibleLength", &PlayerHealth::invincibleLength)
        .field("gameOverPanel", &PlayerHealth::gameOverPanel)
        .field("tryAgain", &PlayerHealth::tryAgain);
}

void PlayerHealth::onCreate() { registerIfAbsent(instance, *this); }

// Every level starts the character at full health.
void PlayerHealth::onStart() { currentHealth = maxHealth; }

void PlayerHealth::PlayerHurt(float damage) {
    if (!canGetHurt) return;

    // canGetHurt is cleared by the next frame's check, so every hurt arriving before that
    // frame (two contacts in one step) takes effect.
    invinsibleCounter = invincibleLength;
    AudioManager::instance->playerHurtAudio->play();
    flashHit(object());
    shakeCamera(world(), kHurtShake, kHurtShakeSeconds);
    rumblePad(world(), kHurtRumble, kHurtShakeSeconds);
    currentHealth -= damage;

    if (currentHealth <= 0) {
        AudioManager::instance->playerDeathAudio->play();
        startRoutine(deathSequence());
    }
}

void PlayerHealth::HealthPickup(float pickedupHealth) {
    currentHealth = std::min(maxHealth, currentHealth + pickedupHealth);
}

void PlayerHealth::onFrame() {
    if (invinsibleCounter <= 0) return;

    canGetHurt = false;
    invinsibleCounter -= world().time().deltaTime();
    // One more blink each frame of the invincibility; they overlap.
    startRoutine(blink());

    if (invinsibleCounter <= 0) {
        canGetHurt = true;
        PlayerMove::instance->playerBodySR->setAlpha(1);
    }
}

Routine PlayerHealth::blink() {
    // Ends at its first check after the invincibility is over, the body left opaque.
    while (!canGetHurt) {
        PlayerMove::instance->playerBodySR->setAlpha(0);
        co_await wait(0.02f);
        PlayerMove::instance->playerBodySR->setAlpha(1);
        co_await nextFrame();
    }
}

Routine PlayerHealth::deathSequence() {
    canGetHurt = false;
    PlayerMove& player = *PlayerMove::instance;
    player.moveSpeed = 0;
    // The character lies on its side, blackened, and the world's gravity takes it.
    player.transform().setRotation(Quat::aboutZ(90));
    player.playerBodySR->setColor({0, 0, 0, 1});
    player.rb->setGravityScale(1);

    co_await wait(2);

    // The level keeps running behind the panel.
    PlayerMove::instance->object().setActive(false);
    gameOverPanel->setActive(true);
}

}  // namespace dustup
