#pragma once
#include "online/RewardedAdButton.h"

namespace dustup {

// Heals the player to full health (level two's unit).
class RewardAdHealth : public RewardedAdButton {
public:
    RewardAdHealth();

protected:
    void grantReward() override;
};

}  // namespace dustup
