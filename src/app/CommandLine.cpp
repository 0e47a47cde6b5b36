/*
 * Turns a command line into one call of a scenario, check, schema, replay, picture, editor or play
 * function. The add functions register each subcommand's options and point them at fields of one
 * Commands object, so parsing fills it in place. The dispatcher then asks each subcommand whether
 * it was given, opens a log, settles the content folder and makes the call. Window functions
 * arrive from the caller as a set that may have gaps; a command that needs them is then passed,
 * arguments untouched, to the separate window program. A bad command line or a --log file that
 * can't be opened ends with 2.
 */
#include "app/CommandLine.h"

#include <CLI/CLI.hpp>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <iostream>
#include <string>
#include <vector>

#include "app/WindowProgram.h"
#include "frontend/Window.h"
#include "platform/base/DurableFile.h"
#include "platform/base/Logger.h"
#include "session/GameSession.h"
#include "tools/Check.h"
#include "tools/ReplayCommand.h"
#include "tools/Scenario.h"
#include "tools/Schema.h"
#include "tools/ShotCommand.h"

namespace dustup {

namespace {

// "1280x720" to width and height; false for anything else.
bool parseSize(const std::string& text, int& width, int& height) {
    // Both outputs stay untouched on failure, so a caller's defaults survive a bad text.
    int w = 0, h = 0;
    char x = 0, extra = 0;
    // Exactly three conversions must succeed: "1280x720" gives 3, while "1280x720p" fills extra as
    // well and gives 4. Since %c doesn't skip blanks, a trailing space is refused too.
    if (std::sscanf(text.c_str(), "%d%c%d%c", &w, &x, &h, &extra) != 3 || (x != 'x' && x != 'X')) return false;
    if (w < 64 || h < 64 || w > 16384 || h > 16384) return false;
    width = w, height = h;
    return true;
}

// "WxH" with both sides from 64 to 16384 pixels.
const CLI::Validator kScreenSize(
    [](std::string& text) {
        // Parses into throwaway variables just to judge the text. An empty string tells CLI11 that
        // the value is valid; any other string is the error shown.
        int w = 0, h = 0;
        return parseSize(text, w, h) ? std::string() : "expected WIDTHxHEIGHT, each 64 to 16384: " + text;
    },
    "WxH", "screen size");

// The callback keeps references to width and height, so both must outlive the parse. It can ignore
// parseSize's result because CLI11 runs the check before the callback.
void sizeOption(CLI::App& command, int& width, int& height, const std::string& what) {
    command
        .add_option_function<std::string>(
            "--size", [&width, &height](const std::string& text) { parseSize(text, width, height); }, what)
        ->check(kScreenSize);
}

// The log `play` keeps when no --log is given: dustup.log in the user's state folder, begun
// afresh past a mebibyte, three files of it at most.
constexpr std::uintmax_t kDefaultLogLimit = 1 << 20;
constexpr int kDefaultLogsKept = 3;

// Having no log is never fatal here: without a state folder nothing is opened or said, and a
// failed opening only leaves a warning. Contrast --log, where a failure ends the program.
void openDefaultLog() {
    const std::filesystem::path folder = userStateDirectory();
    std::string error;
    if (!folder.empty() && !logger::openRotatingFile(folder / "dustup.log", kDefaultLogLimit, kDefaultLogsKept, error))
        logWarning(error + "; playing without a log file");
}

// Where every option's value lands. The options hold references into this object, so it must stay
// at one address from registration until the chosen command returns.
struct Commands {
    std::string content;
    std::string logFile;
    bool verbose = false;
    StartReport startReport;  // first, so that it starts timing as the command line is read
    WindowOptions play;
    WindowOptions edit;
    std::string record;
    ReplayOptions replay;
    ShotOptions shot;
    std::string scenario;
    ScenarioHooks simHooks;
    std::vector<std::string> checkFiles;
};

// These flags belong to the subcommand, so they need the word play before them; with no command at
// all, play runs on the defaults in WindowOptions.
void addPlay(CLI::App& app, Commands& c) {
    CLI::App* play = app.add_subcommand("play", "the game in a window, menu first (the default command)");
    sizeOption(*play, c.play.width, c.play.height, "the window's size (default 1280x720)");
    play->add_flag("--fullscreen", c.play.fullscreen, "start in fullscreen");
    // Kept in a variable so that --record below can exclude it: a watched run isn't kept as a
    // replay, so asking for both is a parse error.
    CLI::Option* watch = play->add_flag(
        "--watch", c.play.watch,
        "play saved changes to scenes, templates, sprites and sounds at once (the run is not kept as a replay)");
    play->add_option("--services", c.play.servicesUrl,
                     "sign in to the services server at URL and submit scores there, proven by the run's replay")
        ->type_name("URL");
    play->add_flag_callback(
        "--mute", [&c] { c.play.sound = false; }, "play without sound");
    play->add_option("--frames", c.play.frames, "stop after K frames (0: run until quit)")
        ->check(CLI::Range(0, 1000000))
        ->type_name("K");
    play->add_option("--screenshot", c.play.screenshot, "save the last frame as a PNG file")->type_name("FILE.png");
    play->add_option("--scene", c.play.scene, "start on this scene, entered through the menu (default 0, the menu)")
        ->check(CLI::Range(0, 1000))
        ->type_name("N");
    play->add_option("--character", c.play.character, "the character chosen on the way: 1 Good, 2 Amigo, 3 Angel Eyes")
        ->check(CLI::Range(1, 3));
    play->add_option("--record", c.record,
                     "record the run as a replay into FILE (every run also keeps its replay in "
                     "$XDG_DATA_HOME/dustup/replays, the newest three) and print its outcome at the end")
        ->type_name("FILE")
        ->excludes(watch);
    play->add_flag_callback(
        "--report-start",
        [&c] {
            // Sets the switch and hands play a pointer to the report. Without the flag this
            // callback doesn't run and the pointer keeps its default. The pointer leads back into
            // the same Commands object.
            c.startReport.on = true;
            c.play.startReport = &c.startReport;
        },
        "print where the time to the first presented frame went, and the memory then");
}

CLI::App* addEdit(CLI::App& app, Commands& c) {
    CLI::App* edit = app.add_subcommand(
        "edit", "a scene in a window, paused, to select and drag its objects; Ctrl+S writes the moves back");
    // Required only once edit itself is given; other commands parse without it.
    edit->add_option("--scene", c.edit.scene, "the scene's build index (entered through the menu)")
        ->required()
        ->check(CLI::Range(0, 1000))
        ->type_name("N");
    sizeOption(*edit, c.edit.width, c.edit.height, "the window's size (default 1280x720)");
    edit->add_option("--frames", c.edit.frames, "stop after K frames (0: run until Escape)")
        ->check(CLI::Range(0, 1000000))
        ->type_name("K");
    edit->add_option("--screenshot", c.edit.screenshot, "save the last frame as a PNG file")->type_name("FILE.png");
    return edit;
}

CLI::App* addReplay(CLI::App& app, Commands& c) {
    CLI::App* replay =
        app.add_subcommand("replay", "play a recorded run again and print its outcome (docs/replays.md)");
    replay->add_option("file", c.replay.file, "the replay file")->required()->type_name("FILE");
    CLI::Option* window =
        replay->add_flag("--window", c.replay.window, "show it in a window at real speed: P pauses, . steps, F 4x");
    // A picture is taken headless, so it can't be combined with --window.
    CLI::Option* shot = replay->add_option("--shot", c.replay.shot, "take the picture of frame K (headless)")
                            ->check(CLI::Range(1, 100000000))
                            ->type_name("K")
                            ->excludes(window);
    CLI::Option* out = replay->add_option("--out", c.replay.out, "the PNG file --shot writes")->type_name("FILE.png");
    // The two needs calls tie the options both ways: --shot without --out, or --out without
    // --shot, is a parse error.
    shot->needs(out);
    out->needs(shot);
    replay->add_flag("--check", c.replay.check,
                     "compare the state hash recorded each second; name the first second where the replay parts");
    replay->add_flag("--force", c.replay.force, "play a replay recorded with other content or another version");
    replay->add_option("--services", c.replay.servicesUrl,
                       "sign in to the services server at URL and submit the run's scores there, each proven by "
                       "the replay up to its press");
    return replay;
}

CLI::App* addShot(CLI::App& app, Commands& c) {
    CLI::App* shot = app.add_subcommand("shot", "a headless picture of a scene, or of a scripted run's last frame");
    shot->add_option("--scene", c.shot.scene, "the scene's build index (entered through the menu)")
        ->check(CLI::Range(0, 1000))
        ->type_name("N");
    CLI::Option* scenario =
        shot->add_option("--scenario", c.shot.scenario, "picture a scripted run (with --scene: started on that scene)")
            ->type_name("FILE");
    shot->add_option("--frames", c.shot.frames, "frames run before the picture (default 30; a run's: its last)")
        ->check(CLI::Range(0, 1000000))
        ->type_name("K");
    shot->add_option("--character", c.shot.character, "1 Good, 2 Amigo, 3 Angel Eyes (default 1)")
        ->check(CLI::Range(1, 3))
        ->excludes(scenario);
    sizeOption(*shot, c.shot.width, c.shot.height, "the picture's size (default 1280x720)");
    // sizeOption returns nothing, so the option is looked up by name; it must already be
    // registered by the call above.
    shot->get_option("--size")->excludes(scenario);
    shot->add_flag("--overlay", c.shot.overlay, "draw the debug overlay (colliders, triggers, camera guides)");
    shot->add_option("--out", c.shot.out, "the PNG file written")->required()->type_name("FILE.png");
    // At least one of the two options must be given, which marking either as required couldn't
    // express. CLI11 calls this during the parse, so the exception reaches the same handler as
    // other command line errors.
    shot->callback([shot, scenario] {
        if (shot->count("--scene") == 0 && scenario->count() == 0) throw CLI::RequiredError("--scene or --scenario");
    });
    return shot;
}

// The commands that run without the window's libraries.
struct HeadlessCommands {
    // Used as a condition, a CLI::App is true when its subcommand was given on the command line;
    // the dispatcher relies on that for these references.
    const CLI::App& sim;
    const CLI::App& check;
    const CLI::App& schema;
};

// The commands that need the window.
struct WindowApps {
    const CLI::App& shot;
    const CLI::App& replay;
    const CLI::App& edit;
};

// The order matters: schema returns before any log or content folder is touched, and the hand-over
// to the window program comes before a log is opened here.
int run(const WindowApps& apps, const HeadlessCommands& headless, const Commands& c, const WindowCommands& window,
        char** argv) {
    const CLI::App& shot = apps.shot;
    const CLI::App& replay = apps.replay;
    const CLI::App& sim = headless.sim;
    const CLI::App& check = headless.check;
    if (headless.schema) return runSchema(std::cout);
    // The window, the pictures and replays need the window's libraries: without them here, the
    // window program beside this one takes the same command line.
    if (!sim && !check && (!window.play || !window.shot || !window.replay || !window.edit))
        return runWindowProgram(argv);
    if (!c.logFile.empty()) {
        std::string error;
        if (!logger::openFile(c.logFile, error)) {
            logError(error);
            return 2;
        }
    } else if (!sim && !check && !replay && !shot) {
        // Reached for edit as well as play, with or without the word play. The headless commands,
        // replay and shot keep a log only when --log asks for one.
        openDefaultLog();
    }
    logger::setVerbose(c.verbose);
    const std::filesystem::path content =
        c.content.empty() ? GameSession::defaultContentRoot() : std::filesystem::path(c.content);
    logDebug("content: " + content.string());
    // At most one subcommand can be set, so the order of the tests doesn't matter; with none set
    // the chain falls through to play.
    int code = sim         ? runScenario(c.scenario, content, std::cout, std::cerr, c.simHooks)
               : check     ? runCheck(content, c.checkFiles, std::cout)
               : replay    ? window.replay(content, c.replay, std::cout, std::cerr)
               : shot      ? window.shot(content, c.shot)
               : apps.edit ? window.edit(content, c.edit)
                           : window.play(content, c.play, c.record);
    // A run that succeeded but lost log writes reports 1; a failing run keeps its own code, so 2
    // stays 2.
    return code == 0 && logger::writeFailed() ? 1 : code;
}

}  // namespace

int runCommandLine(int argc, char** argv, const WindowCommands& window) {
    // A write past the file size limit fails (and is reported as a failed write) instead of
    // killing the program.
    std::signal(SIGXFSZ, SIG_IGN);
    CLI::App app("Dustup: a top-down action game for touch screens.", "dustup");
    app.set_version_flag("--version", std::string("dustup ") + DUSTUP_VERSION);
    // None or one subcommand: an empty command line means play, and two commands are refused.
    app.require_subcommand(0, 1);
    // Lets --content, --log and --verbose stand after the subcommand too, as in "dustup sim
    // --verbose". Subcommands inherit this when they are created, so it has to precede them.
    app.fallthrough();
    Commands c;
    app.add_option("--content", c.content,
                   "the content folder (default: $DUSTUP_CONTENT, beside the program, or installed)")
        ->type_name("DIR");
    app.add_option("--log", c.logFile, "append every log line, game log included, to FILE")->type_name("FILE");
    app.add_flag("--verbose,-v", c.verbose, "print information and debug lines on stderr");

    addPlay(app, c);
    CLI::App* shot = addShot(app, c);
    CLI::App* sim = app.add_subcommand("sim", "a headless scripted run with expectations (docs/scenarios.md)");
    sim->add_option("scenario", c.scenario, "the scenario file")->required()->type_name("SCENARIO.json");
    sim->add_option("--services", c.simHooks.servicesUrl,
                    "sign in to the services server at URL and submit scores there, proven by the run's replay")
        ->type_name("URL");
    sim->add_option("--record", c.simHooks.record, "record the run as a replay into FILE")->type_name("FILE");
    sim->add_flag("--player-files", c.simHooks.playerFiles,
                  "read and write the player's settings and progress files, as the window does");
    CLI::App* check = app.add_subcommand("check", "lint level data (all of the content folder by default)");
    check->add_option("files", c.checkFiles, "level-data or settings files to check")->type_name("FILES");
    CLI::App* schema =
        app.add_subcommand("schema", "write the JSON Schema of scene and template files (docs/level-data.md)");
    CLI::App* replay = addReplay(app, c);
    CLI::App* edit = addEdit(app, c);

    try {
        app.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        if (e.get_exit_code() == 0) return app.exit(e);  // --help, --version: on stdout
        std::cerr << "dustup: " << e.what() << "\n"
                  << "Run 'dustup --help' or 'dustup COMMAND --help' for the commands and their flags.\n";
        // One code for every parse error, in place of CLI11's own differing codes.
        return 2;
    }
    // The app owns the subcommands and is still alive here, so the references passed on remain
    // valid throughout the run.
    return run({*shot, *replay, *edit}, {*sim, *check, *schema}, c, window, argv);
}

}  // namespace dustup
