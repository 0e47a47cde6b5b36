#pragma once
#include "online/RewardedAdButton.h"

namespace dustup {

// Runs the purchase of the gun item on the same object (level one's unit).
class RewardedAdsGunBuy : public RewardedAdButton {
public:
    RewardedAdsGunBuy();

protected:
    void grantReward() override;
};

}  // namespace dustup
