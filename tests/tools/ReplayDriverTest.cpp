// The window's replay controls: real speed, pause, a step of one frame while paused, 4x.
#include <SDL.h>
#include <gtest/gtest.h>

#include "session/GameSession.h"
#include "session/ReplayPlayer.h"
#include "tools/ReplayDriver.h"

using namespace dustup;

namespace {

SDL_Event key(SDL_Keycode sym) {
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.keysym.sym = sym;
    return e;
}

TEST(ReplayDriver, PlaysAtRealSpeedPausesStepsAndRunsFourTimesAsFast) {
    Replay replay;
    replay.header.version = DUSTUP_VERSION;
    // A hundred frames of 0.02 s make two seconds of replay.
    replay.frames.assign(100, ReplayFrame{0.02f, {}});
    std::vector<LevelProblem> problems;
    std::string error;
    auto session = ReplayPlayer::openSession(DUSTUP_CONTENT_DIR, replay, problems, error);
    ASSERT_TRUE(session) << error;
    ReplayPlayer player(replay, *session);
    ASSERT_TRUE(player.start(problems));
    ReplayDriver driver(player);

    EXPECT_EQ(driver.playFrames(0.1), 5) << "0.1 s of real time holds five frames of 0.02 s";
    EXPECT_EQ(driver.playFrames(0.01), 0);
    // The 0.01 s left over from the call before and this 0.01 s add up to one frame.
    EXPECT_EQ(driver.playFrames(0.01), 1) << "the half frame owed is kept";

    driver.handle(key(SDLK_p));
    EXPECT_TRUE(driver.paused());
    // Time that passes during a pause is not saved up, or the later calls would return more frames
    // than they do.
    EXPECT_EQ(driver.playFrames(1.0), 0);
    driver.handle(key(SDLK_PERIOD));
    // Steps queue up: two presses before the next call give two frames, whatever time that call is
    // passed.
    driver.handle(key(SDLK_PERIOD));
    EXPECT_EQ(driver.playFrames(1.0), 2) << "one frame per step";
    EXPECT_EQ(driver.playFrames(1.0), 0);
    driver.handle(key(SDLK_p));
    driver.handle(key(SDLK_PERIOD));
    EXPECT_EQ(driver.playFrames(0.02), 1) << "a step is only taken while paused";

    driver.handle(key(SDLK_f));
    EXPECT_EQ(driver.speed(), 4);
    // 0.1 s at four times the speed is 0.4 s of replay, or 20 frames.
    EXPECT_EQ(driver.playFrames(0.1), 20);
    // The limit applies to replay time, after the speed is multiplied in: 0.5 s is 25 frames even
    // at 4x.
    EXPECT_EQ(driver.playFrames(10.0), 25) << "a stalled window catches up half a second at most";
    // 5 + 1 + 2 + 1 + 20 + 25 frames so far.
    EXPECT_EQ(player.played(), 54u);
    // The 46 frames left need more than one call, as each is held to 25.
    while (driver.playFrames(0.5) > 0) {
    }
    EXPECT_TRUE(player.done());
    EXPECT_EQ(driver.playFrames(0.1), -1) << "the replay is over";
}

}  // namespace
