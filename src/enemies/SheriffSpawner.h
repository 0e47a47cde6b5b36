#pragma once
#include "platform/base/Assets.h"
#include "platform/base/Routine.h"
#include "platform/core/Component.h"
#include "platform/core/Kind.h"
#include "platform/core/Object.h"
#include "platform/media/SpriteRenderer.h"
#include "platform/ui/Widget.h"

namespace dustup {

// What the two sheriffs share: a stationary spawner that can be shot down. While its body is
// on screen it releases an enemy every spawnInterval seconds from its spawn point, until
// maxEnemies are out; each kind says what it writes on the enemies it releases.
class SheriffSpawner : public Component {
public:
    // Level data
    TemplateRef enemy;  // what is released; carries the kind the sheriff writes on
    Ref<Object> spawnPoint;
    Ref<SpriteRenderer> sheriffBody;  // its visibility gates spawning
    float spawnInterval = 0;          // seconds of visible time between releases
    int maxEnemies = 0;               // releases stop once this many are out (at least one is)
    float maxSheriffHealth = 0;       // the starting health and the bar's full mark
    TemplateRef explosionFX;          // at every hit that finds the health gone
    float haltTime = 0;               // seconds a new enemy is held still
    Ref<Image> healthBar;             // filled to sheriffHealth / maxSheriffHealth

    void onStart() override;
    void onFrame() override;

    void ReduceSheriffHealth(float damage);

protected:
    // Sets the chase range of the enemy just spawned and begins holding it still; runs before
    // that enemy's first frame.
    virtual void releaseEnemy(Ref<Object> spawned) = 0;

    // A new enemy of kind E chases from 18 units, stands still for haltTime seconds and is
    // then let loose at `looseSpeed`, whatever its template had.
    template <class E>
    void releaseAs(Ref<Object> spawned, float looseSpeed) {
        spawned->getComponent<E>()->rangeToChasePlayer = kSpawnedChaseRange;
        startRoutine(EnemyHalt<E>(spawned, looseSpeed));
    }

    // Run by the sheriff: if the sheriff goes first, the enemy keeps the speed 0 for good.
    template <class E>
    Routine EnemyHalt(Ref<Object> enemy, float looseSpeed) {
        enemy->getComponent<E>()->moveSpeed = 0;
        co_await wait(haltTime);
        if (enemy) enemy->getComponent<E>()->moveSpeed = looseSpeed;
    }

private:
    // State
    float spawnCounter = 0;    // 0, so the first enemy comes in the first visible frame
    bool shouldSpawn = false;  // cleared once maxEnemies are out
    int enemyCount = 0;        // released so far
    float sheriffHealth = 0;

    static constexpr float kSpawnedChaseRange = 18;
};

// The fields both sheriffs register, in their order.
template <class C>
void describeSheriffSpawner(KindBuilder<C>& kind) {
    kind.field("enemy", &C::enemy)
        .field("spawnPoint", &C::spawnPoint)
        .field("sheriffBody", &C::sheriffBody)
        .field("spawnInterval", &C::spawnInterval)
        .field("maxEnemies", &C::maxEnemies)
        .field("maxSheriffHealth", &C::maxSheriffHealth)
        .field("explosionFX", &C::explosionFX)
        .field("haltTime", &C::haltTime)
        .field("healthBar", &C::healthBar);
}

}  // namespace dustup
