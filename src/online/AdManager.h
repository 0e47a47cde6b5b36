#pragma once
#include <string>

#include "platform/core/Component.h"
#include "platform/core/InstanceSlot.h"
#include "platform/services/AdsService.h"

namespace dustup {

// Starts the ads service once for the whole run and remembers whether it came up. Lives in the
// menu scene and survives every later scene load.
class AdManager : public Component, public AdsInitializationListener {
public:
    static inline InstanceSlot<AdManager> instance;

    // Level data
    std::string _androidGameId;          // the game's identifier with the ads service on Android
    std::string _iOSGameId;              // and on iOS
    bool _testMode = false;              // asks the service for test advertisements
    bool initializationSuccess = false;  // the service has reported itself initialised

    AdManager();

    void onCreate() override;

    void InitializeAds();

    void onInitializationComplete() override;
    void onInitializationFailed(InitializationError error, const std::string& message) override;

private:
    // State
    std::string _gameId;  // the identifier in use, chosen at creation
};

}  // namespace dustup
