#pragma once
// A level with a character, a purse and shop items, a local ads service answering quickly, and
// rewarded-ad buttons built in code. Frames are 1/64 s: the service answers a request 16
// frames later, starts a show 8 frames after the press and plays it for 64 frames.
#include <functional>
#include <memory>
#include <string>

#include "online/AdLevelThreeGun.h"
#include "online/AdLevelTwoExit.h"
#include "online/AdLevelTwoTryAgain.h"
#include "online/AdLeveltwoGun.h"
#include "online/AdManager.h"
#include "online/AmigoRewardedAdButton.h"
#include "online/RewardAdHealth.h"
#include "online/RewardedAdButton.h"
#include "online/RewardedAdsButton.h"
#include "online/RewardedAdsGameOver.h"
#include "online/RewardedAdsGunBuy.h"
#include "online/RewardedAdsLevel1Exit.h"
#include "platform/services/LocalAdsService.h"
#include "shop/ShopRig.h"

namespace dustup::test {

class AdRig : public ShopRig {
public:
    static constexpr int kAnswerFrames = 16, kStartFrames = 8, kWatchFrames = 64;
    static LocalAdsSettings quick();

    explicit AdRig(int coins = 0, LocalAdsSettings settings = quick());
    AdRig(const AdRig&) = delete;
    AdRig& operator=(const AdRig&) = delete;

    // A new AdManager object (as each visit of the menu makes one).
    AdManager& adManager();
    // The first AdManager, with the service's answer to it delivered.
    AdManager& startAds();

    // A button kind on an object with its own button widget; `before` runs before creation.
    template <class T>
    T& adButton(const std::function<void(Object&)>& before = {}) {
        Object& o = rig.h.object("AdButton" + std::to_string(++buttons_));
        o.transform.setPosition({100.0f * static_cast<float>(buttons_), 900, 0});
        Button& widget = o.addComponent<Button>();
        T& ad = o.addComponent<T>();
        ad._showAdButton = widget.self<Button>();
        if (before) before(o);
        rig.h.create(o);
        return ad;
    }
    // A gun kind beside a gun item selling `weaponName` for `cost`.
    template <class T>
    T& gunAdButton(const std::string& weaponName, int cost) {
        return adButton<T>([&](Object& o) {
            ShopBuyGun& item = o.addComponent<ShopBuyGun>();
            item.theGun = gunTemplate(weaponName);
            item.gunCost = cost;
            Object& notice = rig.h.object("AlreadyHave", &o);
            notice.setActive(false);
            item.alrdyHavGun = notice.ref();
        });
    }

    // A tap on the button's widget.
    void press(RewardedAdButton& ad);
    // Press, then let the advertisement run to its end and the answer arrive.
    void watch(RewardedAdButton& ad);
    void answers() { rig.h.frames(kAnswerFrames); }
    static bool pressable(const RewardedAdButton& ad) { return ad._showAdButton->interactable; }
    int lines(const std::string& line) const { return rig.h.logCount(line); }

    std::shared_ptr<LocalAdsService> service;

private:
    int buttons_ = 0;
};

}  // namespace dustup::test
