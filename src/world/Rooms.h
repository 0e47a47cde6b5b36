#pragma once
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "platform/physics/Collider.h"

namespace dustup {

// A room of the level: its trigger area covers the room, and it keeps track of the room's
// enemies so that the doors unlock once every one of them is gone. It does not wake them.
class Rooms : public Component {
public:
    // Level data
    std::vector<Ref<Object>> enemies;  // swept of destroyed ones; the doors open once it is empty
    bool roomActive = false;           // the character is inside

    void onTriggerBegin(Collider& other) override;
    void onTriggerEnd(Collider& other) override;
    void onFrame() override;
};

}  // namespace dustup
