// One frame of the stress scene against one step of the same bodies in a bare Box2D world.
//
//   dustup_bench                             both costs (medians of 5 runs), then their ratio
//   dustup_bench --benchmark_min_time=0.01   a quick run (the test command's smoke run)
#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "StressScene.h"
#include "platform/SpriteRenderer.h"

namespace dustup::bench {
namespace {

constexpr float kStep = 0.02f;
// The crowd piles up on the character within a few seconds; after this many frames the scene
// is built again, off the clock, so that every measured frame sees the same kind of scene.
constexpr int kFramesPerScene = 250;

void StressFrame(benchmark::State& state) {
    StressLayout layout;
    std::unique_ptr<World> world;
    int frame = kFramesPerScene;
    for (auto _ : state) {
        if (frame == kFramesPerScene) {
            state.PauseTiming();
            world.reset();
            world = buildStressWorld(layout);
            world->runFrame(kStep);  // starts and first sight happen once per scene
            frame = 0;
            state.ResumeTiming();
        }
        world->runFrame(kStep);
        ++frame;
    }
    // What the last frame held: every renderer on screen, the shots still flying.
    int seen = 0, renderers = 0;
    for (SpriteRenderer* r : world->spriteRenderers()) {
        ++renderers;
        seen += r->isVisible() ? 1 : 0;
    }
    state.counters["bodies"] = static_cast<double>(layout.enemies + layout.shots + 1);
    state.counters["renderers"] = renderers;
    state.counters["unseen"] = renderers - seen;
}
BENCHMARK(StressFrame)->Unit(benchmark::kMicrosecond);

void BareStep(benchmark::State& state) {
    StressLayout layout;
    std::unique_ptr<BareWorld> world;
    int frame = kFramesPerScene;
    for (auto _ : state) {
        if (frame == kFramesPerScene) {
            state.PauseTiming();
            world.reset();
            world = std::make_unique<BareWorld>(layout);
            world->step(kStep);
            frame = 0;
            state.ResumeTiming();
        }
        world->step(kStep);
        ++frame;
    }
    state.counters["bodies"] = static_cast<double>(layout.enemies + layout.shots + 1);
}
BENCHMARK(BareStep)->Unit(benchmark::kMicrosecond);

// Prints the usual table, then the frame's cost over the bare step's.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        // The median of the repetitions when there are any, else the one run.
        for (const Run& run : runs) {
            const std::string& name = run.run_name.function_name;
            if (run.run_type == Run::RT_Aggregate && run.aggregate_name == "median") {
                perFrame_[name] = run.GetAdjustedRealTime() * 1e-6;  // reported in microseconds
                fromMedian_[name] = true;
            } else if (run.run_type == Run::RT_Iteration && run.iterations > 0 && !fromMedian_[name]) {
                perFrame_[name] = run.real_accumulated_time / static_cast<double>(run.iterations);
            }
        }
    }
    void Finalize() override {
        ConsoleReporter::Finalize();
        auto frame = perFrame_.find("StressFrame"), bare = perFrame_.find("BareStep");
        if (frame == perFrame_.end() || bare == perFrame_.end()) return;
        std::printf("frame %.1f us, bare Box2D step %.1f us, ratio %.2f (target at most 1.50)\n",
                    frame->second * 1e6, bare->second * 1e6, frame->second / bare->second);
    }

private:
    std::map<std::string, double> perFrame_;  // seconds
    std::map<std::string, bool> fromMedian_;
};

}  // namespace
}  // namespace dustup::bench

int main(int argc, char** argv) {
    // Five repetitions by default: the machine may be busy, and the median shrugs that off.
    // Flags given on the command line come later and win.
    std::vector<char*> args{argv[0], const_cast<char*>("--benchmark_repetitions=5")};
    args.insert(args.end(), argv + 1, argv + argc);
    argc = static_cast<int>(args.size());
    argv = args.data();
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    dustup::bench::RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
