/*
 * A rewarded-ad button whose reward loads level one. On creation it registers itself in its static
 * slot if none is there yet, then runs the base class's own creation step.
 */
#include "online/RewardedAdsGameOver.h"

#include "platform/core/Singleton.h"

namespace dustup {

DUSTUP_KIND(RewardedAdsGameOver) {
    describeRewardedAdButton(kind);
    kind.instanceSlot(&RewardedAdsGameOver::instance);
}

RewardedAdsGameOver::RewardedAdsGameOver()
    : RewardedAdButton("RewardedAdsGameOver", "LevelOneTryAgain", "Rewarded_iOS") {}

void RewardedAdsGameOver::onCreate() {
    registerIfAbsent(instance, *this);
    RewardedAdButton::onCreate();
}

void RewardedAdsGameOver::grantReward() { loadLevel(1); }

}  // namespace dustup
