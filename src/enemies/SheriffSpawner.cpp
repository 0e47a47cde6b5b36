#include "enemies/SheriffSpawner.h"

#include "game/AudioManager.h"
#include "game/Feedback.h"
#include "platform/core/World.h"

namespace dustup {

namespace {
constexpr float kExplosionLinger = 1;
constexpr float kRemoveDelay = 1.1f;
}  // namespace

void SheriffSpawner::onStart() {
    shouldSpawn = true;
    sheriffHealth = maxSheriffHealth;
}

void SheriffSpawner::onFrame() {
    // The countdown runs on visible time only.
    if (!sheriffBody->isVisible() || !shouldSpawn) return;

    spawnCounter -= world().time().deltaTime();
    if (spawnCounter > 0) return;

    Ref<Object> spawned = world().spawn(enemy, spawnPoint->transform.position(), transform().rotation());
    releaseEnemy(spawned);
    enemyCount += 1;
    spawnCounter = spawnInterval;
    // Tested after the spawn, so even a maximum of 0 or less lets one enemy out.
    if (enemyCount >= maxEnemies) shouldSpawn = false;
}

void SheriffSpawner::ReduceSheriffHealth(float damage) {
    sheriffHealth -= damage;
    healthBar->setFillAmount(sheriffHealth / maxSheriffHealth);

    // Every hit until it is gone explodes again. Death does not stop spawning: a spawn due
    // before the object goes still happens.
    if (sheriffHealth <= 0) {
        AudioManager::instance->Explosion();
        shakeCamera(world(), kExplosionShake, kExplosionShakeSeconds);
        rumblePad(world(), kExplosionRumble, kExplosionShakeSeconds);
        Ref<Object> explosion = world().spawn(explosionFX, transform().position(), Quat::identity());
        world().destroy(*explosion, kExplosionLinger);
        world().destroy(object(), kRemoveDelay);
    }
}

}  // namespace dustup
