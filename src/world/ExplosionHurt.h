#pragma once
#include "platform/core/Component.h"
#include "platform/physics/Collider.h"

namespace dustup {

// The damage area of an explosion: hurts the character and standard enemies that enter it.
// Other kinds of enemy, bosses and hazards take nothing.
class ExplosionHurt : public Component {
public:
    // Level data
    float damagePlayer = 0;  // to the character in the blast
    float damageEnemy = 0;   // to each standard enemy in the blast

    void onTriggerBegin(Collider& other) override;
};

}  // namespace dustup
