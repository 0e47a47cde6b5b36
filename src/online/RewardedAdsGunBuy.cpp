/*
 * A rewarded-ad button that adds to the base class its own names and a reward that buys this
 * item's gun.
 */
#include "online/RewardedAdsGunBuy.h"

namespace dustup {

DUSTUP_KIND(RewardedAdsGunBuy) { describeRewardedAdButton(kind); }

RewardedAdsGunBuy::RewardedAdsGunBuy() : RewardedAdButton("RewardedAdsGunBuy", "LevelOneGunBuy", "Rewarded_iOS") {}

void RewardedAdsGunBuy::grantReward() { buyGunOfThisItem(); }

}  // namespace dustup
