#pragma once
#include "online/RewardedAdButton.h"

namespace dustup {

// Heals the player to full health.
class RewardedAdsButton : public RewardedAdButton {
public:
    RewardedAdsButton();

protected:
    void grantReward() override;
};

}  // namespace dustup
