// Several games running at once on one player's folders, as real dustup processes: every
// score and every settings change any of them makes is kept.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <set>
#include <string>

#include "support/Shell.h"

namespace {

namespace fs = std::filesystem;
using nlohmann::json;

constexpr int kGames = 4;
constexpr int kScoresEach = 25;

// Each game turns its own setting; what the file holds after all four.
struct SettingChange {
    const char* operation;
    const char* key;
    json after;
};
// Indexed by game number, so raising kGames needs a new entry here: missing ones would hold null
// pointers. Each entry has its own key, so a lost write shows up as one wrong setting.
const SettingChange kChanges[kGames] = {
    {"MusicDown", "musicVolume", 0.6},
    {"EffectsDown", "effectsVolume", 0.9},
    {"ToggleScreenShake", "screenShake", false},
    {"TouchOpacityUp", "touchControlOpacity", 0.6},
};

// A run of level one that submits kScoresEach scores, numbered game * 1000 + k so that each is
// told apart, and turns its setting halfway through.
json scenario(int game) {
    json steps = json::array({{{"frames", 1}}});
    for (int k = 0; k < kScoresEach; ++k) {
        // The kill count is set just before each submission and becomes its score: game 2 at k = 7
        // submits 2007. kScoresEach must stay at or below 1000 to keep the games' ranges apart.
        steps.push_back({{"set",
                          {{"object", "GameManager"},
                           {"kind", "CurrencyManager"},
                           {"field", "enemiesKilled"},
                           {"value", game * 1000 + k}}}});
        steps.push_back({{"call", {{"object", "Canvas"}, {"kind", "UIManager"}, {"operation", "SubmitScore"}}}});
        // With 25 scores this is k = 12: the change comes after the 13th submission, with 12 still
        // to follow.
        if (k == kScoresEach / 2)
            steps.push_back({{"call",
                              {{"object", "Canvas/SettingsPanel"},
                               {"kind", "SettingsPanel"},
                               {"operation", kChanges[game].operation}}}});
    }
    return {{"start", 1}, {"signedIn", true}, {"steps", steps}};
}

json readJson(const fs::path& file) {
    std::ifstream in(file);
    // Exceptions are off, so a missing or malformed file gives a discarded value, for which
    // contains() is false.
    return json::parse(in, nullptr, false);
}

TEST(SharedDataFolder, FourGamesAtOnceKeepEveryScoreAndEverySettingsChange) {
    // The process id keeps test runs going on at the same time out of each other's folder.
    const fs::path dir = fs::temp_directory_path() / ("dustup-shared-folder-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    std::string command = "cd " + dir.string() + " || exit 1; export XDG_DATA_HOME=" + dir.string() +
                          "/data XDG_CONFIG_HOME=" + dir.string() + "/config; ";
    for (int game = 0; game < kGames; ++game) {
        std::ofstream(dir / ("game" + std::to_string(game) + ".json")) << scenario(game).dump();
        // Each game runs in the background with its process id kept in p0 to p3, so that all four
        // overlap.
        command += std::string(DUSTUP_BINARY) + " sim --player-files game" + std::to_string(game) + ".json > out" +
                   std::to_string(game) + ".txt 2>&1 & p" + std::to_string(game) + "=$!; ";
    }
    command += "fail=0; ";
    // Waits for each id by name, because a bare wait would drop the games' exit codes.
    for (int game = 0; game < kGames; ++game) command += "wait $p" + std::to_string(game) + " || fail=1; ";
    command += "exit $fail";
    ASSERT_EQ(dustup::test::runShell(command).code, 0);

    json scores = readJson(dir / "data/dustup/leaderboards.json");
    ASSERT_TRUE(scores.contains("leaderboards")) << scores;
    // Sets ignore order and repeats: a lost or foreign score fails the comparison, a score stored
    // twice does not.
    std::set<long long> kept;
    for (const json& entry : scores["leaderboards"]["dustup_cowboys_down"])
        kept.insert(entry["score"].get<long long>());
    std::set<long long> submitted;
    for (int game = 0; game < kGames; ++game)
        for (int k = 0; k < kScoresEach; ++k) submitted.insert(game * 1000 + k);
    EXPECT_EQ(kept, submitted);

    json settings = readJson(dir / "config/dustup/settings.json");
    for (const SettingChange& change : kChanges) EXPECT_EQ(settings[change.key], change.after) << change.key;
    // Reached only when the ASSERT checks pass; otherwise the folder stays, with each game's
    // output in it.
    fs::remove_all(dir);
}

}  // namespace
