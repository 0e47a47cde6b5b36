#pragma once
#include "platform/core/Component.h"
#include "platform/physics/Collider.h"

namespace dustup {

// Coins lying in the level or dropped by an enemy; the character takes them by touch.
class CoinPickup : public Component {
public:
    // Level data
    int coins = 0;

    void onTriggerBegin(Collider& other) override;
};

}  // namespace dustup
