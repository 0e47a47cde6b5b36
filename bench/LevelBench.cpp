// One frame of level one as the game runs it headless, and the same frame drawn to an offscreen
// picture: the figures that new art and motion must not push up.
#include "LevelBench.h"

#include <algorithm>
#include <chrono>
#include <memory>
#include <vector>

#include "frontend/Screenshot.h"
#include "interface/SelectCharacter.h"
#include "session/GameSession.h"

namespace dustup::bench {
namespace {

// The character stands in the first room while its enemies come for it; after this many frames
// the level is loaded again, off the clock, so that every measured frame sees the same kind of
// scene.
constexpr int kFramesPerLevel = 200;
constexpr int kWarmUpFrames = 10;

std::unique_ptr<GameSession> levelOne() {
    std::vector<LevelProblem> problems;
    auto session = GameSession::open(DUSTUP_CONTENT_DIR, problems);  // this checkout's, wherever it runs
    if (!session) return nullptr;
    session->start();
    session->runFrames(1);
    if (SelectCharacter::instance) SelectCharacter::instance->GoodSelected();
    if (!session->startScene(1, problems)) return nullptr;
    session->runFrames(kWarmUpFrames);
    return session;
}

}  // namespace

double levelOneFrameMicros(bool drawn, int levels) {
    std::vector<double> perLevel;
    for (int i = 0; i < levels; ++i) {
        auto session = levelOne();
        if (!session) return 0;
        std::unique_ptr<OffscreenCanvas> canvas;
        if (drawn) {
            canvas = std::make_unique<OffscreenCanvas>(1280, 720, &session->assets());
            session->world().drawHook = [&] { canvas->draw(session->world()); };
        }
        auto start = std::chrono::steady_clock::now();
        session->runFrames(kFramesPerLevel);
        perLevel.push_back(std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count() /
                           kFramesPerLevel);
        session->world().drawHook = nullptr;
    }
    std::sort(perLevel.begin(), perLevel.end());
    return perLevel[perLevel.size() / 2];
}

}  // namespace dustup::bench
