/*
 * Times level one both inside this process and as child processes. The in-process measurements
 * drive a GameSession or the scenario runner directly, while the process ones build an argument
 * list and pass it to runProgram, which spawns it, times it through a pipe and turns a failure
 * into a negative number. The window starts add a display check before that and turn the negative
 * number into an empty result.
 */
#include "LevelRuns.h"

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <sstream>

#include "interface/SelectCharacter.h"
#include "session/GameSession.h"
#include "tools/Scenario.h"

extern char** environ;

namespace dustup::bench {

namespace {

using Clock = std::chrono::steady_clock;

const char* const kPlaythrough = DUSTUP_TESTS_DIR "/scenarios/playthrough_level_one.json";

double secondsSince(Clock::time_point t) { return std::chrono::duration<double>(Clock::now() - t).count(); }

// Runs `args`; with `firstLine`, returns as soon as the program has printed its first line
// (kept in `line`), else once it has ended. Returns the wall seconds, negative on failure.
double runProgram(std::vector<std::string> args, bool firstLine, std::string* line = nullptr) {
    // The pointers lead into the strings of `args`, which is held by value and so outlives the
    // spawn; posix_spawn needs the closing null.
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    int out[2];
    if (pipe(out) != 0) return -1;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // The child's standard output becomes the pipe, and its error output is dropped so that it
    // can't mix with the line being read.
    posix_spawn_file_actions_adddup2(&actions, out[1], 1);
    posix_spawn_file_actions_addclose(&actions, out[0]);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", 0, 0);
    pid_t pid = 0;
    auto start = Clock::now();
    int failed = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    // As long as this process held the write end open, the read loop would never see the end of
    // the output.
    close(out[1]);
    if (failed) {
        close(out[0]);
        return -1;
    }
    double seconds = -1;
    std::string text;
    // Reading byte by byte stops the clock right at the newline. Without `firstLine` the loop also
    // drains the pipe, so a talkative child can't block on a full one.
    char c;
    while (read(out[0], &c, 1) == 1) {
        if (firstLine && c == '\n') {
            seconds = secondsSince(start);
            break;
        }
        text += c;
    }
    if (!firstLine) seconds = secondsSince(start);
    close(out[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    if (line) *line = text;
    // A first line in good time isn't enough: a program that then exits with an error, or dies by
    // a signal, still counts as failed.
    bool ok = WIFEXITED(status) && WEXITSTATUS(status) == 0;
    return ok ? seconds : -1;
}

bool haveDisplay() { return std::getenv("DISPLAY") || std::getenv("WAYLAND_DISPLAY"); }

std::optional<WindowStart> startWindow(std::vector<std::string> args) {
    if (!haveDisplay()) return std::nullopt;
    std::string line;
    WindowStart s;
    s.seconds = runProgram(std::move(args), true, &line);
    if (s.seconds < 0) return std::nullopt;
    // The 9 skips "resident " itself, so "resident 20480" gives 20480; a line without the word
    // leaves 0.
    auto at = line.find("resident ");
    if (at != std::string::npos) s.residentKb = std::atol(line.c_str() + at + 9);
    s.costs = line;
    return s;
}

}  // namespace

double levelOneSteadyRate(int frames) {
    std::vector<LevelProblem> problems;
    auto session = GameSession::open(DUSTUP_CONTENT_DIR, problems);
    if (!session) return 0;
    session->start();
    session->runFrames(1);
    if (SelectCharacter::instance) SelectCharacter::instance->GoodSelected();
    if (!session->startScene(1, problems)) return 0;
    session->runFrames(50);
    auto start = Clock::now();
    session->runFrames(frames);
    // For example, 3000 frames of 0.02 s run in 0.01 s of wall time give 60 / 0.01 = 6000.
    return frames * session->settings().world.headlessFrameTime / secondsSince(start);
}

double playthroughGameSeconds() {
    long frames = 0;
    ScenarioHooks hooks;
    hooks.frameDone = [&] {
        ++frames;
        return true;
    };
    std::ostringstream out, err;
    if (runScenario(kPlaythrough, DUSTUP_CONTENT_DIR, out, err, hooks) != 0) {
        std::fprintf(stderr, "the playthrough failed: %s", err.str().c_str());
        return 0;
    }
    // Each frame counts as 0.02 game seconds, so 500 frames make 10.
    return static_cast<double>(frames) * 0.02;
}

double playthroughProcessSeconds() {
    return runProgram({DUSTUP_BINARY, "--content", DUSTUP_CONTENT_DIR, "sim", kPlaythrough}, false);
}

double simToLevelOneSeconds() {
    return runProgram(
        {DUSTUP_BINARY, "--content", DUSTUP_CONTENT_DIR, "sim", DUSTUP_BENCH_DIR "/level_one_first_frame.json"}, false);
}

double checkContentSeconds() { return runProgram({DUSTUP_BINARY, "--content", DUSTUP_CONTENT_DIR, "check"}, false); }

double bareHeadlessSeconds() { return runProgram({DUSTUP_BARE_HEADLESS}, false); }

std::optional<WindowStart> startDustupWindow() {
    return startWindow(
        {DUSTUP_BINARY, "--content", DUSTUP_CONTENT_DIR, "play", "--mute", "--frames", "1", "--report-start"});
}

std::optional<WindowStart> startBareWindow() { return startWindow({DUSTUP_BARE_WINDOW}); }

}  // namespace dustup::bench
