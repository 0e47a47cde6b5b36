#pragma once
// One run of the game over a content folder: its settings, assets and level data, and a world
// configured from the settings whose scene loads build the scene list's files. The window
// front end and the tools both run the game through it.
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/World.h"
#include "platform/data/AssetStore.h"
#include "platform/data/LevelData.h"
#include "platform/data/Settings.h"
#include "platform/services/LocalAdsService.h"
#include "platform/services/LocalGameServices.h"
#include "platform/services/NetworkGameServices.h"
#include "platform/services/PlayerFiles.h"

namespace dustup {

class GameSession {
public:
    // Reads `contentRoot`/settings.json; `adjust` may change the settings before the world is
    // made (a scenario's seed and clocks, a window's screen size). Empty with the problems when
    // the settings do not load.
    static std::unique_ptr<GameSession> open(const std::filesystem::path& contentRoot,
                                             std::vector<LevelProblem>& problems,
                                             const std::function<void(Settings&)>& adjust = {});
    // The content folder: $DUSTUP_CONTENT when set; else the first that holds settings.json of
    // content/ beside the executable, share/dustup beside its bin/ (an installed prefix), ./content,
    // the install prefix's share/dustup; else the source tree's content folder.
    static std::filesystem::path defaultContentRoot();

    GameSession(const GameSession&) = delete;
    GameSession& operator=(const GameSession&) = delete;
    ~GameSession();

    const Settings& settings() const { return settings_; }
    const std::filesystem::path& contentRoot() const { return contentRoot_; }
    AssetStore& assets() { return *assets_; }
    LevelLoader& levels() { return *levels_; }
    World& world() { return *world_; }
    // The local game-services client and ads service installed for this run.
    LocalGameServices& gameServices() { return *services_; }
    LocalAdsService& adsService() { return *ads_; }
    // From now on the game services are those of the server at `url` (docs/services.md); the
    // local client stays for the window's screens.
    NetworkGameServices& useServer(const std::string& url);
    NetworkGameServices* networkServices() { return network_.get(); }
    // The server's client once one is set, else the local one.
    GameServicesClient& activeGameServices() {
        return network_ ? static_cast<GameServicesClient&>(*network_) : *services_;
    }
    // The player's settings and progress: in memory only until usePlayerFiles.
    PlayerFiles& playerFiles() { return *playerFiles_; }
    // Reads the player's settings and progress from `paths` and keeps them there from now on;
    // returns one line per file that could not be used (its defaults are used instead).
    std::vector<std::string> usePlayerFiles(PlayerFiles::Paths paths);
    // What of the player's settings the game itself plays by (the touch controls' size), for
    // runs without a front end (a replay); the settings panel keeps it up while it changes
    // them, and a front end takes up all of them (frontend/PlayerSettingsApply).
    void applyPlayerSettings();
    // The local game services keep their scores in `directory` from now on (empty: the user's
    // data folder, as from the start), or in memory only (a replay played again).
    void keepScoresIn(const std::filesystem::path& directory, bool inMemory = false);

    // Reads every scene of the list now, so that a broken one stops a run before it starts
    // rather than in its middle. False with the problems when one does not load.
    bool readSceneList(std::vector<LevelProblem>& problems);
    // Loads scene 0, the main menu.
    void start();
    // Starts from another scene of the list, or from any scene file under the content folder
    // (outside the list: its build index stays -1). False with the problems when it does not load.
    // A level of the list started so passes through the menu for one frame first, as a player
    // would: the ads initialiser (given the time to start the ads service), the game-services
    // front and the character choice (Good, unless one is made already) are those the menu makes.
    bool startScene(int buildIndex, std::vector<LevelProblem>& problems);
    bool startSceneFile(const std::string& file, std::vector<LevelProblem>& problems);
    // Enters a scene as a player would: the menu first, `character` (1 Good, 2 Amigo, 3 Angel
    // Eyes) chosen there, then the scene. Scene 0 is the menu alone.
    bool enterThroughMenu(int buildIndex, int character, std::vector<LevelProblem>& problems);

    // Reads every scene of the list, and what they use, from the files as they are now. When all
    // of it loads, it becomes the session's and the running scene is built again from it, the
    // character put back where it stood; else false with the problems, and nothing changes.
    // The settings are not read again.
    bool reloadContent(std::vector<LevelProblem>& problems);

    // Frames: at real time (the window) or at the settings' headless frame time.
    void runFrame(float realFrameTime) { world_->runFrame(realFrameTime); }
    void runFrames(int count) { world_->runFrames(count); }

private:
    GameSession(std::filesystem::path contentRoot, Settings settings);
    // The world's scene builder: a load by build index builds that scene's file.
    void buildScene(World& world, int buildIndex);
    // The menu's lasting objects, made by one frame of the menu unless they are alive.
    void makeMenuServices();
    // The board's and the achievement's names for the built-in screens, by identifier.
    std::map<std::string, std::string> servicesTitles() const;
    void rebuildKeepingPlayer();

    std::filesystem::path contentRoot_;
    Settings settings_;
    std::unique_ptr<AssetStore> assets_;
    std::unique_ptr<LevelLoader> levels_;
    std::shared_ptr<LocalGameServices> services_;
    std::shared_ptr<LocalAdsService> ads_;
    std::shared_ptr<NetworkGameServices> network_;
    std::shared_ptr<PlayerFiles> playerFiles_;
    std::unique_ptr<World> world_;
};

}  // namespace dustup
