#pragma once
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "platform/physics/Collider.h"

namespace dustup {

// A room's door set: shuts the doors when the character first steps in, and opens them when
// the room tells it that it is cleared. A door blocks while its object is switched on.
class DoorTrigger : public Component {
public:
    // Level data
    bool closeDoor = false;          // shut on the next entry; cleared for good once shut or opened
    std::vector<Ref<Object>> doors;  // a door blocks while its object is switched on

    void onTriggerBegin(Collider& other) override;

    void UnLockDoor();
};

}  // namespace dustup
