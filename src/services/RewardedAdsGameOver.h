#pragma once
#include "services/RewardedAdButton.h"

namespace dustup {

// Another try: level one afresh.
class RewardedAdsGameOver : public RewardedAdButton {
public:
    static inline Ref<RewardedAdsGameOver> instance;

    RewardedAdsGameOver();

    void onCreate() override;

protected:
    void GrantReward() override;
};

}  // namespace dustup
