/*
 * Runs a swinging blade that both deals and takes damage. Trigger and collision contacts hurt the
 * character, while DamageAxe lowers the blade's own health, updates its bar and, at zero or below,
 * counts a kill and schedules the pendulum's removal.
 */
#include "world/PendulumAxe.h"

#include "game/AudioManager.h"
#include "game/CurrencyManager.h"
#include "game/DamageIntake.h"
#include "game/Tags.h"
#include "platform/core/Kind.h"
#include "platform/core/World.h"
#include "platform/media/Effects.h"
#include "player/PlayerHealth.h"

namespace dustup {

DUSTUP_KIND(PendulumAxe) {
    kind.field("damageAxe", &PendulumAxe::damageAxe)
        .field("maxAxeHealth", &PendulumAxe::maxAxeHealth)
        .field("axeHurtPS", &PendulumAxe::axeHurtPS)
        .field("pendullumDestroy", &PendulumAxe::pendullumDestroy)
        .field("healthBar", &PendulumAxe::healthBar);
}

// Registers DamageAxe under the Axe tag, so a hit finds it by tag and not by this class.
DUSTUP_DAMAGE_INTAKE(PendulumAxe, DamageAxe,
                     {.rank = 20, .tag = tags::Axe, .cue = &AudioManager::oilBarrelHitAudio, .enemy = false});

namespace {
constexpr float kRemoveDelay = 0.2f;
}  // namespace

// maxAxeHealth must be above zero: it is also the divisor for the bar.
void PendulumAxe::onStart() { currentAxeHealth = maxAxeHealth; }

void PendulumAxe::onTriggerBegin(Collider& other) {
    if (other.object().compareTag(tags::Player)) PlayerHealth::instance->PlayerHurt(damageAxe);
}

void PendulumAxe::onCollisionBegin(const Collision& collision) {
    if (collision.object().compareTag(tags::Player)) PlayerHealth::instance->PlayerHurt(damageAxe);
}

void PendulumAxe::DamageAxe(float damage) {
    currentAxeHealth -= damage;
    playEffect(world(), axeHurtPS, transform().position(), transform().rotation());
    // With a maximum of 10, a hit of 4 leaves 6 and fills the bar to 0.6.
    healthBar->setFillAmount(currentAxeHealth / maxAxeHealth);
    // Every hit until the pendulum is gone repeats all of this, the kill included. No coins.
    if (currentAxeHealth <= 0) {
        AudioManager::instance->playerDeathAudio->play();
        healthBar->setFillAmount(currentAxeHealth / maxAxeHealth);
        CurrencyManager::instance->EnemiesKilled();
        // Removes the object set in the level data, which need not be the blade's own.
        world().destroy(*pendullumDestroy, kRemoveDelay);
    }
}

}  // namespace dustup
