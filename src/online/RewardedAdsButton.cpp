/*
 * A rewarded-ad button that leaves the ad handling to its base class and supplies only its names
 * and the reward, a full heal.
 */
#include "online/RewardedAdsButton.h"

namespace dustup {

DUSTUP_KIND(RewardedAdsButton) { describeRewardedAdButton(kind); }

RewardedAdsButton::RewardedAdsButton() : RewardedAdButton("RewardedAdsButton", "Rewarded_Android", "Rewarded_iOS") {}

void RewardedAdsButton::grantReward() { healToFull(); }

}  // namespace dustup
