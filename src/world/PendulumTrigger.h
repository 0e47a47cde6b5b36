#pragma once
#include "platform/base/Routine.h"
#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "platform/physics/Collider.h"

namespace dustup {

// A hidden area that switches a pendulum on when a player shot flies through it, then switches
// itself off. The shot flies on.
class PendulumTrigger : public Component {
public:
    // Level data
    Ref<Object> pendulum;  // switched off until the trigger fires

    void onStart() override;
    void onTriggerBegin(Collider& other) override;

private:
    // State
    Ref<Collider> triggerCollider;  // its own, switched off when it fires
    bool hit = false;               // the pendulum has been switched on

    Routine GoingAtCenter();
};

}  // namespace dustup
