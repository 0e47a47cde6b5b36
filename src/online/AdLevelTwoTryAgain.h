#pragma once
#include "online/RewardedAdButton.h"
#include "platform/core/InstanceSlot.h"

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
