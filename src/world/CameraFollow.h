#pragma once
#include "platform/core/Component.h"
#include "platform/core/InstanceSlot.h"
#include "platform/core/Object.h"

namespace dustup {

// Glides the camera to the room the character last entered, or trails the character in a
// boss room.
class CameraFollow : public Component {
public:
    static inline InstanceSlot<CameraFollow> instance;

    // Level data
    float moveSpeed = 0;      // world units per second
    Ref<Object> targetRoom;   // what the camera glides to: a room, or the character
    bool isBossRoom = false;  // the camera follows the character from the start

    void onCreate() override;
    void onStart() override;
    void onFrame() override;

    void ChangeTarget(Ref<Object> newTarget);
};

}  // namespace dustup
