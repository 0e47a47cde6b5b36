/*
 * Adds health to the character on touch, plays a cue and removes itself.
 */
#include "world/HealthPickup.h"

#include <algorithm>

#include "game/AudioManager.h"
#include "game/Tags.h"
#include "platform/core/Kind.h"
#include "platform/core/World.h"
#include "player/PlayerHealth.h"

namespace dustup {

DUSTUP_KIND(HealthPickup) { kind.field("healthAmount", &HealthPickup::healthAmount); }

void HealthPickup::onTriggerBegin(Collider& other) {
    if (!other.object().compareTag(tags::Player)) return;
    PlayerHealth& health = *PlayerHealth::instance;
    // The sum is capped: at 90 of 100, a pickup worth 25 gives 100, not 115.
    health.currentHealth = std::min(health.maxHealth, health.currentHealth + healthAmount);
    AudioManager::instance->pickupHealthAudio->play();
    world().destroy(object());
}

}  // namespace dustup
