#pragma once
#include <cstdint>

namespace dustup {

// The clocks of one world. Game time stands still while the time scale is 0.
class Time {
public:
    static constexpr float kMaxFrameTime = 1.0f / 3.0f;
    // Waits and delayed destructions are due this much early: a clock summed from float
    // frame times would otherwise end a 0.1 s wait over 0.02 s frames one frame late.
    static constexpr double kDueSlack = 1e-5;

    // Frame time: the step length during steps and contact reports, otherwise the frame's real
    // time (capped at 1/3 s) times the time scale.
    float deltaTime() const { return inStep_ ? stepLength_ : frameTime_; }
    float stepLength() const { return stepLength_; }
    // Seconds of game time since the world started.
    float clock() const { return static_cast<float>(clock_); }
    double preciseClock() const { return clock_; }
    float timeScale() const { return timeScale_; }
    void setTimeScale(float s) { timeScale_ = s < 0 ? 0 : s; }
    float unscaledDeltaTime() const { return unscaledFrameTime_; }
    std::uint64_t frameCount() const { return frame_; }
    bool inStep() const { return inStep_; }

    void setStepLength(float s) { stepLength_ = s; }

private:
    float stepLength_ = 0.02f;
    float frameTime_ = 0;
    float unscaledFrameTime_ = 0;
    float timeScale_ = 1;
    double clock_ = 0;
    double accumulator_ = 0;
    std::uint64_t frame_ = 0;
    bool inStep_ = false;

    friend class World;
};

}  // namespace dustup
