/*
 * A rewarded-ad button whose reward loads level two. On creation it registers itself in its static
 * slot if none is there yet, then runs the base class's own creation step.
 */
#include "online/RewardedAdsLevel1Exit.h"

#include "platform/core/Singleton.h"

namespace dustup {

DUSTUP_KIND(RewardedAdsLevel1Exit) {
    describeRewardedAdButton(kind);
    kind.instanceSlot(&RewardedAdsLevel1Exit::instance);
}

RewardedAdsLevel1Exit::RewardedAdsLevel1Exit()
    : RewardedAdButton("RewardedAdsLevel1Exit", "LevelOneExit", "Rewarded_iOS") {}

void RewardedAdsLevel1Exit::onCreate() {
    registerIfAbsent(instance, *this);
    RewardedAdButton::onCreate();
}

void RewardedAdsLevel1Exit::grantReward() { loadLevel(2); }

}  // namespace dustup
