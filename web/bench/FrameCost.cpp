// The cost of a headless frame of one scene, built both natively and as WebAssembly run by
// node, so that the two can be set side by side (web/bench/frame-cost.sh does both).
//
//   frame_cost CONTENT_DIR [SCENE] [FRAMES]   prints {"scene", "frames", "us_per_frame"}
//
// The scene is entered through the menu with a fixed seed, a few frames run off the clock,
// then FRAMES frames at the settings' headless frame time; the median of five such runs is
// printed. No window and no drawing: the game's own work, physics included.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "interface/SelectCharacter.h"
#include "session/GameSession.h"

int main(int argc, char** argv) {
    using namespace dustup;
    if (argc < 2) {
        std::fprintf(stderr, "usage: frame_cost CONTENT_DIR [SCENE] [FRAMES]\n");
        return 2;
    }
    int scene = argc > 2 ? std::atoi(argv[2]) : 1;
    int frames = argc > 3 ? std::atoi(argv[3]) : 500;
    std::vector<double> runs;
    for (int run = 0; run < 5; ++run) {
        std::vector<LevelProblem> problems;
        auto session = GameSession::open(argv[1], problems, [](Settings& s) { s.world.seed = 1; });
        if (!session) return 1;
        // Entered as a player would: the menu first (its services come along), a character.
        session->start();
        session->runFrames(1);
        if (scene > 0 && SelectCharacter::instance) SelectCharacter::instance->GoodSelected();
        if (scene > 0 && !session->startScene(scene, problems)) {
            for (const LevelProblem& p : problems) std::fprintf(stderr, "%s\n", p.text().c_str());
            return 1;
        }
        session->runFrames(10);
        auto start = std::chrono::steady_clock::now();
        session->runFrames(frames);
        double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        runs.push_back(seconds / frames * 1e6);
    }
    std::sort(runs.begin(), runs.end());
    std::printf("{\"scene\": %d, \"frames\": %d, \"us_per_frame\": %.1f}\n", scene, frames, runs[runs.size() / 2]);
    return 0;
}
