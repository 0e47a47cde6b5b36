#pragma once
#include "platform/core/InstanceSlot.h"
#include "online/RewardedAdButton.h"

namespace dustup {

// Another try: level two afresh.
class AdLevelTwoTryAgain : public RewardedAdButton {
public:
    static inline InstanceSlot<AdLevelTwoTryAgain> instance;

    AdLevelTwoTryAgain();

    void onCreate() override;

protected:
    void grantReward() override;
};

}  // namespace dustup
