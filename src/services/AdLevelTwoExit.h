#pragma once
#include "services/RewardedAdButton.h"

namespace dustup {

// Leaves level two for level one, not three.
class AdLevelTwoExit : public RewardedAdButton {
public:
    static inline Ref<AdLevelTwoExit> instance;

    AdLevelTwoExit();

    void onCreate() override;

protected:
    void GrantReward() override;
};

}  // namespace dustup
