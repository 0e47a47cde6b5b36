#include "frontend/PlayCommand.h"

#include <cstdio>

#include "frontend/Renderer.h"
#include "frontend/ServiceScreens.h"
#include "frontend/Window.h"
#include "platform/base/Logger.h"
#include "session/GameSession.h"

namespace dustup {

void printProblems(const std::vector<LevelProblem>& problems) {
    for (const LevelProblem& p : problems) std::fprintf(stderr, "%s\n", p.text().c_str());
}

std::unique_ptr<GameSession> openFittedSession(const std::filesystem::path& content, int width, int height) {
    std::vector<LevelProblem> problems;
    ViewFit fit = ViewFit::forWindow(width, height);
    auto session = GameSession::open(content, problems, [&](Settings& s) {
        s.world.screen = {fit.screenWidth, fit.screenHeight};
    });
    printProblems(problems);
    return session;
}

int playCommand(const std::filesystem::path& content, const WindowOptions& given) {
    WindowOptions options = given;
    auto session = openFittedSession(content, options.width, options.height);
    if (!session) return 1;
    for (const std::string& problem : session->usePlayerFiles(PlayerFiles::userPaths())) logWarning(problem);
    options.playerFiles = &session->playerFiles();
    options.fullscreen = options.fullscreen || options.playerFiles->settings().fullscreen;
    ServiceScreens screens(&session->adsService(), &session->gameServices());
    bool entered = true;
    int code = runWindow(session->world(), session->assets(), screens, options, [&] {
        std::vector<LevelProblem> problems;
        entered = session->enterThroughMenu(options.scene, options.character, problems);
        printProblems(problems);
        if (!entered) session->world().application().quit();
    });
    return entered ? code : 1;
}

}  // namespace dustup
