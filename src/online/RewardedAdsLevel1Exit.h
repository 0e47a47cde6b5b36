#pragma once
#include "online/RewardedAdButton.h"
#include "platform/core/InstanceSlot.h"

namespace dustup {

// Leaves level one for level two.
class RewardedAdsLevel1Exit : public RewardedAdButton {
public:
    static inline InstanceSlot<RewardedAdsLevel1Exit> instance;

    RewardedAdsLevel1Exit();

    void onCreate() override;

protected:
    void grantReward() override;
};

}  // namespace dustup
