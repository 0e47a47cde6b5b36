#pragma once
// What the game keeps for the player between runs: their settings ($XDG_CONFIG_HOME/dustup/
// settings.json) and their progress ($XDG_DATA_HOME/dustup/progress.json). Both are JSON, written
// durably; a file that is torn, has a value of the wrong type or out of range, or a key the game
// does not know is reported in one line, kept beside as "<file>.corrupt" and replaced by the
// defaults. Formats in docs/player-files.md.
#include <filesystem>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace dustup {

class World;

struct PlayerSettings {
    float musicVolume = 0.7f;    // 0 to 1
    float effectsVolume = 1.0f;  // 0 to 1
    bool fullscreen = false;
    bool screenShake = true;
    float touchControlSize = 1.0f;     // 0.5 to 2: times the size the level data lays out
    float touchControlOpacity = 0.5f;  // 0.1 to 1
    // Frames a second the window draws at most: 0 as the display refreshes (vertical sync),
    // else one of frameCaps() without waiting for the display.
    int frameCap = 0;
    // The language the texts are read in: "" as the system's (LANG), else one of languages().
    std::string language;
    // Keyboard keys by action ("up", "down", "left", "right", "dash", "gun", "back", "fire"), as key names
    // of the window front end ("W", "Space"); actions left out keep their default keys.
    std::map<std::string, std::string> keys;
    // Game-controller buttons by action, as the window's button names ("a", "dpup"); actions left
    // out keep their default buttons.
    std::map<std::string, std::string> padButtons;
    bool aimAssist = true;  // the fire action aims at the nearest enemy on the screen; off: the way the character faces
    bool toggleFire = false;  // a press of the fire key or button starts firing and the next stops it
    bool rumble = true;       // the controller rumbles (the web page vibrates) on hurt and explosions

    static const std::vector<std::string>& actions();
    // The frame caps the settings offer, in the order the panel steps through them (0 first).
    static const std::vector<int>& frameCaps();
    // The languages the game is written in, English first.
    static const std::vector<std::string>& languages();
    // The keys of the actions, by name, in the order of actions(): the bound one or the default.
    static const std::vector<std::string>& defaultKeys();
    const std::string& keyFor(std::size_t action) const;
    // The same for the controller's buttons.
    static const std::vector<std::string>& defaultPadButtons();
    const std::string& padButtonFor(std::size_t action) const;
    bool operator==(const PlayerSettings&) const = default;
};

struct SavedProgress {
    std::set<int> clearedLevels;   // build indices of the levels
    std::map<int, int> bestKills;  // most kills in one run, by level build index
    bool operator==(const SavedProgress&) const = default;
};

class PlayerFiles {
public:
    struct Paths {
        std::filesystem::path settings;  // empty: kept in memory only
        std::filesystem::path progress;
    };
    // settings.json in the user's config folder and progress.json in their data folder.
    static Paths userPaths();

    explicit PlayerFiles(Paths paths) : paths_(std::move(paths)) {}

    // Reads both files (a missing one gives the defaults); returns one line per file that could
    // not be used.
    std::vector<std::string> load();

    PlayerSettings& settings() { return settings_; }
    // Counts the changes to the settings, so that the front end takes them up (keys, volumes)
    // only when they change; whoever changes them calls settingsChanged.
    int settingsRevision() const { return settingsRevision_; }
    void settingsChanged() { ++settingsRevision_; }
    const SavedProgress& progress() const { return progress_; }
    const Paths& paths() const { return paths_; }

    // Both as one line of JSON each, as the files hold them, and back (a replay carries them):
    // empty when both were used, else what is wrong; nothing is written to the files.
    std::string settingsJson() const;
    std::string progressJson() const;
    std::string useJson(const std::string& settings, const std::string& progress);

    // Writes the settings this game changed since it loaded or last saved them into the file
    // as it is now, under the folder's lock, so that another running game's changes stay; the
    // settings in memory are left as this game has them. Empty on success, else the one line
    // that says why not.
    std::string saveSettings();

    // Progress moments; each is added to the file as it is now, under the folder's lock, at
    // once (a failure is logged as a warning).
    void levelCleared(int level, int kills);

private:
    Paths paths_;
    PlayerSettings settings_;
    PlayerSettings saved_;  // the settings as this game last read or wrote them
    SavedProgress progress_;
    int settingsRevision_ = 0;
};

// The player files a world keeps its settings and progress in, installed as it starts; the
// current world's are null when none were installed (tests, scripted runs that keep nothing)
// or when no world exists.
void installPlayerFiles(World& world, std::shared_ptr<PlayerFiles> files);
PlayerFiles* installedPlayerFiles();

}  // namespace dustup
