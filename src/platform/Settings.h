#pragma once
// content/settings.json: the scene list, the clocks and screen of headless runs, the random seed,
// the interface pixel scale, the identifiers of the outside services and the local ads service.
#include <filesystem>
#include <string>
#include <vector>

#include "platform/LevelData.h"
#include "platform/LocalAdsService.h"
#include "platform/World.h"

namespace dustup {

struct ServiceSettings {
    std::string adsGameIdAndroid = "5187341";
    std::string adsGameIdIOS = "5187340";
    bool adsTestMode = true;
    std::string leaderboardId = "dustup_cowboys_down";
    std::string achievementId = "dustup_first_cowboy";
    bool signedIn = true;  // the local game-services client's answer to every sign-in
};

struct Settings {
    std::vector<std::string> scenes;  // scene files by build index, under the content folder
    WorldSettings world;  // its ads identifiers come from `services`, then from the "ads" block
    ServiceSettings services;
    LocalAdsSettings localAds;  // the "ads" block's "local" part: delays, watch time, outcomes
};

// Reads a settings file; keys left out keep their defaults. On problems returns false and
// reports each one as file:line.
bool loadSettings(const std::filesystem::path& file, Settings& out, std::vector<LevelProblem>& problems);

}  // namespace dustup
