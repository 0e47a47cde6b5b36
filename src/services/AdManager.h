#pragma once
#include <string>

#include "platform/core/Component.h"
#include "platform/services/AdsService.h"

namespace dustup {

// Starts the ads service once for the whole run and remembers whether it came up. Lives in the
// menu scene and survives every later scene load.
class AdManager : public Component, public AdsInitializationListener {
public:
    static inline Ref<AdManager> instance;

    AdManager();

    std::string _androidGameId;
    std::string _iOSGameId;
    bool _testMode = false;
    bool initializationSuccess = false;

    void onCreate() override;

    void InitializeAds();

    void onInitializationComplete() override;
    void onInitializationFailed(InitializationError error, const std::string& message) override;

private:
    std::string _gameId;
};

}  // namespace dustup
