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
#include "StepClock.h"
#include "StressScene.h"
#include "platform/base/BlockPool.h"

namespace dustup::bench {
namespace {

using Clock = std::chrono::steady_clock;

constexpr int kFramesPerScene = 250;

struct BusyRun {
    double frameSeconds = 0, bareSeconds = 0;
    double frameStepSeconds = 0, bareStepSeconds = 0;  // of which inside b2World::Step
    int frames = 0;
    StressCounts scene, bare;
    double ratio() const { return frameSeconds / bareSeconds; }
    // Each world's own time (its frame less Box2D's step) over its own Box2D step.
    double ownRatio() const { return (frameSeconds - frameStepSeconds) / frameStepSeconds; }
    double bareOwnRatio() const { return (bareSeconds - bareStepSeconds) / bareStepSeconds; }
};

// One whole scene, every frame timed, built off the clock.
BusyRun runBusyScene(const StressLayout& layout, int frames) {
    BusyRun run;
    auto world = buildStressWorld(layout);
    BareWorld bare(layout);
    for (int i = 0; i < frames; ++i) {
        const double s0 = stepSeconds();
        auto t0 = Clock::now();
        world->runFrame(kStep);
        auto t1 = Clock::now();
        const double s1 = stepSeconds();
        bare.frame();
        auto t2 = Clock::now();
        run.frameSeconds += std::chrono::duration<double>(t1 - t0).count();
        run.bareSeconds += std::chrono::duration<double>(t2 - t1).count();
        run.frameStepSeconds += s1 - s0;
        run.bareStepSeconds += stepSeconds() - s1;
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
    double ownBest = 0, ownMedian = 0, bareOwnBest = 0, bareOwnMedian = 0;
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
    std::tie(b.ownBest, b.ownMedian) = bestAndMedian(
        b.runs, [](const BusyRun& r) { return r.ownRatio(); }, true);
    std::tie(b.bareOwnBest, b.bareOwnMedian) = bestAndMedian(
        b.runs, [](const BusyRun& r) { return r.bareOwnRatio(); }, true);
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

// Each world's own time over its own Box2D step, at every size; the twin's beside.
void ownTimeRow(const Busy& small, const Busy& usual, const Busy& large) {
    printRow("busy frame: own time / own Box2D step, 250 / 1,000 / 4,000",
             format("%.2f / %.2f / %.2f", small.ownBest, usual.ownBest, large.ownBest), "at most 0.15",
             format("median %.2f / %.2f / %.2f; ", small.ownMedian, usual.ownMedian, large.ownMedian) +
                 format("the twin's own %.2f / %.2f / %.2f (median ", small.bareOwnBest, usual.bareOwnBest,
                        large.bareOwnBest) +
                 format("%.2f / %.2f / %.2f)", small.bareOwnMedian, usual.bareOwnMedian, large.bareOwnMedian));
}

void busyRows() {
    Busy small = measureBusy(250, 9, kFramesPerScene);
    Busy usual = measureBusy(1000, 7, kFramesPerScene);
    busyRow("busy frame vs bare Box2D, 1,000 enemies + 2,000 shots", usual, "at most 1.10");
    Busy large = measureBusy(4000, 3, kFramesPerScene);
    busyRow("same at 4,000 enemies + 8,000 shots", large, "at most 1.12");
    ownTimeRow(small, usual, large);
    const Busy* sizes[] = {&small, &usual, &large};
    double heap[3], bareHeap[3], perBody[3];
    for (int i = 0; i < 3; ++i) {
        heap[i] = runOneWorld(sizes[i]->layout, false, kFramesPerScene);
        bareHeap[i] = runOneWorld(sizes[i]->layout, true, kFramesPerScene);
        perBody[i] = sizes[i]->overheadPerBodyUs();
    }
    printRow("busy frame's heap / the twin's heap at 4,000 enemies", format("%.2f", heap[2] / bareHeap[2]),
             "at most 1.5", format("%.1f / %.1f MB", heap[2], bareHeap[2]));
    double spread = *std::max_element(perBody, perBody + 3) / *std::min_element(perBody, perBody + 3);
    printRow("scaling: runtime us per body (frame - bare), 250 / 1,000 / 4,000",
             format("%.3f / %.3f / %.3f", perBody[0], perBody[1], perBody[2]), "within 20 %",
             format("largest / smallest %.2f; bare Box2D alone ", spread) +
                 format("%.2f / %.2f / %.2f us per body", small.bareUs / small.bodies(), usual.bareUs / usual.bodies(),
                        large.bareUs / large.bodies()) +
                 format("; heap %.1f / %.1f / %.1f MB", heap[0], heap[1], heap[2]) +
                 format(" (bare %.1f / %.1f / %.1f MB)", bareHeap[0], bareHeap[1], bareHeap[2]));
}

void levelRows() {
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
}

// `dustup sim` to level one's first frame and `dustup check` against the bare program, in turns.
void startRows() {
    std::vector<double> sim, check, bare;
    for (int i = 0; i < 9; ++i) {
        bare.push_back(bareHeadlessSeconds() * 1e3);
        sim.push_back(simToLevelOneSeconds() * 1e3);
        check.push_back(checkContentSeconds() * 1e3);
    }
    auto low = [](double v) { return v; };
    auto [bareBest, bareMedian] = bestAndMedian(bare, low, true);
    auto [simBest, simMedian] = bestAndMedian(sim, low, true);
    auto [checkBest, checkMedian] = bestAndMedian(check, low, true);
    printRow("dustup sim to level one's first frame / bare program",
             format("%.1f / %.1f", simBest / bareBest, simMedian / bareMedian), "at most 2",
             format("%.1f / %.1f ms, bare %.2f / %.2f ms", simBest, simMedian, bareBest, bareMedian));
    printRow("dustup check of all content / bare program",
             format("%.1f / %.1f", checkBest / bareBest, checkMedian / bareMedian), "at most 3",
             format("%.1f / %.1f ms", checkBest, checkMedian));
}

// The two window programs in turns, as for the busy frame.
void windowRows() {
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
        return;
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
}

// The rows measured outside this program: the web build's, and those counted in instructions.
void elsewhereRows() {
    printRow("web page: navigation to the first menu frame / bare SDL2 page", "not run here", "at most 2",
             "the browser test's start profile (docs/web.md)");
    printRow("level one frame, WebAssembly under node / native", "not run here", "at most 1.3",
             "web/bench/frame-cost.sh after ./run web --build");
    printRow("instruction rows (level one frame / its Box2D step, misses, the bot)", "not run here", "-",
             "./run bench instructions");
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
        printRow("busy frame: own time / own Box2D step, 100 enemies", format("%.2f", b.ownBest), "-",
                 format("the twin's own %.2f", b.bareOwnBest));
        printRow("headless level one, steady frames, game s per wall s", format("%.0f", levelOneSteadyRate(200)), "-");
        printRow("level one frame, headless / drawn offscreen (us)",
                 format("%.1f / %.0f", levelOneFrameMicros(false, 1), levelOneFrameMicros(true, 1)), "-");
        return b.runs.back().scene.shotsFired > 0 && b.runs.back().frameStepSeconds > 0 ? 0 : 1;
    }
    busyRows();
    if (busyOnly) return 0;
    levelRows();
    startRows();
    windowRows();
    elsewhereRows();
    return 0;
}
