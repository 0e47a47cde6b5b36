#include "enemies/ToffCowboy.h"

#include "game/AudioManager.h"
#include "game/CurrencyManager.h"
#include "platform/core/Kind.h"
#include "platform/core/World.h"
#include "player/PlayerHealth.h"
#include "player/PlayerMove.h"

namespace dustup {

DUSTUP_KIND(ToffCowboy) {
    kind.field("rangeToThrow", &ToffCowboy::rangeToThrow)
        .field("enemyHealth", &ToffCowboy::enemyHealth)
        .field("playerHurt", &ToffCowboy::playerHurt)
        .field("enemyHurtPS", &ToffCowboy::enemyHurtPS)
        .field("deathPS", &ToffCowboy::deathPS)
        .field("healthBar", &ToffCowboy::healthBar)
        .field("coin", &ToffCowboy::coin)
        .field("anim", &ToffCowboy::anim)
        .field("sr", &ToffCowboy::sr);
}

namespace {
const AnimatorParam kIsThrow("isThrow");

constexpr float kBurstScale = 2;
constexpr float kBurstLifetime = 1;
constexpr float kBurstDestroyDelay = 0.2f;
constexpr float kDeathDestroyDelay = 0.5f;
}  // namespace

void ToffCowboy::onStart() { maxEnemyHealth = enemyHealth; }

void ToffCowboy::onFrame() {
    // Unseen or dead, it leaves "isThrow" as it was.
    if (!sr->isVisible() || enemyHealth <= 0) return;
    const Vec3 player = PlayerMove::instance->transform().position();
    const Vec3 own = transform().position();
    const float d = distance({player.x, player.y, 0}, {own.x, own.y, 0});
    // Alive is judged by the player's health, not by whether its movement is switched on.
    anim->setBool(kIsThrow, d < rangeToThrow && PlayerHealth::instance->currentHealth > 0);
}

void ToffCowboy::onCollisionBegin(const Collision& collision) {
    if (!collision.object().compareTag("Player")) return;
    // Bursting on the player counts no kill and drops no coin.
    PlayerHealth::instance->PlayerHurt(playerHurt);
    AudioManager::instance->EnemyDeath();
    Burst();
    world().destroy(object(), kBurstDestroyDelay);
}

void ToffCowboy::EnemyDamage(float enemyDamage) {
    enemyHealth -= enemyDamage;
    world().spawn(enemyHurtPS, transform().position(), transform().rotation());
    healthBar->setFillAmount(enemyHealth / maxEnemyHealth);

    // Handled once; later hits only take health, show the hurt effect and move the bar.
    if (enemyHealth <= 0 && !isDead) {
        isDead = true;
        Burst();
        CurrencyManager::instance->EnemiesKilled();
        world().spawn(coin, transform().position(), transform().rotation());
        AudioManager::instance->EnemyDeath();
        world().destroy(object(), kDeathDestroyDelay);
    }
}

// The burst effect at twice its size, gone a second later.
void ToffCowboy::Burst() {
    Ref<Object> burst = world().spawn(deathPS, transform().position(), transform().rotation());
    burst->transform.setLocalScale({kBurstScale, kBurstScale, kBurstScale});
    world().destroy(*burst, kBurstLifetime);
}

}  // namespace dustup
