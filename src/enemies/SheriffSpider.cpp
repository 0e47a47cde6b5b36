/*
 * Completes the shared spawner for spiders: the inherited frame step spawns one and passes it to
 * releaseEnemy, which sets its chase range and starts the hold that ends at kLooseSpeed.
 */
#include "enemies/SheriffSpider.h"

#include "enemies/Spider.h"
#include "game/DamageIntake.h"
#include "game/Tags.h"
#include "platform/core/Kind.h"

namespace dustup {

DUSTUP_KIND(SheriffSpider) { describeSheriffSpawner(kind); }

DUSTUP_DAMAGE_INTAKE(SheriffSpider, ReduceSheriffHealth,
                     {.rank = 100, .tag = tags::SheriffSpider, .cue = &AudioManager::oilBarrelHitAudio});

namespace {
// A fixed speed, whatever the spider template had.
constexpr float kLooseSpeed = 4;
}  // namespace

void SheriffSpider::releaseEnemy(Ref<Object> spawned) { releaseAs<Spider>(spawned, kLooseSpeed); }

}  // namespace dustup
