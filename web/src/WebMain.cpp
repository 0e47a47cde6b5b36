// The game in a browser page: the same session, drawing, sound and input as the window build,
// driven by the browser's animation frames. main() sets everything up, hands the frame function
// to emscripten_set_main_loop and returns to the browser; nothing ever waits inside a frame.
#include <SDL.h>
#include <emscripten.h>
#include <emscripten/html5.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <utility>
#include <vector>

#include "frontend/AudioMixer.h"
#include "frontend/FrameRunner.h"
#include "frontend/InputMapper.h"
#include "frontend/LostAttention.h"
#include "frontend/Renderer.h"
#include "frontend/ServiceScreens.h"
#include "platform/base/Logger.h"
#include "platform/core/Object.h"
#include "platform/core/World.h"
#include "platform/services/NetworkGameServices.h"
#include "platform/services/PlayerFiles.h"
#include "platform/ui/Widget.h"
#include "session/GameSession.h"
#include "session/ReplayRecorder.h"
#include "web/src/WebQuery.h"

namespace dustup {

constexpr int kTouchPhases = static_cast<int>(TouchPhase::Cancelled) + 1;

struct WebGame {
    std::unique_ptr<GameSession> session;
    SDL_Window* window = nullptr;
    SDL_Renderer* target = nullptr;
    std::unique_ptr<AudioMixer> mixer;
    std::unique_ptr<ServiceScreens> screens;
    std::unique_ptr<ReplayRecorder> recorder;  // the run since the page loaded
    std::unique_ptr<InputMapper> input;
    std::unique_ptr<Renderer> renderer;
    std::unique_ptr<FrameRunner> runner;
    ViewFit fit;
    // The page's safe area (clear of notches and rounded corners) as shares of the canvas.
    struct {
        float left = 0, top = 0, right = 0, bottom = 0;
    } safeShare;
    bool upright = false;       // a phone held upright: the page says so
    bool pausedByTurn = false;  // the level was running when the phone was turned upright
    double lastSeconds = 0;
    long frames = 0;
    // How many touches the game's frames have listed in each phase, for the page's tests.
    long touchesListed[kTouchPhases] = {};
    // Where the start went, in ms since the page's navigation: main entered, the session and its
    // scenes read, the sound made, the menu loaded (given to the page at the first frame).
    double startMarks[4] = {};
};

double pageMs() { return emscripten_get_now(); }

EM_JS(void, tellStartMarks, (double main, double session, double sound, double menu), {
    window.dustup
        .startMarks = {main : main, session : session, sound : sound, menu : menu, firstFrame : performance.now()};
});

namespace {

// The page packs the content here (see web/CMakeLists.txt).
constexpr const char* kContentRoot = "/content";
// The run's replay, in the page's memory only; the page's "save replay" hands out a copy.
constexpr const char* kReplayFile = "/tmp/dustup-run.replay";
// A frame longer than this (the page came back after being hidden) counts as this long.
constexpr double kLongestFrame = 0.1;

WebGame* game = nullptr;

double nowSeconds() { return emscripten_get_now() / 1000.0; }

void measureCanvas(WebGame& g) {
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(g.target, &w, &h);
    g.fit = ViewFit::forWindow(w, h, g.session->world().screenScaling());
    const auto in = [](float share, int side) { return static_cast<int>(std::ceil(share * static_cast<float>(side))); };
    const int sw = g.fit.screenWidth, sh = g.fit.screenHeight;
    // Rounded up: the interface never reaches into a notch.
    g.session->world().screen() = {
        sw,
        sh,
        {in(g.safeShare.left, sw), in(g.safeShare.top, sh), in(g.safeShare.right, sw), in(g.safeShare.bottom, sh)}};
}

// A phone held upright: the game shows the prompt to turn it over everything, and a running
// level pauses under it; turned back, a level the turn paused resumes where it was.
void followTurn(WebGame& g) {
    if (g.upright == g.renderer->turnPrompt) return;
    g.renderer->turnPrompt = g.upright;
    World& world = g.session->world();
    if (g.upright) {
        g.pausedByTurn = pauseForLostAttention(world, g.screens.get(), g.recorder.get());
        return;
    }
    if (!std::exchange(g.pausedByTurn, false)) return;
    World::Scope scope(world);
    Object* resume = world.find("Canvas/PausePanel/ResumeButton");
    Ref<Button> button = resume ? resume->getComponent<Button>() : Ref<Button>();
    if (!button || !resume->activeInScene() || !button->interactable) return;
    g.recorder->buttonPressed(*resume);
    button->press();
}

// While the turn prompt covers the game, a touch or a click that begins does not reach it.
bool heldBackByTurn(const WebGame& g, const SDL_Event& e) {
    return g.upright && (e.type == SDL_FINGERDOWN || e.type == SDL_MOUSEBUTTONDOWN);
}

// Served by dustup-services, the page signs in to it (the page found the API at its own origin
// and named it in DUSTUP_SERVICES); elsewhere the local services keep the scores in the store.
// The account's secret is one of the player's files, in the page's saved store.
void useServicesServer(WebGame& g) {
    const char* url = std::getenv("DUSTUP_SERVICES");
    if (!url || !*url) return;
    g.session->useServer(url).setReplaySource([&g] {
        std::string outcome;
        return g.recorder->closedCopy(g.session->world(), outcome);
    });
}

// The browser's touchcancel: SDL turns it into a finger going up, so the touches are handed to
// the input mapper's touch fingers first, which tell the two apart when that event comes through.
EM_BOOL noteCancelledTouches(int, const EmscriptenTouchEvent* e, void*) {
    for (int i = 0; i < e->numTouches; ++i)
        if (e->touches[i].isChanged) game->input->touches().noteCancelled(e->touches[i].identifier);
    return EM_FALSE;
}

// The platform's back button (the browser's back navigation, the Android back key): closes a
// services page, as the platform's own screens are closed, and stays; otherwise it leaves the
// application, as the rules set it to: false, and the page lets the browser go back.
bool pressBack(WebGame& g) {
    if (!g.screens->showing()) return !g.session->world().application().backKeyLeaves();
    switch (g.screens->back()) {
        case ServiceScreens::Action::SkippedAd:
            g.recorder->adSkipped();
            break;
        case ServiceScreens::Action::ClickedAd:
            g.recorder->adClicked();
            break;
        case ServiceScreens::Action::ClosedPage:
            g.recorder->pageClosed();
            break;
        case ServiceScreens::Action::None:
            break;
    }
    return true;
}

// The Android back key is the browser's back navigation: the page's history handling takes it
// to pressBack. Escape is not the back button: it goes to the input mapper, as in the window.
bool isBackButton(const SDL_Event& e) {
    return e.type == SDL_KEYDOWN && !e.key.repeat && e.key.keysym.scancode == SDL_SCANCODE_AC_BACK;
}

void frame() {
    WebGame& g = *game;
    measureCanvas(g);
    followTurn(g);
    g.runner->beginFrame();
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        if (isBackButton(e))
            EM_ASM(history.back(););
        else if (!heldBackByTurn(g, e))
            g.runner->handle(e);
    }
    g.runner->takeUpSettings();
    double now = nowSeconds();
    double seconds = std::min(now - g.lastSeconds, kLongestFrame);
    g.lastSeconds = now;
    g.runner->runFrame(static_cast<float>(seconds));
    for (const Touch& t : g.session->world().input().touches()) ++g.touchesListed[static_cast<int>(t.phase)];
    g.runner->present();
    ++g.frames;
    if (g.frames == 1) {
        tellStartMarks(g.startMarks[0], g.startMarks[1], g.startMarks[2], g.startMarks[3]);
        EM_ASM(if (Module.onFirstFrame) Module.onFirstFrame(););
    }
}

// A rumble is a short vibration where the browser offers one (the rumble setting covers it).
void vibrateWhereOffered(InputMapper& input) {
    if (EM_ASM_INT(return navigator.vibrate ? 1 : 0;))
        input.vibrate = [](float seconds) { EM_ASM(navigator.vibrate($0), static_cast<int>(seconds * 1000)); };
}

int fail(const std::string& what) {
    logError(what);
    EM_ASM(
        {
            if (Module.onGameFailed) Module.onGameFailed(UTF8ToString($0));
        },
        what.c_str());
    return 1;
}

}  // namespace

WebGame* webGame() { return game; }
GameSession& webSession(WebGame& g) { return *g.session; }
const ViewFit& webFit(WebGame& g) { return g.fit; }
long webFrames(WebGame& g) { return g.frames; }
ServiceScreens& webScreens(WebGame& g) { return *g.screens; }
long webTouchesListed(WebGame& g, TouchPhase phase) { return g.touchesListed[static_cast<int>(phase)]; }

}  // namespace dustup

using namespace dustup;

extern "C" {

// The page's back navigation; 1 when the game used it and the page stays, 0 to go back.
EMSCRIPTEN_KEEPALIVE int dustup_back() { return game && pressBack(*game) ? 1 : 0; }

// The page lost the player's attention (hidden, or its window unfocused), and got it back.
EMSCRIPTEN_KEEPALIVE void dustup_page_left() {
    if (game) game->runner->attentionLost();
}
EMSCRIPTEN_KEEPALIVE void dustup_page_back() {
    if (game) game->runner->attentionBack();
}

// The page's safe area, each inset a share of the canvas's side it is on.
EMSCRIPTEN_KEEPALIVE void dustup_safe_area(float left, float top, float right, float bottom) {
    if (!game) return;
    const auto share = [](float f) { return std::clamp(f, 0.0f, 0.45f); };
    game->safeShare = {share(left), share(top), share(right), share(bottom)};
}

// The page's phone is held upright (1) or sideways (0).
EMSCRIPTEN_KEEPALIVE void dustup_upright(int upright) {
    if (game) game->upright = upright != 0;
}

// 1 while a level is paused (the page shows its "Save replay" then).
EMSCRIPTEN_KEEPALIVE int dustup_level_paused() {
    return game && game->session->world().sceneIndex() > 0 && game->session->world().time().timeScale() == 0 ? 1 : 0;
}

// 1 while a level runs (the page keeps the screen awake then).
EMSCRIPTEN_KEEPALIVE int dustup_level_running() {
    return game && game->session->world().sceneIndex() > 0 && game->session->world().time().timeScale() != 0 ? 1 : 0;
}

// The page's "save replay": {"replay": the run so far as a replay file, "outcome": its closing
// outcome}, both empty when nothing was recorded.
EMSCRIPTEN_KEEPALIVE const char* dustup_replay() {
    static std::string answer;
    std::string outcome, replay;
    if (game) replay = game->recorder->closedCopy(game->session->world(), outcome);
    answer = nlohmann::json{{"replay", replay}, {"outcome", outcome}}.dump();
    return answer.c_str();
}

}  // extern "C"

int main() {
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    // Keys reach the page's own handlers too (the browser's shortcuts, text fields).
    SDL_SetHint(SDL_HINT_EMSCRIPTEN_KEYBOARD_ELEMENT, "#canvas");
    // Gamepads come through the browser's gamepad interface, read as the window reads controllers.
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS | SDL_INIT_GAMECONTROLLER) != 0)
        return fail(std::string("cannot start SDL: ") + SDL_GetError());

    auto* g = new WebGame;
    game = g;
    g->startMarks[0] = pageMs();
    std::vector<LevelProblem> problems;
    g->session = GameSession::open(kContentRoot, problems);
    for (const LevelProblem& p : problems) logError(p.text());
    if (!g->session) return fail("the game's settings do not load");
    // The player's settings and progress, kept in the page's saved folder (web/src/store.js).
    for (const std::string& problem : g->session->usePlayerFiles(PlayerFiles::userPaths())) logWarning(problem);

    // Sized by the page's style sheet; a size of 1 x 1 never matches it, so SDL follows the style.
    g->window = SDL_CreateWindow("Dustup", SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED, 1, 1,
                                 SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (!g->window) return fail(std::string("cannot open the canvas: ") + SDL_GetError());
    g->target = SDL_CreateRenderer(g->window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
    if (!g->target) return fail(std::string("cannot draw into the canvas: ") + SDL_GetError());

    World& world = g->session->world();
    g->startMarks[1] = pageMs();
    // The browser holds the sound back until the first tap; the page resumes it then.
    g->mixer = std::make_unique<AudioMixer>();
    g->startMarks[2] = pageMs();
    if (g->mixer->opened())
        world.setAudioOutput(g->mixer.get());
    else
        logWarning("playing without sound (" + g->mixer->error() + ")");

    g->screens = std::make_unique<ServiceScreens>(&g->session->adsService(), &g->session->gameServices());
    g->recorder = std::make_unique<ReplayRecorder>(std::vector<std::filesystem::path>{kReplayFile});
    useServicesServer(*g);
    g->input = std::make_unique<InputMapper>(g->screens.get(), g->recorder.get());
    vibrateWhereOffered(*g->input);
    g->renderer = std::make_unique<Renderer>(g->target, &g->session->assets());
    g->renderer->serviceScreens = g->screens.get();
    // Full screen is the page's to ask for, on the player's first tap: the setting is not taken up.
    g->runner = std::make_unique<FrameRunner>(FrameRunner::Parts{.world = world,
                                                                 .window = g->window,
                                                                 .target = g->target,
                                                                 .input = *g->input,
                                                                 .renderer = *g->renderer,
                                                                 .fit = g->fit,
                                                                 .mixer = g->mixer->opened() ? g->mixer.get() : nullptr,
                                                                 .files = &g->session->playerFiles(),
                                                                 .recorder = g->recorder.get(),
                                                                 .screens = g->screens.get()});
    world.drawHook = [g] { g->renderer->draw(g->session->world(), g->fit); };
    emscripten_set_touchcancel_callback("#canvas", nullptr, EM_FALSE, noteCancelledTouches);

    measureCanvas(*g);
    // The same header and the same start as a native `dustup play`'s replay, so that the native
    // `dustup replay` plays it.
    g->recorder->begin(*g->session);
    g->session->start();
    g->startMarks[3] = pageMs();
    g->lastSeconds = nowSeconds();
    // The browser calls frame() at its display rate; main returns to it here and never resumes.
    emscripten_set_main_loop(frame, 0, 1);
    return 0;
}
