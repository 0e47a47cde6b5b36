/*
 * Turns the window's real time into replay frames. Key presses only change the pause, step and
 * speed state; playFrames acts on it at its next call.
 */
#include "tools/ReplayDriver.h"

#include <SDL.h>

#include <algorithm>

#include "session/ReplayPlayer.h"

namespace dustup {

namespace {
// Real time owed is capped, so that a window held still (dragged, stopped) does not rush after.
constexpr double kMostOwed = 0.5;
}  // namespace

void ReplayDriver::handle(const SDL_Event& e) {
    if (e.type != SDL_KEYDOWN || e.key.repeat) return;
    switch (e.key.keysym.sym) {
        case SDLK_p:
            paused_ = !paused_;
            owed_ = 0;
            steps_ = 0;
            break;
        case SDLK_PERIOD:
            if (paused_) ++steps_;
            break;
        case SDLK_f:
            speed_ = speed_ == 1 ? 4 : 1;
            break;
        default:
            break;
    }
}

// Returns the number of frames played, or -1 once the replay is done. Time too short for a frame
// stays owed: at speed 1 with frames of 0.02 s, a call with 0.05 s plays two and carries about
// 0.01 s over.
int ReplayDriver::playFrames(double realSeconds) {
    if (player_.done()) return -1;
    int played = 0;
    if (paused_) {
        for (; steps_ > 0 && !player_.done(); --steps_, ++played) player_.playFrame();
        return played;
    }
    owed_ = std::min(owed_ + realSeconds * speed_, kMostOwed);
    while (!player_.done() && owed_ >= player_.nextFrameTime() && played < kMostFramesAtOnce) {
        owed_ -= player_.nextFrameTime();
        player_.playFrame();
        ++played;
    }
    return played;
}

}  // namespace dustup
