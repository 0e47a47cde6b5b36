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

struct ShotOptions {
    int scene = -1, frames = 30, character = 1, width = 1280, height = 720;
    bool overlay = false, framesGiven = false, sceneShotOnly = false;
    std::string out, scenario;
};

// The command's arguments; false for any it does not know or a combination it cannot take.
bool readShotOptions(const std::vector<std::string>& args, ShotOptions& o) {
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        bool hasValue = i + 1 < args.size();
        if (a == "--overlay") o.overlay = true;
        else if (a == "--scene" && hasValue && parseCount(args[i + 1], o.scene)) ++i;
        else if (a == "--scenario" && hasValue) o.scenario = args[++i];
        else if (a == "--frames" && hasValue && parseCount(args[i + 1], o.frames)) ++i, o.framesGiven = true;
        else if (a == "--character" && hasValue && parseCount(args[i + 1], o.character) && o.character <= 3)
            ++i, o.sceneShotOnly = true;
        else if (a == "--size" && hasValue && parseSize(args[i + 1], o.width, o.height)) ++i, o.sceneShotOnly = true;
        else if (a == "--out" && hasValue) o.out = args[++i];
        else return false;
    }
    // A scenario chooses its own character, and its picture has the run's screen measure.
    return (o.scene >= 0 || !o.scenario.empty()) && !o.out.empty() && (o.scenario.empty() || !o.sceneShotOnly);
}

// A level is entered as a player would: through the menu, with a character chosen there.
bool enterScene(GameSession& session, int scene, int character) {
    session.start();
    if (scene <= 0) return true;
    session.runFrames(1);
    if (SelectCharacter::instance) {
        SelectCharacter& choice = *SelectCharacter::instance;
        if (character == 1) choice.GoodSelected();
        else if (character == 2) choice.AmigoSelected();
        else if (character == 3) choice.AngelEyesSelected();
    }
    std::vector<LevelProblem> problems;
    if (session.startScene(scene, problems)) return true;
    printProblems(problems);
    return false;
}

// The picture of a scene after some frames, at a chosen window size.
int sceneShot(const std::filesystem::path& content, const ShotOptions& o) {
    auto session = openFittedSession(content, o.width, o.height);
    if (!session) return 1;
    World& world = session->world();
    OffscreenCanvas canvas(o.width, o.height, &session->assets());
    if (!canvas.ok()) {
        std::fprintf(stderr, "dustup: cannot make an offscreen picture: %s\n", SDL_GetError());
        return 1;
    }
    canvas.renderer().debugOverlay = o.overlay;
    ServiceScreens screens(&session->adsService(), &session->gameServices());
    canvas.renderer().serviceScreens = &screens;
    world.screen() = {canvas.fit().screenWidth, canvas.fit().screenHeight};
    if (!enterScene(*session, o.scene, o.character)) return 1;
    world.drawHook = [&] { canvas.draw(world); };
    session->runFrames(o.frames < 1 ? 1 : o.frames);
    world.drawHook = nullptr;
    std::string error;
    if (!canvas.savePng(o.out, error)) {
        std::fprintf(stderr, "dustup: cannot save %s: %s\n", o.out.c_str(), error.c_str());
        return 1;
    }
    return 0;
}

}  // namespace

int shotCommand(const std::filesystem::path& content, const std::vector<std::string>& args) {
    ShotOptions o;
    if (!readShotOptions(args, o)) {
        std::fprintf(stderr,
                     "usage: dustup shot --scene N [--frames K] [--character 1|2|3] [--size WxH] [--overlay] --out FILE.png\n"
                     "       dustup shot --scenario FILE [--scene N] [--frames K] [--overlay] --out FILE.png\n");
        return 2;
    }
    if (!o.scenario.empty())
        return scenarioShot(content, o.scenario, o.scene < 0 ? std::nullopt : std::optional<int>(o.scene),
                            o.framesGiven ? std::max(o.frames, 1) : 0, o.overlay, o.out);
    return sceneShot(content, o);
}

}  // namespace dustup
