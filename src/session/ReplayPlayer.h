#pragma once
// Plays a replay into a game session, frame by frame, the same way for a headless run and for
// the window: each frame's events go to the world as the front end handed them over, then the
// frame runs at its recorded time, and the state hash is compared where the replay holds one.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "session/ReplayFile.h"

namespace dustup {

class GameSession;
struct LevelProblem;

class ReplayPlayer {
public:
    // The first second at which the state hash differs from the recorded one.
    struct Parting {
        int second = 0;
        std::size_t frame = 0;  // 1-based, as counted in the run
        std::uint64_t recorded = 0, replayed = 0;
    };

    // A session over `content` with the replay's seed, step length and screen, and the
    // player's files it carries (kept in memory: a replay writes none of them).
    static std::unique_ptr<GameSession> openSession(const std::filesystem::path& content, const Replay& replay,
                                                    std::vector<LevelProblem>& problems, std::string& error);

    ReplayPlayer(const Replay& replay, GameSession& session) : replay_(replay), session_(session) {}

    // Enters the first scene as the recorded run did; false with the problems when it does not load.
    bool start(std::vector<LevelProblem>& problems);
    bool done() const { return next_ >= replay_.frames.size(); }
    // Frames played so far.
    std::size_t played() const { return next_; }
    std::size_t frameCount() const { return replay_.frames.size(); }
    // The next frame's recorded time.
    float nextFrameTime() const { return replay_.frames[next_].time; }
    // Plays the next frame.
    void playFrame();

    const std::optional<Parting>& parting() const { return parting_; }
    int hashesCompared() const { return compared_; }

private:
    void apply(const ReplayEvent& e);

    const Replay& replay_;
    GameSession& session_;
    std::size_t next_ = 0;
    std::size_t nextHash_ = 0;
    int compared_ = 0;
    std::optional<Parting> parting_;
    ReplayEvent event_;  // decoded into, its text's buffer reused
};

}  // namespace dustup
