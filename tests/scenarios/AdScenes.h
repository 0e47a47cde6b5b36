#pragma once
// The menu and a level built in code, loaded by build index the way the game's scenes are:
// the menu (0) with the ads initialiser, the character choice and the Amigo advertisement on
// the character panel; levels (1, 2) with three characters, a purse of 12 coins, a shotgun for
// 10 at the shop, a heal advertisement and the try-again advertisement on the game-over panel.
#include <memory>
#include <string>
#include <vector>

#include "online/RewardedAdButton.h"
#include "platform/services/LocalAdsService.h"
#include "support/Harness.h"

namespace dustup::test {

class AdScenes {
public:
    // Frames of 1/64 s; the service answers 16 frames after a request.
    explicit AdScenes(LocalAdsSettings ads = quickAds());
    AdScenes(const AdScenes&) = delete;
    AdScenes& operator=(const AdScenes&) = delete;
    static LocalAdsSettings quickAds();

    // Taps the button of the object at `path` (a touch that begins and ends on it).
    void tap(const std::string& path);
    bool pressable(const std::string& path);
    // Runs frames, calling `each` after every one.
    void run(int frames);
    void runSeconds(float seconds) { run(static_cast<int>(seconds * 64 + 0.5f)); }
    // Every rewarded-ad button of the scene, switched on or not.
    std::vector<RewardedAdButton*> adButtons();
    std::vector<std::string> gunNames() const;

    Harness h;
    std::shared_ptr<LocalAdsService> service;
    std::function<void()> each;

private:
    void buildMenu(World& w);
    void buildLevel(World& w);
};

}  // namespace dustup::test
