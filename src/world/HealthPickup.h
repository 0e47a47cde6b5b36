#pragma once
#include "platform/core/Component.h"
#include "platform/physics/Collider.h"

namespace dustup {

// Heals the character up to its full health; used up even when health is already full.
class HealthPickup : public Component {
public:
    // Level data
    float healthAmount = 0;

    void onTriggerBegin(Collider& other) override;
};

}  // namespace dustup
