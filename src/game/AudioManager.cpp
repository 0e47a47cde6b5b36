/*
 * Ties the level's sound sources to their data names and registers five of the cues as operations.
 * On creation the component is offered for the shared instance slot, through which other code can
 * reach the sources. The operations hold no state of their own: each one just plays its source.
 */
#include "game/AudioManager.h"

#include "platform/core/Kind.h"
#include "platform/core/Singleton.h"

namespace dustup {

DUSTUP_KIND(AudioManager) {
    kind.instanceSlot(&AudioManager::instance);
    // Some names differ in the first letter's case alone: enemyHitAudio is the source,
    // EnemyHitAudio the operation that plays it.
    kind.field("playerBulletAudio", &AudioManager::playerBulletAudio)
        .field("enemyHitAudio", &AudioManager::enemyHitAudio)
        .field("oilBarrelHitAudio", &AudioManager::oilBarrelHitAudio)
        .field("explosionAudio", &AudioManager::explosionAudio)
        .field("pickupHealthAudio", &AudioManager::pickupHealthAudio)
        .field("enemyDeathAudio", &AudioManager::enemyDeathAudio)
        .field("playerHurtAudio", &AudioManager::playerHurtAudio)
        .field("playerDeathAudio", &AudioManager::playerDeathAudio)
        .field("genieOutAudio", &AudioManager::genieOutAudio)
        .field("doorCloseAudio", &AudioManager::doorCloseAudio)
        .field("levelCompleteMusic", &AudioManager::levelCompleteMusic)
        .field("coinCollectedAudio", &AudioManager::coinCollectedAudio)
        .operation("EnemyHitAudio", &AudioManager::EnemyHitAudio)
        .operation("OilBarrelHitAudio", &AudioManager::OilBarrelHitAudio)
        .operation("Explosion", &AudioManager::Explosion)
        .operation("PickupHealth", &AudioManager::PickupHealth)
        .operation("EnemyDeath", &AudioManager::EnemyDeath);
}

void AudioManager::onCreate() { registerIfAbsent(instance, *this); }

// The source is used without a test, so it has to be assigned before the cue is called; the same
// goes for the four below.
void AudioManager::EnemyHitAudio() { enemyHitAudio->play(); }
void AudioManager::OilBarrelHitAudio() { oilBarrelHitAudio->play(); }
void AudioManager::Explosion() { explosionAudio->play(); }
void AudioManager::PickupHealth() { pickupHealthAudio->play(); }
void AudioManager::EnemyDeath() { enemyDeathAudio->play(); }

}  // namespace dustup
