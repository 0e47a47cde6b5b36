/*
 * Runs two commands straight from their argument words: the game in a window, and a picture of a
 * scene drawn off screen and saved as PNG. Both scan their flags by hand, then open a session
 * whose world screen is fitted to the requested size. Bad arguments print the usage and return 2,
 * while a failure to open, enter or save returns 1. The session must outlive the window or canvas
 * that uses its world and assets.
 */
#include "app/FrontEnd.h"

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "app/GameSession.h"
#include "app/Screenshot.h"
#include "app/Window.h"
#include "game/SelectCharacter.h"

namespace dustup {

namespace {

// Accepts a whole decimal number from 0 to 1000000 and leaves out untouched otherwise. "12a" fails
// because end stops at the a, and an empty text because end never moves. Overflowing input is
// clamped by strtol to a value past the limit.
bool readInt(const std::string& text, int& out) {
    char* end = nullptr;
    long v = std::strtol(text.c_str(), &end, 10);
    if (!end || *end || end == text.c_str() || v < 0 || v > 1000000) return false;
    out = static_cast<int>(v);
    return true;
}

void printProblems(const std::vector<LevelProblem>& problems) {
    for (const LevelProblem& p : problems) std::fprintf(stderr, "%s\n", p.text().c_str());
}

// Problems are printed even when the session opens. A null result means it did not, and the
// callers then return 1.
std::unique_ptr<GameSession> openSession(const std::filesystem::path& content, int width, int height) {
    std::vector<LevelProblem> problems;
    ViewFit fit = ViewFit::forWindow(width, height);
    auto session = GameSession::open(content, problems, [&](Settings& s) {
        s.world.screen = {fit.screenWidth, fit.screenHeight};
    });
    printProblems(problems);
    return session;
}

}  // namespace

int playCommand(const std::filesystem::path& content, const std::vector<std::string>& args) {
    WindowOptions options;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        // A flag that needs a value but comes last matches no branch below and so ends in the
        // usage message.
        bool hasValue = i + 1 < args.size();
        if (a == "--fullscreen") options.fullscreen = true;
        else if (a == "--mute") options.sound = false;
        else if (a == "--size" && hasValue && parseSize(args[i + 1], options.width, options.height)) ++i;
        else if (a == "--frames" && hasValue && readInt(args[i + 1], options.frames)) ++i;
        else if (a == "--screenshot" && hasValue) options.screenshot = args[++i];
        else {
            std::fprintf(stderr, "usage: dustup play [--size WxH] [--fullscreen] [--frames K] [--screenshot FILE.png] [--mute]\n");
            return 2;
        }
    }
    auto session = openSession(content, options.width, options.height);
    if (!session) return 1;
    // The menu is the first scene shown.
    return runWindow(session->world(), session->assets(), options, [&] { session->start(); });
}

int shotCommand(const std::filesystem::path& content, const std::vector<std::string>& args) {
    int scene = -1, frames = 30, character = 1, width = 1280, height = 720;
    bool overlay = false;
    std::string out;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        bool hasValue = i + 1 < args.size();
        if (a == "--overlay") overlay = true;
        else if (a == "--scene" && hasValue && readInt(args[i + 1], scene)) ++i;
        else if (a == "--frames" && hasValue && readInt(args[i + 1], frames)) ++i;
        else if (a == "--character" && hasValue && readInt(args[i + 1], character) && character <= 3) ++i;
        else if (a == "--size" && hasValue && parseSize(args[i + 1], width, height)) ++i;
        else if (a == "--out" && hasValue) out = args[++i];
        else {
            // Reuses the mark for a missing scene, so "--scene 2 --bogus" also reaches the usage
            // message despite its valid scene number.
            scene = -1;
            break;
        }
    }
    if (scene < 0 || out.empty()) {
        std::fprintf(stderr,
                     "usage: dustup shot --scene N [--frames K] [--character 1|2|3] [--size WxH] [--overlay] --out FILE.png\n");
        return 2;
    }
    auto session = openSession(content, width, height);
    if (!session) return 1;
    World& world = session->world();
    // Declared after the session, so it is destroyed before the assets it points to.
    OffscreenCanvas canvas(width, height, &session->assets());
    if (!canvas.ok()) {
        std::fprintf(stderr, "dustup: cannot make an offscreen picture: %s\n", SDL_GetError());
        return 1;
    }
    canvas.renderer().debugOverlay = overlay;
    world.screen() = {canvas.fit().screenWidth, canvas.fit().screenHeight};

    // A level is entered as a player would: through the menu, with a character chosen there.
    session->start();
    // Scene 0 is the menu itself, already started above, so there is nothing to choose or enter.
    if (scene > 0) {
        session->runFrames(1);
        // Looked up only after a frame has run, and skipped when no instance is there.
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
    // Set only now, so the menu frame run on the way to a level is not drawn. The hook holds the
    // canvas by reference and is cleared before the canvas goes away.
    world.drawHook = [&] { canvas.draw(world); };
    // 0 is raised to 1, because the canvas is drawn only through the hook.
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
