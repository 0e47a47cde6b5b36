#include "world/Rooms.h"

#include "game/Tags.h"
#include "platform/core/Kind.h"
#include "world/CameraFollow.h"
#include "world/DoorTrigger.h"

namespace dustup {

DUSTUP_KIND(Rooms) { kind.field("enemies", &Rooms::enemies).field("roomActive", &Rooms::roomActive); }

void Rooms::onTriggerBegin(Collider& other) {
    if (!other.object().compareTag(tags::Player)) return;
    roomActive = true;
    CameraFollow::instance->targetRoom = object().ref();
}

void Rooms::onTriggerEnd(Collider& other) {
    if (other.object().compareTag(tags::Player)) roomActive = false;
}

void Rooms::onFrame() {
    // An empty list is never swept again, so the doors unlock exactly once, and a room that
    // starts empty never unlocks them at all.
    if (enemies.empty() || !roomActive) return;

    for (std::size_t i = 0; i < enemies.size();) {
        if (enemies[i])
            ++i;
        else
            enemies.erase(enemies.begin() + static_cast<std::ptrdiff_t>(i));
    }

    if (enemies.empty()) object().getComponentInChildren<DoorTrigger>()->UnLockDoor();
}

}  // namespace dustup
