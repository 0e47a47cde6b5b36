// The game's speed, row by row against its goals:
//
//   dustup_bench           every row (the window rows need a display; ./run bench brings one)
//   dustup_bench --busy    the busy-frame rows and the scaling line only
//   dustup_bench --quick   a short run of the in-process rows (the tests' smoke run)
//   dustup_bench --scene ENEMIES [--bare]   one world of the busy scene alone, for a profiler
//
// The busy frame runs the scene and its bare Box2D twin frame by frame in turns, so that a
// busy machine weighs on both alike; each figure is the best and the median of several runs.
#include <malloc.h>
#include <stdlib.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "LevelBench.h"
#include "LevelRuns.h"
#include "StressScene.h"
#include "platform/base/BlockPool.h"

namespace dustup::bench {
namespace {

using Clock = std::chrono::steady_clock;

constexpr int kFramesPerScene = 250;

struct BusyRun {
    double frameSeconds = 0, bareSeconds = 0;
    int frames = 0;
    StressCounts scene, bare;
    double ratio() const { return frameSeconds / bareSeconds; }
};

// One whole scene, every frame timed, built off the clock.
BusyRun runBusyScene(const StressLayout& layout, int frames) {
    BusyRun run;
    auto world = buildStressWorld(layout);
    BareWorld bare(layout);
    for (int i = 0; i < frames; ++i) {
        auto t0 = Clock::now();
        world->runFrame(kStep);
        auto t1 = Clock::now();
        bare.frame();
        auto t2 = Clock::now();
        run.frameSeconds += std::chrono::duration<double>(t1 - t0).count();
        run.bareSeconds += std::chrono::duration<double>(t2 - t1).count();
    }
    run.frames = frames;
    run.scene = stressCounts(*world);
    run.bare = bare.counts();
    return run;
}

// The heap in use in bytes, counting the pool's blocks that are handed out and not its free ones.
double heapInUse() {
    const blockpool::Figures pool = blockpool::figures();
    return static_cast<double>(mallinfo2().uordblks) - static_cast<double>(pool.held) + static_cast<double>(pool.inUse);
}

// One world of the scene alone, run its whole length: for a profiler (--scene), and for the heap
// it holds at the end, in MB.
double runOneWorld(const StressLayout& layout, bool bare, int frames) {
    const double before = heapInUse();
    double heap = 0;
    if (bare) {
        BareWorld b(layout);
        for (int i = 0; i < frames; ++i) b.frame();
        heap = (heapInUse() - before) / 1e6;
    } else {
        auto world = buildStressWorld(layout);
        for (int i = 0; i < frames; ++i) world->runFrame(kStep);
        heap = (heapInUse() - before) / 1e6;
    }
    return heap;
}

template <class T, class F>
std::pair<double, double> bestAndMedian(std::vector<T> runs, F value, bool lowIsBest) {
    std::vector<double> v;
    for (const T& r : runs) v.push_back(value(r));
    std::sort(v.begin(), v.end());
    return {lowIsBest ? v.front() : v.back(), v[v.size() / 2]};
}

struct Busy {
    StressLayout layout;
    std::vector<BusyRun> runs;
    double ratioBest = 0, ratioMedian = 0, frameUs = 0, bareUs = 0;
    double bodies() const { return layout.enemies + layout.shots + 1; }
    // The runtime's own share of the frame, per body: Box2D's own cost per body grows with the
    // size of the world, the runtime's must not.
    double overheadPerBodyUs() const { return (frameUs - bareUs) / bodies(); }
};

Busy measureBusy(int enemies, int scenes, int frames) {
    Busy b;
    b.layout.enemies = enemies;
    b.layout.shots = 2 * enemies;
    for (int i = 0; i < scenes; ++i) b.runs.push_back(runBusyScene(b.layout, frames));
    std::tie(b.ratioBest, b.ratioMedian) = bestAndMedian(
        b.runs, [](const BusyRun& r) { return r.ratio(); }, true);
    b.frameUs = bestAndMedian(
                    b.runs, [](const BusyRun& r) { return r.frameSeconds / r.frames * 1e6; }, true)
                    .second;
    b.bareUs = bestAndMedian(
                   b.runs, [](const BusyRun& r) { return r.bareSeconds / r.frames * 1e6; }, true)
                   .second;
    return b;
}

void printRow(const char* what, const std::string& figure, const char* goal, const std::string& detail = "") {
    std::printf("%-62s %-22s %-18s %s\n", what, figure.c_str(), goal, detail.c_str());
    std::fflush(stdout);
}

std::string format(const char* f, double a, double b = 0, double c = 0, double d = 0) {
    char text[160];
    std::snprintf(text, sizeof text, f, a, b, c, d);
    return text;
}

void busyRow(const char* what, const Busy& b, const char* goal) {
    const BusyRun& last = b.runs.back();
    printRow(what, format("%.2f / %.2f", b.ratioBest, b.ratioMedian), goal,
             format("frame %.0f us, bare %.0f us; ", b.frameUs, b.bareUs) +
                 format("per scene: hits %.0f (bare %.0f), shots fired %.0f (bare %.0f)", last.scene.hits,
                        last.bare.hits, last.scene.shotsFired, last.bare.shotsFired) +
                 format(", particles at the end %.0f (bare %.0f)", last.scene.particles, last.bare.particles));
}

}  // namespace
}  // namespace dustup::bench

int main(int argc, char** argv) {
    using namespace dustup::bench;
    const bool quick = argc > 1 && !std::strcmp(argv[1], "--quick");
    const bool busyOnly = argc > 1 && !std::strcmp(argv[1], "--busy");
    const bool scene = argc > 2 && !std::strcmp(argv[1], "--scene");
    const int sceneEnemies = scene ? std::atoi(argv[2]) : 0;
    const bool sceneBare = scene && argc == 4 && !std::strcmp(argv[3], "--bare");
    if ((scene && (sceneEnemies < 1 || sceneEnemies > 100000 || (argc == 4 && !sceneBare) || argc > 4)) ||
        (!scene && (argc > 2 || (argc == 2 && !quick && !busyOnly)))) {
        std::fprintf(stderr, "usage: dustup_bench [--quick | --busy | --scene ENEMIES [--bare]]\n");
        return 2;
    }
    if (scene) {
        StressLayout layout;
        layout.enemies = sceneEnemies;
        layout.shots = 2 * sceneEnemies;
        std::printf("%s world, %d enemies, %d frames: heap %.1f MB at the end\n", sceneBare ? "bare" : "runtime",
                    sceneEnemies, kFramesPerScene, runOneWorld(layout, sceneBare, kFramesPerScene));
        return 0;
    }
    // The runs' player files and scores go to the build folder, never to the user's own.
    setenv("XDG_DATA_HOME", DUSTUP_BENCH_DATA, 1);
    setenv("XDG_CONFIG_HOME", DUSTUP_BENCH_DATA, 1);
    std::printf("%-62s %-22s %-18s %s\n", "what", quick ? "quick run" : "best / median", "goal", "");
    if (quick) {
        Busy b = measureBusy(100, 1, 60);
        busyRow("busy frame vs bare Box2D, 100 enemies + 200 shots", b, "-");
        printRow("headless level one, steady frames, game s per wall s", format("%.0f", levelOneSteadyRate(200)), "-");
        printRow("level one frame, headless / drawn offscreen (us)",
                 format("%.1f / %.0f", levelOneFrameMicros(false, 1), levelOneFrameMicros(true, 1)), "-");
        return b.runs.back().scene.shotsFired > 0 ? 0 : 1;
    }

    Busy small = measureBusy(250, 9, kFramesPerScene);
    Busy usual = measureBusy(1000, 7, kFramesPerScene);
    busyRow("busy frame vs bare Box2D, 1,000 enemies + 2,000 shots", usual, "at most 1.10");
    Busy large = measureBusy(4000, 3, kFramesPerScene);
    busyRow("same at 4,000 enemies + 8,000 shots", large, "at most 1.12");
    auto perBody = [](const Busy& b) { return b.overheadPerBodyUs(); };
    double spread = std::max({perBody(small), perBody(usual), perBody(large)}) /
                    std::min({perBody(small), perBody(usual), perBody(large)});
    printRow(
        "scaling: runtime us per body (frame - bare), 250 / 1,000 / 4,000",
        format("%.3f / %.3f / %.3f", perBody(small), perBody(usual), perBody(large)), "within 20 %",
        format("largest / smallest %.2f; bare Box2D alone ", spread) +
            format("%.2f / %.2f / %.2f us per body", small.bareUs / small.bodies(), usual.bareUs / usual.bodies(),
                   large.bareUs / large.bodies()) +
            format("; heap %.1f / %.1f / %.1f MB", runOneWorld(small.layout, false, kFramesPerScene),
                   runOneWorld(usual.layout, false, kFramesPerScene),
                   runOneWorld(large.layout, false, kFramesPerScene)) +
            format(" (bare %.1f / %.1f / %.1f MB)", runOneWorld(small.layout, true, kFramesPerScene),
                   runOneWorld(usual.layout, true, kFramesPerScene), runOneWorld(large.layout, true, kFramesPerScene)));
    if (busyOnly) return 0;

    std::vector<double> steady;
    for (int i = 0; i < 5; ++i) steady.push_back(levelOneSteadyRate(3000));
    auto [steadyBest, steadyMedian] = bestAndMedian(
        steady, [](double v) { return v; }, false);
    printRow("headless level one, steady frames, game s per wall s", format("%.0f / %.0f", steadyBest, steadyMedian),
             "at least 5,000");

    printRow("level one frame, headless / drawn offscreen (us, median)",
             format("%.1f / %.0f", levelOneFrameMicros(false, 5), levelOneFrameMicros(true, 5)), "-",
             "new art and motion must not push these up");

    double gameSeconds = playthroughGameSeconds();
    std::vector<double> whole;
    for (int i = 0; i < 5; ++i) whole.push_back(gameSeconds / playthroughProcessSeconds());
    auto [wholeBest, wholeMedian] = bestAndMedian(
        whole, [](double v) { return v; }, false);
    printRow("headless playthrough of level one, whole process, game s/wall s",
             format("%.0f / %.0f", wholeBest, wholeMedian), "at least 3,000", format("%.1f game s", gameSeconds));

    // The two window programs in turns, as for the busy frame.
    std::vector<WindowStart> game, bare;
    for (int i = 0; i < 7; ++i) {
        auto b = startBareWindow();
        auto g = startDustupWindow();
        if (!b || !g) break;
        bare.push_back(*b);
        game.push_back(*g);
    }
    if (game.empty()) {
        printRow("window rows", "skipped", "", "no display, or a window program failed: run under xvfb-run -a");
        return 0;
    }
    std::vector<double> ratios, extra;
    for (std::size_t i = 0; i < game.size(); ++i) {
        ratios.push_back(game[i].seconds / bare[i].seconds);
        extra.push_back(static_cast<double>(game[i].residentKb - bare[i].residentKb) / 1024.0);
    }
    auto low = [](double v) { return v; };
    auto [ratioBest, ratioMedian] = bestAndMedian(ratios, low, true);
    auto [gameBest, gameMedian] = bestAndMedian(
        game, [](const WindowStart& s) { return s.seconds * 1e3; }, true);
    auto [bareBest, bareMedian] = bestAndMedian(
        bare, [](const WindowStart& s) { return s.seconds * 1e3; }, true);
    printRow("window: start to first presented menu frame, vs bare SDL2", format("%.2f / %.2f", ratioBest, ratioMedian),
             "at most 1.30",
             format("game %.0f / %.0f ms, bare %.0f / %.0f ms", gameBest, gameMedian, bareBest, bareMedian));
    auto [extraBest, extraMedian] = bestAndMedian(extra, low, true);
    printRow("window: resident memory at the menu, more than bare SDL2",
             format("%.1f / %.1f MB", extraBest, extraMedian), "at most 24 MB",
             format("game %.0f MB, bare %.0f MB", game.back().residentKb / 1024.0, bare.back().residentKb / 1024.0));
    std::printf("first frame's costs (last run): %s\n", game.back().costs.c_str());
    return 0;
}
