#pragma once
#include "online/RewardedAdButton.h"

namespace dustup {

// Runs the purchase of the gun item on the same object (level two's unit).
class AdLeveltwoGun : public RewardedAdButton {
public:
    AdLeveltwoGun();

protected:
    void grantReward() override;
};

}  // namespace dustup
