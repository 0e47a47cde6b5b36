#pragma once
#include "platform/core/InstanceSlot.h"
#include "online/RewardedAdButton.h"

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
