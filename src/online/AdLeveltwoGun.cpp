/*
 * Rewarded-ad button that differs from its level-three counterpart only in its kind name and
 * default Android unit.
 */
#include "online/AdLeveltwoGun.h"

namespace dustup {

DUSTUP_KIND(AdLeveltwoGun) { describeRewardedAdButton(kind); }

AdLeveltwoGun::AdLeveltwoGun() : RewardedAdButton("AdLeveltwoGun", "Level2Gun", "Rewarded_iOS") {}

void AdLeveltwoGun::grantReward() { buyGunOfThisItem(); }

}  // namespace dustup
