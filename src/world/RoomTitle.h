#pragma once
#include <string>

#include "platform/core/Component.h"
#include "platform/physics/Collider.h"

namespace dustup {

// A room's name, put on the display's banner when the character walks into the room's area.
class RoomTitle : public Component {
public:
    std::string title;

    void onTriggerBegin(Collider& other) override;
};

}  // namespace dustup
