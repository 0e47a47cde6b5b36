#pragma once
// A replay shown in the window: its frames at real speed, with pause (P), a step of one frame
// while paused ('.') and four times the speed (F, again for real speed).
#include "frontend/Window.h"

namespace dustup {

class ReplayPlayer;

class ReplayDriver : public WindowDriver {
public:
    explicit ReplayDriver(ReplayPlayer& player) : player_(player) {}

    void handle(const SDL_Event& event) override;
    int playFrames(double realSeconds) override;

    bool paused() const { return paused_; }
    int speed() const { return speed_; }

    // Frames played in one window frame at most: a slow window catches up a little at a time.
    static constexpr int kMostFramesAtOnce = 32;

private:
    ReplayPlayer& player_;
    bool paused_ = false;
    int steps_ = 0;
    int speed_ = 1;
    double owed_ = 0;  // real seconds not yet played
};

}  // namespace dustup
