// libFuzzer harness: any bytes as one of the player's files in a data folder of its own; the
// first byte picks which (settings, progress, leaderboards, achievements). Whatever the file
// held, the game loads, changes and saves it, and what it wrote reads back whole and unchanged.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>

#include "platform/services/LocalGameServices.h"
#include "platform/services/PlayerFiles.h"

using namespace dustup;
namespace fs = std::filesystem;

namespace {

const char* const kFiles[] = {"settings.json", "progress.json", "leaderboards.json", "achievements.json"};

void checkPlayerFiles(const PlayerFiles::Paths& paths) {
    PlayerFiles files(paths);
    files.load();
    PlayerSettings& s = files.settings();
    if (!(s.musicVolume >= 0 && s.musicVolume <= 1) || !(s.touchControlSize >= 0.5f && s.touchControlSize <= 2))
        __builtin_trap();
    s.musicVolume = 0.3f;
    s.keys["fire"] = "G";
    if (!files.saveSettings().empty()) __builtin_trap();
    files.levelCleared(2, 7);
    PlayerFiles again(paths);
    if (!again.load().empty() || again.settings() != files.settings() || !again.progress().clearedLevels.contains(2) ||
        again.progress().bestKills.at(2) < 7)
        __builtin_trap();
}

void checkServices(const fs::path& folder) {
    LocalGameServices::Options options;
    options.directory = folder;
    LocalGameServices services(options);
    services.authenticate(nullptr);
    services.reportScore("kills", 5, nullptr);
    services.reportProgress("first", 50, nullptr);
    LocalGameServices again(options);
    again.authenticate(nullptr);
    again.showLeaderboardUI();
    const LeaderboardScreen* screen = again.leaderboardScreen();
    if (!screen || screen->boards.empty()) __builtin_trap();
    for (const auto& board : screen->boards)
        if (board.topScores.size() > LocalGameServices::kScoresShown) __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const fs::path folder = fs::temp_directory_path() / ("dustup-player-files-fuzz-" + std::to_string(getpid()));
    if (size == 0) return 0;
    std::error_code ec;
    fs::remove_all(folder, ec);
    fs::create_directories(folder, ec);
    const fs::path file = folder / kFiles[data[0] % 4];
    if (std::FILE* f = std::fopen(file.c_str(), "wb")) {
        std::fwrite(data + 1, 1, size - 1, f);
        std::fclose(f);
    }
    if (data[0] % 4 < 2)
        checkPlayerFiles({folder / "settings.json", folder / "progress.json"});
    else
        checkServices(folder);
    return 0;
}
