/*
 * Carries a rewarded advertisement from loading to reward for every kind of button. onCreate picks
 * the platform's unit and asks for it if the ads service is up; onAdLoaded enables the button, a
 * press runs ShowAd, and onShowComplete grants the reward and loads the unit again. The shared
 * rewards at the end act on the player, the shop item or the scene.
 */
#include "online/RewardedAdButton.h"

#include "game/AudioManager.h"
#include "online/AdManager.h"
#include "platform/core/World.h"
#include "player/PlayerHealth.h"
#include "shop/ShopBuyGun.h"

namespace dustup {

namespace {
// The settings' unit for this kind and platform wins over the built-in one: AdLevelTwoExit on
// Android keeps "LevelTwoExit" unless androidAdUnits has an entry under "AdLevelTwoExit".
std::string unitFromSettings(std::string_view kindName, bool iOS, std::string builtIn) {
    if (!World::exists()) return builtIn;
    const AdsIdentifiers& ids = World::current().settings().ads;
    const auto& units = iOS ? ids.iOSAdUnits : ids.androidAdUnits;
    auto it = units.find(kindName);
    return it != units.end() ? it->second : builtIn;
}
}  // namespace

RewardedAdButton::RewardedAdButton(std::string_view kindName, std::string androidAdUnitId, std::string iOsAdUnitId)
    : _androidAdUnitId(unitFromSettings(kindName, false, std::move(androidAdUnitId))),
      _iOsAdUnitId(unitFromSettings(kindName, true, std::move(iOsAdUnitId))) {}

// A button made before the service is up never loads: it stays disabled for its whole life.
void RewardedAdButton::onCreate() {
    _adUnitId = world().application().isIOS() ? _iOsAdUnitId : _androidAdUnitId;
    _showAdButton->interactable = false;
    if (AdManager::instance->initializationSuccess) LoadAd();
}

// The press action captures this, so it must not outlive the component. Every listener on the
// button goes, not just that one.
void RewardedAdButton::onDestroy() { _showAdButton->removeAllListeners(); }

void RewardedAdButton::LoadAd() {
    world().log().write("Loading Ad: " + _adUnitId);
    installedAdsService().load(_adUnitId, self<RewardedAdButton>());
}

void RewardedAdButton::ShowAd() {
    // Disabled before the show, so that a second press cannot ask for the same advertisement
    // again; onAdLoaded enables it once more.
    _showAdButton->interactable = false;
    installedAdsService().show(_adUnitId, self<RewardedAdButton>());
}

void RewardedAdButton::onAdLoaded(const std::string& adUnitId) {
    world().log().write("Ad Loaded: " + adUnitId);
    if (adUnitId != _adUnitId) return;
    // Attached once however often the unit loads, so one press shows one advertisement.
    if (showAdAction == 0) showAdAction = _showAdButton->addListener([this] { ShowAd(); });
    _showAdButton->interactable = true;
}

void RewardedAdButton::onAdFailedToLoad(const std::string& adUnitId, LoadError error, const std::string& message) {
    world().log().write("Error loading Ad Unit " + adUnitId + ": " + nameOf(error) + " - " + message);
}

void RewardedAdButton::onShowStart(const std::string&) {}

void RewardedAdButton::onShowClick(const std::string&) {}

void RewardedAdButton::onShowComplete(const std::string& adUnitId, ShowCompletionState state) {
    // Another unit's result, or a show that ended in any other state, earns nothing and starts no
    // new load.
    if (adUnitId != _adUnitId || state != ShowCompletionState::COMPLETED) return;
    world().log().write("Zento Ads Rewarded Ad Completed");
    grantReward();
    // Ready for another viewing once it has loaded again.
    installedAdsService().load(_adUnitId, self<RewardedAdButton>());
}

// A show that could not happen rewards all the same, and the button stays disabled.
void RewardedAdButton::onShowFailure(const std::string& adUnitId, ShowError error, const std::string& message) {
    world().log().write("Error showing Ad Unit " + adUnitId + ": " + nameOf(error) + " - " + message);
    grantReward();
}

void RewardedAdButton::healToFull() {
    PlayerHealth& health = *PlayerHealth::instance;
    // Passes the whole maximum as the amount, so the missing health need not be worked out.
    health.HealthPickup(health.maxHealth);
    AudioManager::instance->coinCollectedAudio->play();
}

// Needs a ShopBuyGun on the button's own object, as the result is used without a test.
void RewardedAdButton::buyGunOfThisItem() { getComponent<ShopBuyGun>()->BuyGun(); }

void RewardedAdButton::loadLevel(int buildIndex) { world().requestSceneLoad(buildIndex); }

}  // namespace dustup
