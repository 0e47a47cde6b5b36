/*
 * Rewarded-ad button whose reward is the base's healToFull, which also plays the coin sound.
 */
#include "online/RewardAdHealth.h"

namespace dustup {

DUSTUP_KIND(RewardAdHealth) { describeRewardedAdButton(kind); }

RewardAdHealth::RewardAdHealth() : RewardedAdButton("RewardAdHealth", "LevelTwoHealth", "Rewarded_iOS") {}

void RewardAdHealth::grantReward() { healToFull(); }

}  // namespace dustup
