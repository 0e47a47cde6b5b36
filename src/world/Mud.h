#pragma once
#include "platform/base/Routine.h"
#include "platform/core/Component.h"
#include "platform/physics/Collider.h"

namespace dustup {

// Holds the character still for a while after it steps in; each entry holds it anew.
class Mud : public Component {
public:
    // Level data
    float timeInMud = 0;  // seconds

    void onTriggerBegin(Collider& other) override;

private:
    Routine MudEntered();
};

}  // namespace dustup
