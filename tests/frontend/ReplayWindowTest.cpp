// A run played in the real window under a virtual display, driven with key presses and clicks
// as a player would, recorded; played again headless and in a window, every second's state hash
// matches and the outcome is the one the window run printed at its end. A run stopped by a
// fatal error names its replay, and the replay stops the same way.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "support/Shell.h"

namespace {

using dustup::test::Finished;
using dustup::test::runShell;

namespace fs = std::filesystem;

bool have(const char* program) {
    return std::system((std::string("command -v ") + program + " >/dev/null 2>&1").c_str()) == 0;
}

std::string readAll(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

const char* const kXvfb = "timeout 120 xvfb-run -a -s '-screen 0 1280x720x24' ";

class ReplayWindow : public ::testing::Test {
protected:
    void SetUp() override {
        if (!have("xvfb-run")) GTEST_SKIP() << "xvfb-run is not installed (Debian package xvfb); this test needs it";
        if (!have("xdotool")) GTEST_SKIP() << "xdotool is not installed (Debian package xdotool); this test needs it";
        dir = fs::path(::testing::TempDir()) /
              ("dustup-replay-window-" + std::to_string(::getpid()) + "-" +
               std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        fs::remove_all(dir);
        fs::create_directories(dir);
        // The display stack keeps allocations until the process ends; in a sanitizer build they
        // are not the game's leaks.
        env = "ASAN_OPTIONS=detect_leaks=0 XDG_DATA_HOME=" + (dir / "data").string() +
              " XDG_CONFIG_HOME=" + (dir / "config").string() + " ";
    }

    // The driven run of replay_window_run.sh; its standard error and the script's together.
    Finished playDriven(const std::string& content = {}) {
        return runShell(env + kXvfb + "sh " DUSTUP_TESTS_DIR "/frontend/replay_window_run.sh " DUSTUP_BINARY " " +
                        replay.string() + " " + outcome.string() + " " + content + " 2>&1");
    }

    std::vector<fs::path> kept() const {
        std::vector<fs::path> files;
        for (const auto& e : fs::directory_iterator(dir / "data/dustup/replays")) files.push_back(e.path());
        return files;
    }

    fs::path dir;
    fs::path replay, outcome;
    std::string env;
};

TEST_F(ReplayWindow, AWindowRunDrivenByKeysAndClicksReplaysExactly) {
    replay = dir / "run.replay", outcome = dir / "outcome.txt";
    Finished played = playDriven();
    ASSERT_EQ(played.code, 0) << played.out;
    const std::string printed = readAll(outcome);
    ASSERT_EQ(printed.rfind("outcome: scene 1, kills ", 0), 0u) << "the clicks reached level one: " << printed;

    // The player's own input is in the replay: mouse taps, the keys' joystick finger and dash,
    // the skipped advertisement, the gun key, the back key and the window's focus pause.
    const std::string text = readAll(replay);
    for (const char* held : {"\nd 1000 ", "\nd 1001 ", "\nd 1002 ", "\nk\n", "\np Canvas/", "\nb\n", "\nz\n"})
        EXPECT_NE(text.find(held), std::string::npos) << "no '" << held + 1 << "' in the replay";
    int seconds = 0;
    for (std::size_t at = text.find("\nh "); at != std::string::npos; at = text.find("\nh ", at + 1)) ++seconds;
    EXPECT_GE(seconds, 8);

    // The run keeps its own copy among the user's replays.
    ASSERT_EQ(kept().size(), 1u);
    EXPECT_EQ(readAll(kept()[0]), text);

    const std::string expected =
        printed + "check: " + std::to_string(seconds) + " of " + std::to_string(seconds) + " seconds match\n";
    Finished headless = runShell(env + DUSTUP_BINARY " replay " + replay.string() + " --check");
    EXPECT_EQ(headless.code, 0);
    EXPECT_EQ(headless.out, expected);
    Finished window =
        runShell(env + kXvfb + DUSTUP_BINARY " replay " + replay.string() + " --window --check 2>/dev/null");
    EXPECT_EQ(window.code, 0);
    EXPECT_EQ(window.out, expected);
}

TEST_F(ReplayWindow, AFatalStopNamesTheRunsReplayAndTheReplayStopsTheSameWay) {
    // Content whose level one does not load: the run stops as the menu loads it.
    const fs::path content = dir / "content";
    fs::copy(DUSTUP_CONTENT_DIR, content, fs::copy_options::recursive);
    std::ofstream(content / "scenes/level1.json") << "{ broken";
    replay = dir / "run.replay", outcome = dir / "outcome.txt";
    Finished played = playDriven(content.string());
    EXPECT_EQ(played.code, 70) << played.out;
    const std::string named = "dustup: the replay of this run: " + replay.string() + "\n";
    EXPECT_NE(played.out.find("dustup: fatal: scene 1 does not load:"), std::string::npos) << played.out;
    EXPECT_NE(played.out.find(named), std::string::npos) << played.out;
    EXPECT_EQ(readAll(kept()[0]), readAll(replay)) << "both hold the run up to the frame it stopped in";

    Finished again =
        runShell(env + DUSTUP_BINARY " --content " + content.string() + " replay " + replay.string() + " 2>&1");
    EXPECT_EQ(again.code, 70) << again.out;
    EXPECT_NE(again.out.find("without its closing line"), std::string::npos) << again.out;
    EXPECT_NE(again.out.find("dustup: fatal: scene 1 does not load:"), std::string::npos) << again.out;
    EXPECT_NE(again.out.find("dustup: while replaying " + replay.string() + "\n"), std::string::npos) << again.out;
}

}  // namespace
