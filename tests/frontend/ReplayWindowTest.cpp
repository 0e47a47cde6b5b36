// A run played in the real window under a virtual display, driven with key presses and clicks
// as a player would, recorded; played again headless and in a window, every second's state hash
// matches and the outcome is the one the window run printed at its end.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "support/Shell.h"

namespace {

using dustup::test::Finished;
using dustup::test::runShell;

namespace fs = std::filesystem;

bool have(const char* program) { return std::system((std::string("command -v ") + program + " >/dev/null 2>&1").c_str()) == 0; }

std::string readAll(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

TEST(ReplayWindow, AWindowRunDrivenByKeysAndClicksReplaysExactly) {
    if (!have("xvfb-run")) GTEST_SKIP() << "xvfb-run is not installed (Debian package xvfb); this test needs it";
    if (!have("xdotool")) GTEST_SKIP() << "xdotool is not installed (Debian package xdotool); this test needs it";
    fs::path dir = fs::path(::testing::TempDir()) / "dustup-replay-window";
    fs::remove_all(dir);
    fs::create_directories(dir);
    const fs::path replay = dir / "run.replay", outcome = dir / "outcome.txt";
    // The display stack keeps allocations until the process ends; in a sanitizer build they are
    // not the game's leaks.
    const std::string env = "ASAN_OPTIONS=detect_leaks=0 XDG_DATA_HOME=" + (dir / "data").string() +
                            " XDG_CONFIG_HOME=" + (dir / "config").string() + " ";
    const std::string xvfb = "timeout 120 xvfb-run -a -s '-screen 0 1280x720x24' ";
    Finished played = runShell(env + xvfb + "sh " DUSTUP_TESTS_DIR "/frontend/replay_window_run.sh " DUSTUP_BINARY " " +
                          replay.string() + " " + outcome.string() + " 2>&1");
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
    std::vector<fs::path> kept;
    for (const auto& e : fs::directory_iterator(dir / "data/dustup/replays")) kept.push_back(e.path());
    ASSERT_EQ(kept.size(), 1u);
    EXPECT_EQ(readAll(kept[0]), text);

    const std::string expected = printed + "check: " + std::to_string(seconds) + " of " + std::to_string(seconds) +
                                 " seconds match\n";
    Finished headless = runShell(env + DUSTUP_BINARY " replay " + replay.string() + " --check");
    EXPECT_EQ(headless.code, 0);
    EXPECT_EQ(headless.out, expected);
    Finished window = runShell(env + xvfb + DUSTUP_BINARY " replay " + replay.string() + " --window --check 2>/dev/null");
    EXPECT_EQ(window.code, 0);
    EXPECT_EQ(window.out, expected);
}

}  // namespace
