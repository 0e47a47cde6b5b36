/*
 * Eases an object toward movePos: at goingSpeed 2 and a frame of 0.02 s it covers 4 % of the
 * remaining way.
 */
#include "world/PendulumCenter.h"

#include "platform/core/Kind.h"
#include "platform/core/World.h"

namespace dustup {

DUSTUP_KIND(PendulumCenter) {
    kind.field("goingSpeed", &PendulumCenter::goingSpeed).field("movePos", &PendulumCenter::movePos);
}

void PendulumCenter::onFrame() {
    // lerp clamps the share to [0, 1].
    transform().setPosition(
        lerp(transform().position(), movePos->transform.position(), goingSpeed * world().time().deltaTime()));
}

}  // namespace dustup
