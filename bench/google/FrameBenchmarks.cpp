// The busy frame and the same game on a bare Box2D world as Google Benchmark cases, for the
// library's statistics (repetitions, aggregates, JSON output) beside dustup_bench's table:
//   build/dustup_gbench --benchmark_repetitions=5 --benchmark_report_aggregates_only=true
#include <benchmark/benchmark.h>

#include "../StressScene.h"

namespace dustup::bench {
namespace {

StressLayout layoutFor(const benchmark::State& state) {
    StressLayout layout;
    layout.enemies = static_cast<int>(state.range(0));
    layout.shots = 2 * layout.enemies;
    return layout;
}

// One frame of the scene per iteration: enemies chasing and wandering, shots hitting them,
// effects, cues, deaths and a sweeping view, as the scene runs on (the scene is built off the clock).
void BusyFrame(benchmark::State& state) {
    const StressLayout layout = layoutFor(state);  // the scene's parts keep referring to it
    auto world = buildStressWorld(layout);
    for (auto _ : state) world->runFrame(kStep);
    state.counters["hits"] = static_cast<double>(stressCounts(*world).hits);
}

void BareBox2DFrame(benchmark::State& state) {
    const StressLayout layout = layoutFor(state);
    BareWorld bare(layout);
    for (auto _ : state) bare.frame();
    state.counters["hits"] = static_cast<double>(bare.counts().hits);
}

BENCHMARK(BusyFrame)->Arg(250)->Arg(1000)->Arg(4000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BareBox2DFrame)->Arg(250)->Arg(1000)->Arg(4000)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace dustup::bench

BENCHMARK_MAIN();
