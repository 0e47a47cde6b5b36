/*
 * Pushes and spins its body once at the start, then leaves the flight to physics until it touches
 * the player or a wall or goes off screen, each of which destroys it.
 */
#include "enemies/ToffBomb.h"

#include "game/Tags.h"
#include "platform/core/Kind.h"
#include "platform/core/World.h"
#include "player/PlayerHealth.h"

namespace dustup {

DUSTUP_KIND(ToffBomb) {
    kind.field("throwDiretion", &ToffBomb::throwDiretion)
        .field("torque", &ToffBomb::torque)
        .field("speed", &ToffBomb::speed)
        .field("wallPS", &ToffBomb::wallPS)
        .field("reduceLives", &ToffBomb::reduceLives);
}

namespace {
constexpr float kWallBurstLifetime = 1;
}

void ToffBomb::onStart() {
    rb = getComponent<Rigidbody>();
    // Forces of one physics step, not impulses; the speed enters the push once.
    throwDiretion.x *= speed;
    // Only x carries the speed: a throwDiretion of (2, 3) with speed 4 pushes with (8, 3).
    rb->addForce({throwDiretion.x, throwDiretion.y, 0});
    rb->addTorque(torque);
}

void ToffBomb::onTriggerBegin(Collider& other) {
    Object& hit = other.object();
    if (hit.compareTag(tags::Player)) {
        PlayerHealth::instance->PlayerHurt(reduceLives);
        world().destroy(object());
    }
    if (hit.compareTag(tags::Wall)) {
        Ref<Object> burst = world().spawn(wallPS, transform().position(), transform().rotation());
        // The burst is an object of its own, so it outlasts the bomb and needs its own timed
        // removal.
        world().destroy(*burst, kWallBurstLifetime);
        world().destroy(object());
    }
}

void ToffBomb::onInvisible() { world().destroy(object()); }

}  // namespace dustup
