#include "tools/ShotCommand.h"

#include <algorithm>
#include <cstdio>
#include <iostream>
#include <memory>
#include <optional>

#include "frontend/PlayCommand.h"
#include "frontend/Screenshot.h"
#include "frontend/ServiceScreens.h"
#include "frontend/Window.h"
#include "game/SelectCharacter.h"
#include "session/GameSession.h"
#include "tools/Scenario.h"

namespace dustup {

namespace {

// The picture of a scripted run: one picture pixel per screen pixel of the run, drawn every frame
// so that particles keep their history, saved after the last frame (or after `frames`).
int scenarioShot(const std::filesystem::path& content, const std::string& scenario, std::optional<int> scene,
                 int frames, bool overlay, const std::string& out) {
    std::unique_ptr<OffscreenCanvas> canvas;
    std::unique_ptr<ServiceScreens> screens;
    bool canvasOk = true;
    int drawn = 0;
    ScenarioHooks hooks;
    hooks.startScene = scene;
    hooks.started = [&](GameSession& session) {
        World& world = session.world();
        canvas = std::make_unique<OffscreenCanvas>(ViewFit::exact(world.screen().width, world.screen().height),
                                                   &session.assets());
        canvasOk = canvas->ok();
        if (!canvasOk) return;
        canvas->renderer().debugOverlay = overlay;
        screens = std::make_unique<ServiceScreens>(&session.adsService(), &session.gameServices());
        canvas->renderer().serviceScreens = screens.get();
        world.drawHook = [&world, &canvas] { canvas->draw(world); };
        canvas->draw(world);  // a run without frames still has its first scene to show
    };
    hooks.frameDone = [&] { return canvasOk && (frames <= 0 || ++drawn < frames); };
    int code = runScenario(scenario, content, std::cout, std::cerr, hooks);
    if (!canvas) return code;
    if (!canvasOk) {
        std::fprintf(stderr, "dustup: cannot make an offscreen picture: %s\n", SDL_GetError());
        return 1;
    }
    std::string error;
    if (!canvas->savePng(out, error)) {
        std::fprintf(stderr, "dustup: cannot save %s: %s\n", out.c_str(), error.c_str());
        return 1;
    }
    return code;
}

}  // namespace

int shotCommand(const std::filesystem::path& content, const std::vector<std::string>& args) {
    int scene = -1, frames = 30, character = 1, width = 1280, height = 720;
    bool overlay = false, framesGiven = false, sceneShotOnly = false;
    std::string out, scenario;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        bool hasValue = i + 1 < args.size();
        if (a == "--overlay") overlay = true;
        else if (a == "--scene" && hasValue && parseCount(args[i + 1], scene)) ++i;
        else if (a == "--scenario" && hasValue) scenario = args[++i];
        else if (a == "--frames" && hasValue && parseCount(args[i + 1], frames)) ++i, framesGiven = true;
        else if (a == "--character" && hasValue && parseCount(args[i + 1], character) && character <= 3) ++i, sceneShotOnly = true;
        else if (a == "--size" && hasValue && parseSize(args[i + 1], width, height)) ++i, sceneShotOnly = true;
        else if (a == "--out" && hasValue) out = args[++i];
        else {
            out.clear();
            break;
        }
    }
    // A scenario chooses its own character, and its picture has the run's screen measure.
    if ((scene < 0 && scenario.empty()) || out.empty() || (!scenario.empty() && sceneShotOnly)) {
        std::fprintf(stderr,
                     "usage: dustup shot --scene N [--frames K] [--character 1|2|3] [--size WxH] [--overlay] --out FILE.png\n"
                     "       dustup shot --scenario FILE [--scene N] [--frames K] [--overlay] --out FILE.png\n");
        return 2;
    }
    if (!scenario.empty())
        return scenarioShot(content, scenario, scene < 0 ? std::nullopt : std::optional<int>(scene),
                            framesGiven ? std::max(frames, 1) : 0, overlay, out);
    auto session = openFittedSession(content, width, height);
    if (!session) return 1;
    World& world = session->world();
    OffscreenCanvas canvas(width, height, &session->assets());
    if (!canvas.ok()) {
        std::fprintf(stderr, "dustup: cannot make an offscreen picture: %s\n", SDL_GetError());
        return 1;
    }
    canvas.renderer().debugOverlay = overlay;
    ServiceScreens screens(&session->adsService(), &session->gameServices());
    canvas.renderer().serviceScreens = &screens;
    world.screen() = {canvas.fit().screenWidth, canvas.fit().screenHeight};

    // A level is entered as a player would: through the menu, with a character chosen there.
    session->start();
    if (scene > 0) {
        session->runFrames(1);
        if (SelectCharacter::instance) {
            SelectCharacter& choice = *SelectCharacter::instance;
            if (character == 1) choice.GoodSelected();
            else if (character == 2) choice.AmigoSelected();
            else if (character == 3) choice.AngelEyesSelected();
        }
        std::vector<LevelProblem> problems;
        if (!session->startScene(scene, problems)) {
            printProblems(problems);
            return 1;
        }
    }
    world.drawHook = [&] { canvas.draw(world); };
    session->runFrames(frames < 1 ? 1 : frames);
    world.drawHook = nullptr;
    std::string error;
    if (!canvas.savePng(out, error)) {
        std::fprintf(stderr, "dustup: cannot save %s: %s\n", out.c_str(), error.c_str());
        return 1;
    }
    return 0;
}

}  // namespace dustup
