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
#include "platform/base/Logger.h"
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
        logError(std::string("cannot make an offscreen picture: ") + SDL_GetError());
        return 1;
    }
    std::string error;
    if (!canvas->savePng(out, error)) {
        logError("cannot save " + out + ": " + error);
        return 1;
    }
    return code;
}

// The picture of a scene after some frames, at a chosen window size.
int sceneShot(const std::filesystem::path& content, const ShotOptions& o) {
    const int frames = o.frames.value_or(30);
    auto session = openFittedSession(content, o.width, o.height);
    if (!session) return 1;
    World& world = session->world();
    OffscreenCanvas canvas(o.width, o.height, &session->assets());
    if (!canvas.ok()) {
        logError(std::string("cannot make an offscreen picture: ") + SDL_GetError());
        return 1;
    }
    canvas.renderer().debugOverlay = o.overlay;
    ServiceScreens screens(&session->adsService(), &session->gameServices());
    canvas.renderer().serviceScreens = &screens;
    canvas.fitScreen(world);
    std::vector<LevelProblem> problems;
    if (!session->enterThroughMenu(o.scene.value_or(0), o.character, problems)) {
        printProblems(problems);
        return 1;
    }
    // The scene's scaling, as the window takes it before its next frame.
    canvas.fitScreen(world);
    world.drawHook = [&] {
        canvas.draw(world);
        canvas.fitScreen(world);
    };
    session->runFrames(frames < 1 ? 1 : frames);
    world.drawHook = nullptr;
    std::string error;
    if (!canvas.savePng(o.out, error)) {
        logError("cannot save " + o.out + ": " + error);
        return 1;
    }
    return 0;
}

}  // namespace

int shotCommand(const std::filesystem::path& content, const ShotOptions& o) {
    if (!o.scenario.empty())
        return scenarioShot(content, o.scenario, o.scene, o.frames ? std::max(*o.frames, 1) : 0, o.overlay, o.out);
    return sceneShot(content, o);
}

}  // namespace dustup
