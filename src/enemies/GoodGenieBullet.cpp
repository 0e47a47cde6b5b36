#include "enemies/GoodGenieBullet.h"

#include "enemies/EnemyMove.h"
#include "game/Tags.h"
#include "platform/core/Kind.h"
#include "platform/core/World.h"
#include "platform/media/Effects.h"
#include "platform/physics/Collider.h"

namespace dustup {

DUSTUP_KIND(GoodGenieBullet) {
    kind.field("bulletSpeed", &GoodGenieBullet::bulletSpeed)
        .field("bulletParticleSystem", &GoodGenieBullet::bulletParticleSystem)
        .field("damage", &GoodGenieBullet::damage);
}

namespace {
constexpr float kLifetime = 5;
}

void GoodGenieBullet::AddEnemy(Ref<Object> target) { enemyPresent = std::move(target); }

void GoodGenieBullet::onFrame() {
    if (enemyPresent) moveDirection = (enemyPresent->transform.position() - transform().position()).normalized();
    // Moved directly, not by physics.
    transform().translateWorld(moveDirection * bulletSpeed * world().time().deltaTime());
    // The timer begun in the first frame is the one that counts; later ones would fall due
    // after it.
    if (!selfDestructBegun) {
        selfDestructBegun = true;
        startRoutine(DestroySelf());
    }
}

Routine GoodGenieBullet::DestroySelf() {
    co_await wait(kLifetime);
    world().destroy(object());
}

void GoodGenieBullet::onTriggerBegin(Collider& other) {
    Object& hit = other.object();
    if (hit.compareTag(tags::Wall)) {
        playEffect(world(), bulletParticleSystem, transform().position(), Quat::identity());
        world().destroy(object());
    }
    // Any standard enemy, not only the target; other kinds are passed through.
    if (hit.compareTag(tags::Enemy)) {
        hit.getComponent<EnemyMove>()->EnemyDamage(damage);
        playEffect(world(), bulletParticleSystem, transform().position(), Quat::identity());
        world().destroy(object());
    }
}

void GoodGenieBullet::onInvisible() { world().destroy(object()); }

}  // namespace dustup
