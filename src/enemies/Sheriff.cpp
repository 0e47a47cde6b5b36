#include "enemies/Sheriff.h"

#include "enemies/EnemyMove.h"
#include "platform/Kind.h"

namespace dustup {

DUSTUP_KIND(Sheriff) { describeSheriffSpawner(kind); }

namespace {
constexpr float kSpawnedChaseRange = 18;
// A fixed speed, whatever the enemy template had.
constexpr float kLooseSpeed = 3;
}  // namespace

void Sheriff::releaseEnemy(Ref<Object> spawned) {
    spawned->getComponent<EnemyMove>()->rangeToChasePlayer = kSpawnedChaseRange;
    startRoutine(EnemyHalt(spawned));
}

// Run by the sheriff: if the sheriff goes first, the enemy keeps the speed 0 for good.
Routine Sheriff::EnemyHalt(Ref<Object> enemy) {
    enemy->getComponent<EnemyMove>()->moveSpeed = 0;
    co_await wait(haltTime);
    if (enemy) enemy->getComponent<EnemyMove>()->moveSpeed = kLooseSpeed;
}

}  // namespace dustup
