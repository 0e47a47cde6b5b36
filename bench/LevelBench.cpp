// One frame of level one as the game runs it headless, and the same frame drawn to an offscreen
// picture: the figures that new art and motion must not push up.
//
//   dustup_bench --benchmark_filter=LevelOne
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "frontend/Screenshot.h"
#include "game/SelectCharacter.h"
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
    auto session = GameSession::open(GameSession::defaultContentRoot(), problems);
    if (!session) return nullptr;
    session->start();
    session->runFrames(1);
    if (SelectCharacter::instance) SelectCharacter::instance->GoodSelected();
    if (!session->startScene(1, problems)) return nullptr;
    session->runFrames(kWarmUpFrames);
    return session;
}

void runLevelOne(benchmark::State& state, bool drawn) {
    std::unique_ptr<GameSession> session;
    std::unique_ptr<OffscreenCanvas> canvas;
    int frame = kFramesPerLevel;
    for (auto _ : state) {
        if (frame == kFramesPerLevel) {
            state.PauseTiming();
            canvas.reset();
            session.reset();
            session = levelOne();
            if (!session) {
                state.SkipWithError("level one does not load");
                return;
            }
            if (drawn) {
                canvas = std::make_unique<OffscreenCanvas>(1280, 720, &session->assets());
                session->world().drawHook = [&] { canvas->draw(session->world()); };
            }
            frame = 0;
            state.ResumeTiming();
        }
        session->runFrames(1);
        ++frame;
    }
    if (session) session->world().drawHook = nullptr;
}

void LevelOneFrame(benchmark::State& state) { runLevelOne(state, false); }
void LevelOneDrawnFrame(benchmark::State& state) { runLevelOne(state, true); }
BENCHMARK(LevelOneFrame)->Unit(benchmark::kMicrosecond);
BENCHMARK(LevelOneDrawnFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace dustup::bench
