/*
 * Builds the common ground of the ad tests, a shop level with a local ads service, and turns
 * waiting for answers into running frames.
 */
#include "online/AdRig.h"

namespace dustup::test {

LocalAdsSettings AdRig::quick() {
    LocalAdsSettings s;
    // Delays are in seconds: at 1/64 s a frame, 16 frames make 0.25, 8 make 0.125 and 64 make 1.
    s.initializationDelay = kAnswerFrames * CharacterRig::kStep;
    s.loadDelay = kAnswerFrames * CharacterRig::kStep;
    s.showDelay = kStartFrames * CharacterRig::kStep;
    s.watchSeconds = kWatchFrames * CharacterRig::kStep;
    return s;
}

AdRig::AdRig(int coins, LocalAdsSettings settings) : ShopRig({"Pistol"}, coins) {
    service = std::make_shared<LocalAdsService>(std::move(settings));
    installAdsService(rig.h.world(), service);
}

AdManager& AdRig::adManager() {
    Object& o = rig.h.object("AdManager");
    AdManager& m = o.addComponent<AdManager>();
    rig.h.create(o);
    return m;
}

AdManager& AdRig::startAds() {
    AdManager& m = adManager();
    answers();
    return m;
}

void AdRig::press(RewardedAdButton& ad) {
    Vec3 at = ad._showAdButton->transform().position();
    rig.tap(at.x, at.y, 2);
}

void AdRig::watch(RewardedAdButton& ad) {
    press(ad);
    rig.h.frames(kStartFrames + kWatchFrames);
}

}  // namespace dustup::test
