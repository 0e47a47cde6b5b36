#pragma once
// content/settings.json: the scene list, the clocks and screen of headless runs, the random seed
// and the identifiers of the outside services.
#include <filesystem>
#include <string>
#include <vector>

#include "platform/core/World.h"
#include "platform/data/LevelData.h"
#include "platform/services/LocalAdsService.h"

namespace dustup {

// Game services; the achievement identifier is in WorldSettings::achievementId, the ads
// identifiers in WorldSettings::ads, the local ads service's behaviour in Settings::localAds
// (both from the "ads" block).
struct ServiceSettings {
    std::string leaderboardId = "dustup_cowboys_down";
    bool signedIn = true;  // the local game-services client's answer to every sign-in
};

struct Settings {
    std::vector<std::string> scenes;  // scene files by build index, under the content folder
    WorldSettings world;
    ServiceSettings services;
    LocalAdsSettings localAds;
};

// Reads a settings file; keys left out keep their defaults. On problems returns false and
// reports each one as file:line.
bool loadSettings(const std::filesystem::path& file, Settings& out, std::vector<LevelProblem>& problems);

}  // namespace dustup
