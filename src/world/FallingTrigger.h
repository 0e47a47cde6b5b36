#pragma once
#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"

namespace dustup {

// An area that lets a hanging object fall when the character walks in; it works once.
class FallingTrigger : public Component {
public:
    // Level data
    Ref<Object> fallingObject;  // its rigid body hangs with a gravity scale that keeps it up
    int speed = 0;              // the gravity scale it falls with

    void onStart() override;
    void onTriggerBegin(Collider& other) override;

private:
    // State
    Ref<Rigidbody> rb;
};

}  // namespace dustup
