#pragma once
#include "online/RewardedAdButton.h"

namespace dustup {

// Runs the purchase of the gun item on the same object (level three's unit).
class AdLevelThreeGun : public RewardedAdButton {
public:
    AdLevelThreeGun();

protected:
    void grantReward() override;
};

}  // namespace dustup
