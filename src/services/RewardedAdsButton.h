#pragma once
#include "services/RewardedAdButton.h"

namespace dustup {

// Heals the player to full health.
class RewardedAdsButton : public RewardedAdButton {
public:
    RewardedAdsButton();

protected:
    void GrantReward() override;
};

}  // namespace dustup
