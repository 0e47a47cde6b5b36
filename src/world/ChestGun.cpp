/*
 * Answers a player bullet entering the chest's trigger by destroying the bullet, spawning the
 * pickup at the chest's position, playing a sound and destroying the chest.
 */
#include "world/ChestGun.h"

#include "game/AudioManager.h"
#include "game/Tags.h"
#include "platform/core/Kind.h"
#include "platform/core/World.h"

namespace dustup {

DUSTUP_KIND(ChestGun) { kind.field("gunPickupInChest", &ChestGun::gunPickupInChest); }

void ChestGun::onTriggerBegin(Collider& other) {
    if (!other.object().compareTag(tags::PlayerBullet)) return;
    world().destroy(other.object());
    world().spawn(gunPickupInChest, transform().position(), Quat::identity());
    AudioManager::instance->playerHurtAudio->play();
    world().destroy(object());
}

}  // namespace dustup
