#include "enemies/SheriffSpider.h"

#include "enemies/Spider.h"
#include "platform/Kind.h"

namespace dustup {

DUSTUP_KIND(SheriffSpider) { describeSheriffSpawner(kind); }

namespace {
constexpr float kSpawnedChaseRange = 18;
// A fixed speed, whatever the spider template had.
constexpr float kLooseSpeed = 4;
}  // namespace

void SheriffSpider::releaseEnemy(Ref<Object> spawned) {
    spawned->getComponent<Spider>()->rangeToChasePlayer = kSpawnedChaseRange;
    startRoutine(EnemyHalt(spawned));
}

// Run by the sheriff: if the sheriff goes first, the spider keeps the speed 0 for good.
Routine SheriffSpider::EnemyHalt(Ref<Object> enemy) {
    enemy->getComponent<Spider>()->moveSpeed = 0;
    co_await wait(haltTime);
    if (enemy) enemy->getComponent<Spider>()->moveSpeed = kLooseSpeed;
}

}  // namespace dustup
