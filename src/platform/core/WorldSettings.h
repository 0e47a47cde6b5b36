#pragma once
// What a world is made with: its step and frame times, screen, seed, platform, interface scale,
// the identifiers the game's ad buttons use with the ads service and the levels the menu offers.
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "platform/base/Application.h"

namespace dustup {

// The identifiers the game uses with the ads service (services/AdsService.h). Each rewarded-ad
// kind brings its own default units; the maps, keyed by kind name, replace them.
struct AdsIdentifiers {
    std::string androidGameId = "5108263";
    std::string iOSGameId;
    bool testMode = false;
    std::map<std::string, std::string, std::less<>> androidAdUnits;
    std::map<std::string, std::string, std::less<>> iOSAdUnits;
};

// A level the menu's level panel offers: its title and the build index of its scene.
struct ListedLevel {
    std::string title;
    int scene = 0;
};

struct WorldSettings {
    float stepLength = 0.02f;
    float headlessFrameTime = 0.02f;
    Screen screen;
    std::uint32_t seed = 1;
    bool isIOS = false;
    // Interface pixels per sprite pixel: a picture sized to its sprite shows each sprite pixel
    // as a square this many interface pixels wide.
    float uiPixelScale = 1;
    AdsIdentifiers ads;
    // The game-services achievement that the game unlocks.
    std::string achievementId = "dustup_first_cowboy";
    // The levels of the level panel, in the order it lists them.
    std::vector<ListedLevel> levels;
};

}  // namespace dustup
