/*
 * Rewarded-ad button that requests scene 2 as its reward and registers itself in an instance slot.
 */
#include "online/AdLevelTwoTryAgain.h"

#include "platform/core/Singleton.h"

namespace dustup {

DUSTUP_KIND(AdLevelTwoTryAgain) {
    describeRewardedAdButton(kind);
    kind.instanceSlot(&AdLevelTwoTryAgain::instance);
}

AdLevelTwoTryAgain::AdLevelTwoTryAgain() : RewardedAdButton("AdLevelTwoTryAgain", "LevelTwoTryAgain", "Rewarded_iOS") {}

void AdLevelTwoTryAgain::onCreate() {
    registerIfAbsent(instance, *this);
    // Without this call the button would keep no unit and never load an advertisement.
    RewardedAdButton::onCreate();
}

void AdLevelTwoTryAgain::grantReward() { loadLevel(2); }

}  // namespace dustup
