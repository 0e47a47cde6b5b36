#include "enemies/BadGenie.h"

#include "game/Tags.h"
#include "platform/core/Kind.h"
#include "platform/core/World.h"
#include "platform/physics/Collider.h"

namespace dustup {

DUSTUP_KIND(BadGenie) {
    kind.field("badGenieBullet", &BadGenie::badGenieBullet)
        .field("fireRate", &BadGenie::fireRate)
        .field("shootRange", &BadGenie::shootRange)
        .field("timeGenieOut", &BadGenie::timeGenieOut);
}

void BadGenie::onStart() {
    fireCounter = fireRate;
    sr = getComponent<SpriteRenderer>();
}

void BadGenie::onFrame() {
    // Only the stay timer begun in the first frame can end the stay: one begun in any later
    // frame would fall due after the genie is gone, so none is begun after the first.
    if (!stayTimerBegun) {
        stayTimerBegun = true;
        startRoutine(BadGenieOut());
    }
}

Routine BadGenie::BadGenieOut() {
    co_await wait(timeGenieOut);
    world().destroy(object());
}

void BadGenie::onTriggerStay(Collider& other) {
    Object& player = other.object();
    if (!player.compareTag(tags::Player)) return;

    sr->flipX = player.transform.position().x < transform().position().x;

    fireCounter -= world().time().deltaTime();
    if (fireCounter <= 0) {
        fireCounter = fireRate;
        world().spawn(badGenieBullet, transform().position(), Quat::identity());
    }
}

}  // namespace dustup
