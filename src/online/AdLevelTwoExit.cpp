/*
 * Rewarded-ad button that requests scene 1 as its reward and registers itself in an instance slot.
 */
#include "online/AdLevelTwoExit.h"

#include "platform/core/Singleton.h"

namespace dustup {

DUSTUP_KIND(AdLevelTwoExit) {
    describeRewardedAdButton(kind);
    kind.instanceSlot(&AdLevelTwoExit::instance);
}

AdLevelTwoExit::AdLevelTwoExit() : RewardedAdButton("AdLevelTwoExit", "LevelTwoExit", "Rewarded_iOS") {}

void AdLevelTwoExit::onCreate() {
    registerIfAbsent(instance, *this);
    // The base's set-up must still run, or no unit is chosen or loaded.
    RewardedAdButton::onCreate();
}

void AdLevelTwoExit::grantReward() { loadLevel(1); }

}  // namespace dustup
