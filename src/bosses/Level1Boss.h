#pragma once
#include <vector>

#include "platform/base/Assets.h"
#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "platform/ui/Widget.h"

namespace dustup {

// The boss of level one: a standing target with a health bar. From 40 % of its starting health
// down it takes one half-unit step along +x and keeps sending caterpillars out of one of its
// first two spawn points. It goes 0.3 s after its health runs out.
class Level1Boss : public Component {
public:
    // Level data
    float bossHealth = 0;                          // the level data's value is the starting health
    Ref<Image> healthBar;                          // filled to bossHealth / maxBossHealth
    TemplateRef enemyHurtPS;                       // shown at every hit
    TemplateRef caterpillar;                       // sent out in the spawning phase
    std::vector<Ref<Object>> caterpillarSpawnPos;  // only the first two are used
    float spawnRate = 0;                           // mean seconds between caterpillars
    bool shouldMove = false;                       // the one step at the start of the spawning phase is still due

    void onStart() override;
    void onFrame() override;

    void ReduceBossHealth(float damage);
    // One frame of the spawning phase.
    void SpawnCaterpillar();

private:
    // State
    float maxBossHealth = 0;  // the starting health
    float spawnCounter = 0;   // 0 at first, so the first caterpillar comes at once
};

}  // namespace dustup
