#include "enemies/ToffCowboy.h"

#include "game/DamageIntake.h"
#include "game/Tags.h"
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

DUSTUP_DAMAGE_INTAKE(ToffCowboy, EnemyDamage,
                     {.rank = 130, .tag = tags::ToffCowboy, .cue = &AudioManager::enemyHitAudio});

namespace {
const AnimatorParam kIsThrow("isThrow");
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
    if (collision.object().compareTag(tags::Player)) burstOnPlayer(playerHurt, deathPS);
}

void ToffCowboy::EnemyDamage(float enemyDamage) {
    // isDead marks that the death has been handled; later hits only take health, show the
    // hurt effect and move the bar.
    if (!takeHit(enemyDamage) || isDead) return;
    isDead = true;
    burstDead(deathPS, coin);
}

}  // namespace dustup
