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
    Ref<Object> pendulum;  // switched off until the trigger fires

private:
    Ref<Collider> triggerCollider;
    bool hit = false;  // the pendulum has been switched on

public:
    void onStart() override;
    void onTriggerBegin(Collider& other) override;

private:
    Routine GoingAtCenter();
};

}  // namespace dustup
