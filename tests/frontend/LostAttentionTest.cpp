// The player's attention leaving the game (the window's focus, the page hidden): a running
// level of the real content pauses and the replay is told; over a panel that ends the level,
// a services page, a pause or the menu nothing happens.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>

#include "frontend/LostAttention.h"
#include "frontend/ServiceScreens.h"
#include "interface/UIManager.h"
#include "session/GameSession.h"
#include "session/ReplayRecorder.h"

using namespace dustup;
namespace fs = std::filesystem;

namespace {

// The flag is the expected answer for the call itself, for the mark in the replay and for the
// stopped clock.
struct Case {
    const char* name;
    int scene;
    std::function<void(GameSession&)> before;  // puts the game in the state
    bool pauses;
};

// Panels are matched by name among those that end the level. The UIManager must already exist, so
// this is called only after the level is entered.
void showPanel(const char* name) {
    for (const Ref<Object>& panel : UIManager::instance->levelEndPanels)
        if (panel->name == name) panel->setActive(true);
}

}  // namespace

TEST(LostAttention, PausesARunningLevelOnly) {
    const Case cases[] = {
        {"a running level", 1, [](GameSession&) {}, true},
        {"the game-over panel", 1, [](GameSession&) { showPanel("GameOverPanel"); }, false},
        {"the level-cleared panel", 1, [](GameSession&) { showPanel("ExitPanel"); }, false},
        {"paused already", 1, [](GameSession&) { UIManager::instance->PauseGame(); }, false},
        {"the leaderboards page", 1,
         [](GameSession& s) {
             // The sign-in comes first, with an empty callback. Whether the page really came up is
             // asserted later through the service screens.
             s.gameServices().authenticate({});
             s.gameServices().showLeaderboardUI();
         },
         false},
        {"the menu", 0, [](GameSession&) {}, false},
    };
    const fs::path dir = fs::path(::testing::TempDir()) / "dustup-lost-attention";
    fs::create_directories(dir);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<LevelProblem> problems;
        // Each row opens its own session, so a panel or a pause left by one row does not carry
        // into the next.
        auto session = GameSession::open(DUSTUP_CONTENT_DIR, problems);
        ASSERT_TRUE(session);
        session->keepScoresIn(dir);
        ReplayRecorder recorder({dir / "run.replay"});
        ASSERT_TRUE(recorder.begin(*session, c.scene));
        ASSERT_TRUE(session->enterThroughMenu(c.scene, 1, problems));
        session->runFrames(2);
        c.before(*session);
        // A frame runs after the row's setup so that the state has settled before the time scale
        // is read.
        session->runFrames(1);
        World& world = session->world();
        const float scaleBefore = world.time().timeScale();
        ServiceScreens screens(&session->adsService(), &session->gameServices());
        // The name is wrapped in a string to compare its letters, not pointers. Renaming the
        // leaderboards row means changing it here too.
        ASSERT_EQ(screens.showing(), std::string(c.name) == "the leaderboards page");
        // The recorder's calls go around the frame in order: starting, the pause, the frame's
        // time, the world's frame, done. The pause thus falls inside a frame being recorded.
        recorder.frameStarting(world);

        EXPECT_EQ(pauseForLostAttention(world, &screens, &recorder), c.pauses);
        recorder.frameTime(1.0f / 60);
        world.runFrame(1.0f / 60);
        recorder.frameDone(world);
        std::string outcome;
        const std::string replay = recorder.closedCopy(world, outcome);
        // Looks for a line holding nothing but z, so a z within a longer line does not count.
        const bool told = replay.find("\nz\n") != std::string::npos;
        EXPECT_EQ(told, c.pauses) << "the replay is told of a pause it made, and only then";
        if (c.pauses) {
            EXPECT_EQ(world.time().timeScale(), 0.0f);
            EXPECT_TRUE(UIManager::instance->pausePanel->activeSelf());
        } else {
            // Compared with the scale read before the call, not with 1, because a row such as the
            // one paused already may have changed it beforehand.
            EXPECT_EQ(world.time().timeScale(), scaleBefore);
        }
    }
}
