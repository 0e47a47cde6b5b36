#include "enemies/EaterCaterpillar.h"

#include "enemies/EnemyMove.h"
#include "game/Tags.h"
#include "platform/core/Kind.h"
#include "platform/core/World.h"

namespace dustup {

DUSTUP_KIND(EaterCaterpillar) {
    kind.field("instantiateCater", &EaterCaterpillar::instantiateCater)
        .field("caterpillar", &EaterCaterpillar::caterpillar);
}

namespace {
// Set before the caterpillar's first frame, so that it is also its full health.
constexpr float kCaterpillarHealth = 6;
}  // namespace

void EaterCaterpillar::onTriggerBegin(Collider& other) {
    if (!other.object().compareTag(tags::EaterUp) || !instantiateCater) return;
    Ref<Object> copy = world().spawn(caterpillar, transform().position(), Quat::identity());
    copy->getComponent<EnemyMove>()->enemyHealth = kCaterpillarHealth;
}

}  // namespace dustup
