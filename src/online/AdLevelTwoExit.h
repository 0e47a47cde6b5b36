#pragma once
#include "online/RewardedAdButton.h"
#include "platform/core/InstanceSlot.h"

namespace dustup {

// Leaves level two for level one, not three.
class AdLevelTwoExit : public RewardedAdButton {
public:
    static inline InstanceSlot<AdLevelTwoExit> instance;

    AdLevelTwoExit();

    void onCreate() override;

protected:
    void grantReward() override;
};

}  // namespace dustup
