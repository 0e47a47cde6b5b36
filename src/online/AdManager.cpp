/*
 * Hands the platform's game identifier and the test flag to the ads service and records success in
 * initializationSuccess, which RewardedAdButton reads when it is created. The constructor takes
 * the identifiers from the world's settings, onCreate starts the service, and the service answers
 * through one of the two listener methods.
 */
#include "online/AdManager.h"

#include "platform/core/Kind.h"
#include "platform/core/Singleton.h"
#include "platform/core/World.h"

namespace dustup {

DUSTUP_KIND(AdManager) {
    kind.instanceSlot(&AdManager::instance);
    kind.field("_androidGameId", &AdManager::_androidGameId)
        .field("_iOSGameId", &AdManager::_iOSGameId)
        .field("_testMode", &AdManager::_testMode)
        .field("initializationSuccess", &AdManager::initializationSuccess);
}

AdManager::AdManager() {
    // Without a world there are no settings to read, so the members keep their declared defaults.
    if (!World::exists()) return;
    const AdsIdentifiers& ids = World::current().settings().ads;
    _androidGameId = ids.androidGameId;
    _iOSGameId = ids.iOSGameId;
    _testMode = ids.testMode;
}

// Every copy asks the service once, even one that then finds the registered manager and goes.
void AdManager::onCreate() {
    InitializeAds();
    registerPersistent(instance, *this);
}

void AdManager::InitializeAds() {
    _gameId = world().application().isIOS() ? _iOSGameId : _androidGameId;
    installedAdsService().initialize(_gameId, _testMode, self<AdManager>());
}

void AdManager::onInitializationComplete() {
    world().log().write("Zento Ads initialization complete.");
    initializationSuccess = true;
}

// Leaves initializationSuccess as it is: while that is false, buttons created later load nothing.
void AdManager::onInitializationFailed(InitializationError error, const std::string& message) {
    world().log().write(std::string("Zento Ads Initialization Failed: ") + nameOf(error) + " - " + message);
}

}  // namespace dustup
