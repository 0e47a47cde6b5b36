// One frame of the stress scene against one step of the same bodies in a bare Box2D world.
// The two run in turns inside one benchmark, so that a busy machine weighs on both alike.
//
//   dustup_bench                             both costs (medians of 5 runs), then their ratio
//   dustup_bench --benchmark_min_time=0.01   a quick run (the test command's smoke run)
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <vector>

#include "StressScene.h"
#include "platform/media/SpriteRenderer.h"

namespace dustup::bench {
namespace {

constexpr float kStep = 0.02f;
// The crowd piles up on the character within a few seconds; after this many frames both
// scenes are built again, off the clock, so that every measured frame sees the same kind of
// scene.
constexpr int kFramesPerScene = 250;
constexpr int kWarmUpFrames = 5;

using Clock = std::chrono::steady_clock;

double secondsOf(void (*run)(void*), void* what) {
    auto start = Clock::now();
    run(what);
    return std::chrono::duration<double>(Clock::now() - start).count();
}

// The timed time is the frame's; the bare step is timed beside it and kept in counters.
void StressFrame(benchmark::State& state) {
    StressLayout layout;
    std::unique_ptr<World> world;
    std::unique_ptr<BareWorld> bare;
    int frame = kFramesPerScene;
    double frameSeconds = 0, bareSeconds = 0;
    for (auto _ : state) {
        if (frame == kFramesPerScene) {
            world.reset();
            bare.reset();
            world = buildStressWorld(layout);
            bare = std::make_unique<BareWorld>(layout);
            // Starts, first sight, first decisions and the bodies' first moves happen once per
            // scene, not once per frame.
            for (int i = 0; i < kWarmUpFrames; ++i) {
                world->runFrame(kStep);
                bare->step(kStep);
            }
            frame = 0;
        }
        double f = secondsOf([](void* w) { static_cast<World*>(w)->runFrame(kStep); }, world.get());
        double b = secondsOf([](void* w) { static_cast<BareWorld*>(w)->step(kStep); }, bare.get());
        state.SetIterationTime(f);
        frameSeconds += f;
        bareSeconds += b;
        ++frame;
    }
    // What the last frame held: every renderer on screen, the shots still flying.
    int seen = 0, renderers = 0;
    for (SpriteRenderer* r : world->spriteRenderers()) {
        ++renderers;
        seen += r->isVisible() ? 1 : 0;
    }
    const double n = static_cast<double>(state.iterations());
    state.counters["frame_us"] = frameSeconds / n * 1e6;
    state.counters["bare_us"] = bareSeconds / n * 1e6;
    state.counters["ratio"] = frameSeconds / bareSeconds;
    state.counters["bodies"] = static_cast<double>(layout.enemies + layout.shots + 1);
    state.counters["unseen"] = renderers - seen;
}
BENCHMARK(StressFrame)->UseManualTime()->Unit(benchmark::kMicrosecond);

// Prints the usual table, then a summary line: the medians of the repetitions when there are
// any, else the one run.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs) {
            const bool median = run.run_type == Run::RT_Aggregate && run.aggregate_name == "median";
            if (!run.counters.count("ratio")) continue;  // another benchmark's run
            if (!median && (run.run_type != Run::RT_Iteration || haveMedian_)) continue;
            haveMedian_ = haveMedian_ || median;
            frame_ = run.counters.at("frame_us");
            bare_ = run.counters.at("bare_us");
            ratio_ = run.counters.at("ratio");
        }
    }
    void Finalize() override {
        ConsoleReporter::Finalize();
        if (ratio_ > 0)
            std::printf("frame %.1f us, bare Box2D step %.1f us, ratio %.2f (target at most 1.50)\n", frame_, bare_,
                        ratio_);
    }

private:
    bool haveMedian_ = false;
    double frame_ = 0, bare_ = 0, ratio_ = 0;
};

}  // namespace
}  // namespace dustup::bench

int main(int argc, char** argv) {
    // Five repetitions by default: the machine may be busy, and the median shrugs that off.
    // Flags given on the command line come later and win.
    std::vector<char*> args{argv[0], const_cast<char*>("--benchmark_repetitions=5")};
    args.insert(args.end(), argv + 1, argv + argc);
    argc = static_cast<int>(args.size());
    benchmark::Initialize(&argc, args.data());
    if (benchmark::ReportUnrecognizedArguments(argc, args.data())) return 1;
    dustup::bench::RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
