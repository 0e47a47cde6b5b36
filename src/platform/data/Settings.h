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
    // The board's and the achievement's names on the built-in screens.
    std::string leaderboardTitle = "Cowboys down";
    std::string achievementTitle = "First cowboy down";
    bool signedIn = true;  // the local game-services client's answer to every sign-in
};

// What settings may give (docs/limits.md): seconds of a physics step, of a headless frame (a
// frame never counts for more than Time::kMaxFrameTime), and interface pixels per sprite pixel.
constexpr double kMinStepLength = 0.001, kMaxStepLength = 0.1;
constexpr double kMinFrameTime = 0.001, kMaxFrameTime = 1.0 / 3.0;
constexpr double kMinUiPixelScale = 0.1, kMaxUiPixelScale = 100;
// Scene files (the menu and the three levels at least), levels the level panel lists, and
// bytes of a level's title.
constexpr std::size_t kMinScenes = 4, kMaxScenes = 64;
constexpr std::size_t kMaxLevels = 4, kMaxLevelTitle = 40;  // four rows fill the level panel

struct Settings {
    std::string file;                 // as read, for messages
    std::vector<std::string> scenes;  // scene files by build index, under the content folder
    std::vector<int> sceneLines;      // where each is named
    WorldSettings world;
    ServiceSettings services;
    LocalAdsSettings localAds;
};

// The name a level's row takes in the level panel, made of its title: "Level one" gives
// "LevelOne" (its button "LevelOneButton"). Two levels whose titles give the same name are refused.
std::string levelRowName(const std::string& title);

// Reads a settings file; keys left out keep their defaults. On problems returns false and
// reports each one as file:line.
bool loadSettings(const std::filesystem::path& file, Settings& out, std::vector<LevelProblem>& problems);
// The same for a text in memory, reported as `shown`.
bool readSettings(const std::string& text, const std::string& shown, Settings& out,
                  std::vector<LevelProblem>& problems);

// Reads every scene of the list; false with their problems when one does not load. A scene
// file that cannot be read is reported at the line of the settings that names it.
bool loadSceneList(const Settings& settings, LevelLoader& levels, std::vector<LevelProblem>& problems);

}  // namespace dustup
