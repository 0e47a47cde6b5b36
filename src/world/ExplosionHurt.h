#pragma once
#include "platform/core/Component.h"
#include "platform/physics/Collider.h"

namespace dustup {

// The damage area of an explosion: hurts the character and standard enemies that enter it.
// Other kinds of enemy, bosses and hazards take nothing.
class ExplosionHurt : public Component {
public:
    float damagePlayer = 0;
    float damageEnemy = 0;

    void onTriggerBegin(Collider& other) override;
};

}  // namespace dustup
