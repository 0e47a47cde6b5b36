/*
 * Rewarded-ad button whose reward calls BuyGun on its own object's ShopBuyGun, through the shared
 * base.
 */
#include "online/AdLevelThreeGun.h"

namespace dustup {

DUSTUP_KIND(AdLevelThreeGun) { describeRewardedAdButton(kind); }

AdLevelThreeGun::AdLevelThreeGun() : RewardedAdButton("AdLevelThreeGun", "LevelThreeGun", "Rewarded_iOS") {}

void AdLevelThreeGun::grantReward() { buyGunOfThisItem(); }

}  // namespace dustup
