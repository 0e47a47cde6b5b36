#include "world/Mud.h"

#include "game/Tags.h"
#include "platform/core/Kind.h"
#include "player/PlayerMove.h"

namespace dustup {

DUSTUP_KIND(Mud) { kind.field("timeInMud", &Mud::timeInMud); }

void Mud::onTriggerBegin(Collider& other) {
    if (other.object().compareTag(tags::Player)) startRoutine(MudEntered());
}

// The hold ends with the character's normal speed, whatever the speed was on entry.
Routine Mud::MudEntered() {
    PlayerMove::instance->moveSpeed = 0;
    co_await wait(timeInMud);
    PlayerMove::instance->moveSpeed = PlayerMove::instance->tempMoveSpeed;
}

}  // namespace dustup
