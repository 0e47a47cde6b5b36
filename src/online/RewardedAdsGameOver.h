/*
 * Declares the ad button that restarts at level one, and the static slot through which it is
 * registered.
 */
#pragma once
#include "online/RewardedAdButton.h"
#include "platform/core/InstanceSlot.h"

namespace dustup {

// Another try: level one afresh.
class RewardedAdsGameOver : public RewardedAdButton {
public:
    static inline InstanceSlot<RewardedAdsGameOver> instance;

    RewardedAdsGameOver();

    void onCreate() override;

protected:
    void grantReward() override;
};

}  // namespace dustup
