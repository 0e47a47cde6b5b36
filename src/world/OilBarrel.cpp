#include "world/OilBarrel.h"

#include "game/AudioManager.h"
#include "game/Feedback.h"
#include "game/Tags.h"
#include "platform/core/Kind.h"
#include "platform/core/World.h"

namespace dustup {

DUSTUP_KIND(OilBarrel) {
    kind.field("barrelHealth", &OilBarrel::barrelHealth)
        .field("fire", &OilBarrel::fire)
        .field("explosionEffect", &OilBarrel::explosionEffect)
        .field("timeToDestroyExplosion", &OilBarrel::timeToDestroyExplosion)
        .field("smoke", &OilBarrel::smoke)
        .field("timeToDestroySmoke", &OilBarrel::timeToDestroySmoke)
        .operation("DestroyBarrel", &OilBarrel::DestroyBarrel);
}

namespace {
// The fire burns beside the barrel, not on it.
constexpr float kFireOffsetX = 1.5f;
// The barrel lingers a moment under its explosion.
constexpr float kBarrelLinger = 0.2f;
}  // namespace

void OilBarrel::onTriggerBegin(Collider& other) {
    Object& shot = other.object();
    if (!shot.compareTag(tags::EnemyBullet) && !shot.compareTag(tags::PlayerBullet)) return;

    world().destroy(shot);
    barrelHealth -= 1;
    if (!barrelHit) {
        barrelHit = true;
        // A free object: it stays burning after the barrel is gone.
        world().spawn(fire, transform().position() + Vec3{kFireOffsetX, 0, 0}, Quat::identity());
    }
    AudioManager::instance->oilBarrelHitAudio->play();
    // Hits during the barrel's last moment explode it again.
    if (barrelHealth <= 0) DestroyBarrel();
}

void OilBarrel::DestroyBarrel() {
    AudioManager::instance->explosionAudio->play();
    shakeCamera(world(), kExplosionShake, kExplosionShakeSeconds);
    rumblePad(world(), kExplosionRumble, kExplosionShakeSeconds);
    CreateExplosion();
    CreateSmoke();
    world().destroy(object(), kBarrelLinger);
}

void OilBarrel::CreateExplosion() {
    Ref<Object> explosion = world().spawn(explosionEffect, transform().position(), Quat::identity());
    world().destroy(*explosion, timeToDestroyExplosion);
}

void OilBarrel::CreateSmoke() {
    Ref<Object> cloud = world().spawn(smoke, transform().position(), Quat::identity());
    world().destroy(*cloud, timeToDestroySmoke);
}

}  // namespace dustup
