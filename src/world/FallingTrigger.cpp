#include "world/FallingTrigger.h"

#include "game/Tags.h"
#include "platform/core/Kind.h"
#include "platform/core/World.h"

namespace dustup {

DUSTUP_KIND(FallingTrigger) {
    kind.field("fallingObject", &FallingTrigger::fallingObject).field("speed", &FallingTrigger::speed);
}

void FallingTrigger::onStart() { rb = fallingObject->getComponent<Rigidbody>(); }

void FallingTrigger::onTriggerBegin(Collider& other) {
    if (!other.object().compareTag(tags::Player) || !object().activeInScene()) return;
    rb->setGravityScale(static_cast<float>(speed));
    // Gone with the first entry, so the fall starts only once.
    world().destroy(object());
}

}  // namespace dustup
