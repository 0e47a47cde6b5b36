/*
 * Runs the two windowed commands, playing the game and editing a scene, from opening the content
 * to the process exit code. Both open a session fitted to the window, fill in a copy of the window
 * options and hand runWindow a callback that enters the scene through the menu. Playing adds the
 * player's files, the replay recorder, live reload and the game server; editing puts a SceneEditor
 * in charge instead. The options carry plain pointers to these locals, so the locals have to live
 * until runWindow returns.
 */
#include "frontend/PlayCommand.h"

#include <cstdio>

#include "frontend/Renderer.h"
#include "frontend/SceneEditor.h"
#include "frontend/ServiceScreens.h"
#include "frontend/Window.h"
#include "platform/base/Fatal.h"
#include "platform/base/Logger.h"
#include "session/GameSession.h"
#include "session/LiveReload.h"
#include "session/ReplayRecorder.h"

namespace dustup {

void printProblems(const std::vector<LevelProblem>& problems) {
    for (const std::string& line : problemLines(problems)) std::fprintf(stderr, "%s\n", line.c_str());
}

// Problems are printed whether or not a session came back, so the caller still has to test the
// result for null.
std::unique_ptr<GameSession> openFittedSession(const std::filesystem::path& content, int width, int height) {
    std::vector<LevelProblem> problems;
    ViewFit fit = ViewFit::forWindow(width, height);
    auto session = GameSession::open(content, problems, [&](Settings& s) {
        s.world.screen = {fit.screenWidth, fit.screenHeight};
    });
    printProblems(problems);
    return session;
}

namespace {

constexpr int kKeptReplays = 3;
constexpr double kServicesWaitAtEnd = 3;  // seconds the window's end waits for the services' answers

}  // namespace

int playCommand(const std::filesystem::path& content, const WindowOptions& given, const std::string& record) {
    WindowOptions options = given;
    auto session = openFittedSession(content, options.width, options.height);
    if (!session) return 1;
    if (options.startReport) options.startReport->mark("content");
    // Comes before playerFiles is read below, because the saved full screen setting is taken from
    // there.
    for (const std::string& problem : session->usePlayerFiles(PlayerFiles::userPaths())) logWarning(problem);
    options.playerFiles = &session->playerFiles();
    options.fullscreen = options.fullscreen || options.playerFiles->settings().fullscreen;
    // A run whose content changes as it plays cannot be played again: it is not kept.
    std::unique_ptr<LiveReload> reload;
    if (options.watch) reload = std::make_unique<LiveReload>(*session);
    options.reload = reload.get();
    std::vector<std::filesystem::path> files;
    const std::filesystem::path kept = options.watch ? std::filesystem::path() : newKeptReplay();
    // `files` can hold two paths, one or none: the kept replay is left out under live reload,
    // while a file named in `record` is still written.
    if (!kept.empty()) files.push_back(kept);
    if (!record.empty()) files.push_back(record);
    ReplayRecorder recorder(files);
    options.recorder = &recorder;
    if (!options.servicesUrl.empty())
        session->useServer(options.servicesUrl).setReplaySource([&recorder, &session] {
            std::string outcome;
            return recorder.closedCopy(session->world(), outcome);
        });
    ServiceScreens screens(&session->adsService(), &session->activeGameServices());
    bool recording = false;
    bool entered = true;
    int code = runWindow(session->world(), session->assets(), screens, options, [&] {
        // Recording begins before the scene is entered, so the way through the menu belongs to the
        // run.
        recording = recorder.begin(*session, options.scene, options.character);
        if (!kept.empty()) pruneKeptReplays(kept.parent_path(), kKeptReplays, kept);
        if (recording) setFatalNote("the replay of this run: " + (record.empty() ? kept.string() : record));
        logInfo("recording the run into " + (kept.empty() ? record : kept.string()));
        std::vector<LevelProblem> problems;
        entered = session->enterThroughMenu(options.scene, options.character, problems);
        printProblems(problems);
        // Asks the application to quit; `entered` then turns the exit code into 1 whatever
        // runWindow returns.
        if (!entered) session->world().application().quit();
    });
    setFatalNote({});
    // The wait comes before recorder.end, while the recorder that the replay source reads from is
    // still recording.
    if (NetworkGameServices* services = session->networkServices()) services->finish(kServicesWaitAtEnd);
    if (recording) {
        std::string outcome = recorder.end(session->world());
        if (!record.empty() && entered) std::printf("outcome: %s\n", outcome.c_str());
        // A failure to write the file the user named makes the command fail; one of the kept
        // replay does not change the exit code.
        if (!record.empty() && recorder.failed(record)) code = 1;
    }
    return entered ? code : 1;
}

// Player files, recorder and server are left out here, so editing leaves no replay behind and
// starts from the given options alone.
int editCommand(const std::filesystem::path& content, const WindowOptions& given) {
    WindowOptions options = given;
    auto session = openFittedSession(content, options.width, options.height);
    if (!session) return 1;
    SceneEditor editor;
    if (!editor.open(*session, options.scene)) {
        logError("no scene file to edit for build index " + std::to_string(options.scene));
        return 1;
    }
    ServiceScreens screens(&session->adsService(), &session->gameServices());
    options.driver = &editor;
    // Points into `editor`, so what the editor changes in its mark shows without being passed
    // again.
    options.editMark = &editor.mark();
    options.sound = false;
    bool entered = true;
    int code = runWindow(session->world(), session->assets(), screens, options, [&] {
        std::vector<LevelProblem> problems;
        entered = session->enterThroughMenu(options.scene, options.character, problems);
        printProblems(problems);
        if (!entered) session->world().application().quit();
        // One frame, so that the level has switched its character and display on.
        if (entered) session->runFrames(1);
    });
    return entered ? code : 1;
}

}  // namespace dustup
