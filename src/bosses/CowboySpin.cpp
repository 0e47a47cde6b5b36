#include "bosses/CowboySpin.h"

#include "enemies/EnemyMove.h"
#include "game/Tags.h"
#include "platform/core/Kind.h"
#include "platform/core/World.h"

namespace dustup {

DUSTUP_KIND(CowboySpin) {
    kind.field("throwDiretion", &CowboySpin::throwDiretion)
        .field("torque", &CowboySpin::torque)
        .field("speed", &CowboySpin::speed)
        .field("cowboy", &CowboySpin::cowboy)
        .field("fxDeath", &CowboySpin::fxDeath)
        .field("cowboyLife", &CowboySpin::cowboyLife);
}

namespace {
constexpr float kLandingEffectLife = 0.5f;
}  // namespace

void CowboySpin::onStart() {
    rb = getComponent<Rigidbody>();
    throwDiretion.x = throwDiretion.x * speed;
    // Once, as a force over one step, not as an impulse.
    rb->addForce({throwDiretion.x, throwDiretion.y, 0});
    rb->addTorque(torque);
}

void CowboySpin::onTriggerBegin(Collider& other) {
    if (!other.object().compareTag(tags::Wall)) return;
    const Vec3 at = transform().position();
    Ref<Object> standing = world().spawn(cowboy, at, Quat::identity());
    // Before its first frame, so this is also its full health.
    standing->getComponent<EnemyMove>()->enemyHealth = cowboyLife;
    Ref<Object> effect = world().spawn(fxDeath, at, transform().rotation());
    world().destroy(*effect, kLandingEffectLife);
    world().destroy(object());
}

}  // namespace dustup
