#pragma once
#include "platform/core/Component.h"
#include "platform/core/InstanceSlot.h"

namespace dustup {

// Room for health and coins to travel between levels; nothing in the game fills or reads it.
class CarryForwardInfo : public Component {
public:
    static inline InstanceSlot<CarryForwardInfo> instance;

    // Level data
    float currentHealth = 0;
    float maxHealth = 0;
    int currentCoins = 0;

    void onCreate() override;
};

}  // namespace dustup
