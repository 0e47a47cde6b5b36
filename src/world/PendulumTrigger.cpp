#include "world/PendulumTrigger.h"

#include "game/Tags.h"
#include "platform/core/Kind.h"

namespace dustup {

DUSTUP_KIND(PendulumTrigger) { kind.field("pendulum", &PendulumTrigger::pendulum); }

namespace {
constexpr float kSwitchOffDelay = 0.01f;
}  // namespace

void PendulumTrigger::onStart() { triggerCollider = getComponent<Collider>(); }

void PendulumTrigger::onTriggerBegin(Collider& other) {
    if (!other.object().compareTag(tags::PlayerBullet)) return;
    triggerCollider->setEnabled(false);
    // Shots that entered in the same step are still reported: the pendulum goes on once.
    if (!hit) {
        hit = true;
        pendulum->setActive(true);
    }
    startRoutine(GoingAtCenter());
}

Routine PendulumTrigger::GoingAtCenter() {
    co_await wait(kSwitchOffDelay);
    object().setActive(false);
}

}  // namespace dustup
