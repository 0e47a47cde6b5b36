#include "bosses/Level1Boss.h"

#include "game/AudioManager.h"
#include "game/DamageIntake.h"
#include "game/Tags.h"
#include "platform/core/Kind.h"
#include "platform/core/World.h"
#include "platform/media/Effects.h"

namespace dustup {

DUSTUP_KIND(Level1Boss) {
    kind.field("bossHealth", &Level1Boss::bossHealth)
        .field("healthBar", &Level1Boss::healthBar)
        .field("enemyHurtPS", &Level1Boss::enemyHurtPS)
        .field("caterpillar", &Level1Boss::caterpillar)
        .field("caterpillarSpawnPos", &Level1Boss::caterpillarSpawnPos)
        .field("spawnRate", &Level1Boss::spawnRate)
        .field("shouldMove", &Level1Boss::shouldMove)
        .operation("SpawnCaterpillar", &Level1Boss::SpawnCaterpillar);
}

DUSTUP_DAMAGE_INTAKE(Level1Boss, ReduceBossHealth,
                     {.rank = 50, .tag = tags::EnemyBoss1, .hitsPerShot = 2, .cue = &AudioManager::oilBarrelHitAudio});

namespace {
// The spawning phase starts at this share of the starting health.
constexpr double kSpawningShare = 0.4;
constexpr float kStepLength = 0.5f;
constexpr int kSpawnPointsUsed = 2;
constexpr float kRemoveDelay = 0.3f;
}  // namespace

void Level1Boss::onStart() {
    shouldMove = true;
    maxBossHealth = bossHealth;
}

void Level1Boss::onFrame() {
    // In double precision: a float product would round 40 % of some starting healths onto a
    // health a hair above it and start the phase a hit early.
    if (static_cast<double>(maxBossHealth) * kSpawningShare >= static_cast<double>(bossHealth)) SpawnCaterpillar();
}

void Level1Boss::SpawnCaterpillar() {
    spawnCounter -= world().time().deltaTime();

    if (shouldMove) {
        const Vec3 p = transform().position();
        transform().setPosition(moveTowards(p, p + Vec3{1, 0, 0}, kStepLength));
        shouldMove = false;
    }

    if (spawnCounter <= 0) {
        const int at = world().random().range(0, kSpawnPointsUsed);
        world().spawn(caterpillar, caterpillarSpawnPos[static_cast<std::size_t>(at)]->transform.position(),
                      Quat::identity());
        spawnCounter = world().random().range(spawnRate * 0.5f, spawnRate * 2.0f);
    }
}

void Level1Boss::ReduceBossHealth(float damage) {
    bossHealth -= damage;
    healthBar->setFillAmount(bossHealth / maxBossHealth);
    playEffect(world(), enemyHurtPS, transform().position(), transform().rotation());
    // Every hit until it is gone plays the death cue again; it keeps spawning until then.
    if (bossHealth <= 0) {
        AudioManager::instance->EnemyDeath();
        world().destroy(object(), kRemoveDelay);
    }
}

}  // namespace dustup
