/*
 * Switches a set of door objects on when the character enters while closeDoor is set, and off
 * again through UnLockDoor. Both paths clear closeDoor, so an unlock that comes before the first
 * entry leaves that entry nothing to shut.
 */
#include "world/DoorTrigger.h"

#include "game/AudioManager.h"
#include "game/Tags.h"
#include "platform/core/Kind.h"

namespace dustup {

DUSTUP_KIND(DoorTrigger) {
    kind.field("closeDoor", &DoorTrigger::closeDoor)
        .field("doors", &DoorTrigger::doors)
        .operation("UnLockDoor", &DoorTrigger::UnLockDoor);
}

void DoorTrigger::onTriggerBegin(Collider& other) {
    if (!other.object().compareTag(tags::Player) || !closeDoor) return;
    AudioManager::instance->doorCloseAudio->play();
    for (auto& door : doors) door->setActive(true);
    closeDoor = false;
}

// The same cue sounds whether the doors shut or open.
void DoorTrigger::UnLockDoor() {
    AudioManager::instance->doorCloseAudio->play();
    closeDoor = false;
    for (auto& door : doors) door->setActive(false);
}

}  // namespace dustup
