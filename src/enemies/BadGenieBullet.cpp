/*
 * Steers a shot at the player's current position each frame until something ends it: a wall, the
 * player, a player shot, leaving the screen or the lifetime routine. Whichever comes first
 * destroys the object. Once the player's health is gone the last direction stays, so the shot
 * flies straight on.
 */
#include "enemies/BadGenieBullet.h"

#include "game/Tags.h"
#include "platform/core/Kind.h"
#include "platform/core/World.h"
#include "platform/media/Effects.h"
#include "platform/physics/Collider.h"
#include "player/PlayerHealth.h"
#include "player/PlayerMove.h"

namespace dustup {

DUSTUP_KIND(BadGenieBullet) {
    kind.field("bulletSpeed", &BadGenieBullet::bulletSpeed)
        .field("damage", &BadGenieBullet::damage)
        .field("bulletParticleSystem", &BadGenieBullet::bulletParticleSystem);
}

namespace {
// Seconds, counted from the shot's first frame.
constexpr float kLifetime = 5;
}

void BadGenieBullet::onFrame() {
    // Normalised, so distance does not change the speed. A shot that never saw the player alive
    // keeps a zero direction and stands still.
    if (PlayerHealth::instance->currentHealth > 0)
        moveDirection = (PlayerMove::instance->transform().position() - transform().position()).normalized();
    // Moved directly, not by physics.
    transform().translateWorld(moveDirection * bulletSpeed * world().time().deltaTime());
    // The timer begun in the first frame is the one that counts; later ones would fall due
    // after it.
    if (!selfDestructBegun) {
        selfDestructBegun = true;
        startRoutine(DestroySelf());
    }
}

Routine BadGenieBullet::DestroySelf() {
    co_await wait(kLifetime);
    world().destroy(object());
}

void BadGenieBullet::onTriggerBegin(Collider& other) {
    Object& hit = other.object();
    if (hit.compareTag(tags::Wall)) world().destroy(object());
    if (hit.compareTag(tags::Player)) {
        PlayerHealth::instance->PlayerHurt(damage);
        world().destroy(object());
    }
    if (hit.compareTag(tags::PlayerBullet)) {
        playEffect(world(), bulletParticleSystem, transform().position(), transform().rotation());
        // Both shots go, so one player shot is spent on each shot it brings down.
        world().destroy(hit);
        world().destroy(object());
    }
}

void BadGenieBullet::onInvisible() { world().destroy(object()); }

}  // namespace dustup
