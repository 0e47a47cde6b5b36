#include "enemies/Sheriff.h"

#include "enemies/EnemyMove.h"
#include "game/DamageIntake.h"
#include "game/Tags.h"
#include "platform/core/Kind.h"

namespace dustup {

DUSTUP_KIND(Sheriff) { describeSheriffSpawner(kind); }

DUSTUP_DAMAGE_INTAKE(Sheriff, ReduceSheriffHealth,
                     {.rank = 70, .tag = tags::Sheriff, .cue = &AudioManager::oilBarrelHitAudio});

namespace {
// A fixed speed, whatever the enemy template had.
constexpr float kLooseSpeed = 3;
}  // namespace

void Sheriff::releaseEnemy(Ref<Object> spawned) { releaseAs<EnemyMove>(spawned, kLooseSpeed); }

}  // namespace dustup
