#include "bosses/BulletBossRoom.h"

#include "bosses/BossController.h"
#include "game/Tags.h"
#include "platform/core/Kind.h"
#include "platform/core/World.h"
#include "platform/media/Effects.h"
#include "player/PlayerHealth.h"

namespace dustup {

DUSTUP_KIND(BulletBossRoom) {
    kind.field("speed", &BulletBossRoom::speed).field("bulletParticleSystem", &BulletBossRoom::bulletParticleSystem);
}

namespace {
constexpr float kShotDamage = 1;
}  // namespace

void BulletBossRoom::onStart() { moveDirection = transform().right(); }

void BulletBossRoom::onFrame() {
    transform().translateWorld(moveDirection * speed * world().time().deltaTime());
    // A dead boss is switched off, never destroyed within its scene. Where no boss of this
    // scene is alive (one fired by a turret elsewhere), there is nothing to outlive: it flies on.
    const Ref<BossController>& boss = BossController::instance;
    if (boss.alive() && !boss->object().activeInScene()) world().destroy(object());
}

void BulletBossRoom::onTriggerBegin(Collider& other) {
    Object& hit = other.object();
    if (hit.compareTag(tags::Player)) {
        PlayerHealth::instance->PlayerHurt(kShotDamage);
        world().destroy(object());
    }
    if (hit.compareTag(tags::PlayerBullet)) {
        playEffect(world(), bulletParticleSystem, transform().position(), transform().rotation());
        world().destroy(hit);
        world().destroy(object());
    }
}

void BulletBossRoom::onInvisible() { world().destroy(object()); }

}  // namespace dustup
