#pragma once
// A game-services client that needs no network: sign-in answers per a setting; scores and
// achievement progress are kept in JSON files in the user's data directory
// ($XDG_DATA_HOME/dustup, else ~/.local/share/dustup). Its built-in screens are plain models
// that the window build draws.
#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <variant>
#include <vector>

#include "platform/base/DurableFile.h"
#include "platform/services/GameServices.h"

namespace dustup {

class LocalGameServices : public GameServicesClient {
public:
    static constexpr std::size_t kScoresKept = 100;  // per leaderboard, in the file
    static constexpr std::size_t kScoresShown = 10;  // per leaderboard, on the screen

    struct Options {
        bool signsIn = true;  // the answer to every sign-in
        // Where the files go; empty: the user's data directory.
        std::filesystem::path directory;
        // Nothing read or written: what is reported is kept for this run only (a replay played
        // again leaves the player's own scores as they are, and nothing on disk).
        bool inMemory = false;
        // Boards' and achievements' titles for people, by identifier.
        std::map<std::string, std::string> titles;
    };

    LocalGameServices() : LocalGameServices(Options{}) {}
    explicit LocalGameServices(Options options);

    void initialize(const GameServicesConfig& config) override;
    void setDebugLogging(bool on) override { debugLogging_ = on; }
    void authenticate(Answer done) override;
    bool isSignedIn() const override { return signedIn_; }
    void reportScore(const std::string& leaderboardId, std::int64_t score, Answer done) override;
    void reportProgress(const std::string& achievementId, double percent, Answer done) override;
    void showLeaderboardUI() override;
    void showAchievementsUI() override;

    const LeaderboardScreen* leaderboardScreen() const override { return std::get_if<LeaderboardScreen>(&screen_); }
    const AchievementsScreen* achievementsScreen() const override { return std::get_if<AchievementsScreen>(&screen_); }
    void closeScreen() override { screen_ = std::monostate{}; }

    const GameServicesConfig& config() const { return config_; }
    bool debugLogging() const { return debugLogging_; }
    const std::filesystem::path& scoresFile() const { return scores_.path; }
    const std::filesystem::path& achievementsFile() const { return achievements_.path; }

    // $XDG_DATA_HOME/dustup when that is an absolute path, else $HOME/.local/share/dustup;
    // empty when neither is known.
    static std::filesystem::path userDataDirectory();

private:
    // One file of records, read on first use. A file that cannot be read is set aside before a
    // fresh one is written; one that cannot be set aside is left alone and never written.
    struct Store {
        std::filesystem::path path;
        bool opened = false;
        bool writable = true;
    };

    void openScores();
    void openAchievements();
    // Reads the store's file and hands its contents to `take`, which answers whether they
    // have the expected shape.
    template <class Take>
    void open(Store& store, Take take);
    // Locks the store's folder and has the file read again at the next open, so that a change
    // is made to the file as another running game may have left it.
    FolderLock changing(Store& store);
    bool save(Store& store, const std::string& text);
    std::string titleOf(const std::string& id) const;
    void note(const std::string& line) const;    // with debug logging on
    void report(const std::string& line) const;  // always

    Options options_;
    GameServicesConfig config_;
    bool debugLogging_ = false;
    bool signedIn_ = false;

    Store scores_;
    std::map<std::string, std::vector<ScoreEntry>> boards_;  // each kept best first
    std::uint64_t lastOrder_ = 0;
    Store achievements_;
    std::map<std::string, double> progress_;

    std::variant<std::monostate, LeaderboardScreen, AchievementsScreen> screen_;
};

}  // namespace dustup
