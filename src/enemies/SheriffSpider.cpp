#include "enemies/SheriffSpider.h"

#include <string>

#include "platform/Fatal.h"
#include "platform/Kind.h"

namespace dustup {

DUSTUP_KIND(SheriffSpider) {
    kind.field("enemy", &SheriffSpider::enemy)
        .field("spawnPoint", &SheriffSpider::spawnPoint)
        .field("sheriffBody", &SheriffSpider::sheriffBody)
        .field("spawnInterval", &SheriffSpider::spawnInterval)
        .field("maxEnemies", &SheriffSpider::maxEnemies)
        .field("maxSheriffHealth", &SheriffSpider::maxSheriffHealth)
        .field("explosionFX", &SheriffSpider::explosionFX)
        .field("haltTime", &SheriffSpider::haltTime)
        .field("healthBar", &SheriffSpider::healthBar);
}

namespace {
constexpr float kSpawnedChaseRange = 18;
// A fixed speed, whatever the spider template had.
constexpr float kLooseSpeed = 4;

// The spider is reached through the two fields its kind registers, not through its class, so
// that this spawner builds and runs without the spider's code. Looked up once, on first use.
struct SpiderFields {
    const Kind* kind = nullptr;
    const FieldInfo* moveSpeed = nullptr;
    const FieldInfo* rangeToChasePlayer = nullptr;
};

const FieldInfo& floatField(const Kind& kind, const char* name) {
    const FieldInfo* f = kind.field(name);
    if (!f || f->type != FieldType::Float)
        fatal("SheriffSpider: the Spider kind has no float field " + std::string(name));
    return *f;
}

const SpiderFields& spiderFields() {
    static const SpiderFields fields = [] {
        const Kind* kind = Kind::find("Spider");
        if (!kind) fatal("SheriffSpider: no component kind named Spider is registered");
        return SpiderFields{kind, &floatField(*kind, "moveSpeed"), &floatField(*kind, "rangeToChasePlayer")};
    }();
    return fields;
}

float& spiderField(Object& enemy, const FieldInfo& field) {
    for (const auto& c : enemy.components())
        if (spiderFields().kind->isKindOf(*c)) return *static_cast<float*>(field.address(*c));
    fatal("SheriffSpider: no Spider on '" + enemy.path() + "'");
}
}  // namespace

void SheriffSpider::releaseEnemy(Ref<Object> spawned) {
    spiderField(*spawned, *spiderFields().rangeToChasePlayer) = kSpawnedChaseRange;
    startRoutine(EnemyHalt(spawned));
}

// Run by the sheriff: if the sheriff goes first, the spider keeps the speed 0 for good.
Routine SheriffSpider::EnemyHalt(Ref<Object> enemy) {
    spiderField(*enemy, *spiderFields().moveSpeed) = 0;
    co_await wait(haltTime);
    if (enemy) spiderField(*enemy, *spiderFields().moveSpeed) = kLooseSpeed;
}

}  // namespace dustup
