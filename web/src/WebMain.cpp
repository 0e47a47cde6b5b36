// The game in a browser page: the same session, drawing, sound and input as the window build,
// driven by the browser's animation frames. main() sets everything up, hands the frame function
// to emscripten_set_main_loop and returns to the browser; nothing ever waits inside a frame.
#include <SDL.h>
#include <emscripten.h>
#include <emscripten/html5.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "frontend/AudioMixer.h"
#include "frontend/InputMapper.h"
#include "frontend/LostAttention.h"
#include "frontend/Renderer.h"
#include "frontend/ServiceScreens.h"
#include "platform/base/Logger.h"
#include "platform/services/PlayerFiles.h"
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
    ViewFit fit;
    double lastSeconds = 0;
    long frames = 0;
    float music = -1, effects = -1;  // the volumes the mixer has
    int settingsRevision = -1;       // of the player's settings the keys and controls follow
    std::vector<SDL_FingerID> cancelledTouches;  // since the last frame
    // How many touches the game's frames have listed in each phase, for the page's tests.
    long touchesListed[kTouchPhases] = {};
};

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
    g.session->world().screen() = {g.fit.screenWidth, g.fit.screenHeight};
}

// The browser's touchcancel: SDL turns it into a finger going up, so it is noted here and told
// apart when that event comes through.
EM_BOOL noteCancelledTouches(int, const EmscriptenTouchEvent* e, void*) {
    for (int i = 0; i < e->numTouches; ++i)
        if (e->touches[i].isChanged) game->cancelledTouches.push_back(e->touches[i].identifier);
    return EM_FALSE;
}

bool wasCancelled(SDL_FingerID id) {
    auto& list = game->cancelledTouches;
    auto it = std::find(list.begin(), list.end(), id);
    if (it == list.end()) return false;
    list.erase(it);
    return true;
}

// The platform's back button (the browser's back navigation, the Android back key): closes a
// services page, as the platform's own screens are closed, and stays; otherwise it leaves the
// application, as the rules set it to: false, and the page lets the browser go back.
bool pressBack(WebGame& g) {
    if (!g.screens->showing()) return !g.session->world().application().backKeyLeaves();
    switch (g.screens->back()) {
        case ServiceScreens::Action::SkippedAd: g.recorder->adSkipped(); break;
        case ServiceScreens::Action::ClickedAd: g.recorder->adClicked(); break;
        case ServiceScreens::Action::ClosedPage: g.recorder->pageClosed(); break;
        case ServiceScreens::Action::None: break;
    }
    return true;
}

// The player's settings as they hold them now: the volumes (once the page's sound has opened),
// the keys and the touch controls' opacity (the settings panel may have changed them). The
// touch controls show while they are played.
void applySettings(WebGame& g) {
    g.renderer->touchControlsShown = g.input->touchControlsWanted();
    PlayerFiles& files = g.session->playerFiles();
    const PlayerSettings& s = files.settings();
    if (g.mixer->opened() && (s.musicVolume != g.music || s.effectsVolume != g.effects)) {
        g.music = s.musicVolume, g.effects = s.effectsVolume;
        g.mixer->setVolumes(g.music, g.effects);
    }
    if (files.settingsRevision() == g.settingsRevision) return;
    g.settingsRevision = files.settingsRevision();
    g.input->bindKeys(s);
    g.renderer->touchControlOpacity = s.touchControlOpacity;
}

// The page hidden or its window unfocused: a running level pauses (pauseForLostAttention), the sound goes quiet and keys held now are let go. Back again, the sound
// returns and the level stays paused.
void pageLeft(WebGame& g) {
    World& world = g.session->world();
    pauseForLostAttention(world, g.screens.get(), g.recorder.get());
    if (g.mixer->opened()) g.mixer->setMuted(true);
    SDL_Event lost{};
    lost.type = SDL_WINDOWEVENT;
    lost.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
    g.input->handle(lost, world, g.fit);
}

void pageBack(WebGame& g) {
    if (g.mixer->opened()) g.mixer->setMuted(false);
}

// The Android back key is the browser's back navigation: the page's history handling takes it
// to pressBack. Escape is not the back button: it goes to the input mapper, as in the window.
bool isBackButton(const SDL_Event& e) {
    return e.type == SDL_KEYDOWN && !e.key.repeat && e.key.keysym.scancode == SDL_SCANCODE_AC_BACK;
}

void frame() {
    WebGame& g = *game;
    World& world = g.session->world();
    measureCanvas(g);
    g.recorder->frameStarting(world);
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        if (e.type == SDL_KEYDOWN && !e.key.repeat && e.key.keysym.scancode == SDL_SCANCODE_F3)
            g.renderer->debugOverlay = !g.renderer->debugOverlay;
        if (e.type == SDL_WINDOWEVENT && e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) pageLeft(g);
        else if (e.type == SDL_WINDOWEVENT && e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED) pageBack(g);
        else if (isBackButton(e)) EM_ASM(history.back(););
        else if (e.type == SDL_FINGERUP && wasCancelled(e.tfinger.fingerId)) g.input->cancelTouch(e.tfinger.fingerId, world);
        else {
            mouseToDrawingPixels(e, g.window, g.fit);
            g.input->handle(e, world, g.fit);
        }
    }
    g.cancelledTouches.clear();
    applySettings(g);
    g.input->beforeFrame(world);

    double now = nowSeconds();
    double seconds = std::min(now - g.lastSeconds, kLongestFrame);
    g.lastSeconds = now;
    g.recorder->frameTime(static_cast<float>(seconds));
    world.runFrame(static_cast<float>(seconds));
    g.recorder->frameDone(world);
    for (const Touch& t : world.input().touches()) ++g.touchesListed[static_cast<int>(t.phase)];
    SDL_RenderPresent(g.target);
    ++g.frames;
    if (g.frames == 1) EM_ASM(if (Module.onFirstFrame) Module.onFirstFrame(););
}

int fail(const std::string& what) {
    logError(what);
    EM_ASM({ if (Module.onGameFailed) Module.onGameFailed(UTF8ToString($0)); }, what.c_str());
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
    if (game) pageLeft(*game);
}
EMSCRIPTEN_KEEPALIVE void dustup_page_back() {
    if (game) pageBack(*game);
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
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) return fail(std::string("cannot start SDL: ") + SDL_GetError());

    auto* g = new WebGame;
    game = g;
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
    // The browser holds the sound back until the first tap; the page resumes it then.
    g->mixer = std::make_unique<AudioMixer>(g->session->assets().root());
    if (g->mixer->opened()) world.setAudioOutput(g->mixer.get());
    else logWarning("playing without sound (" + g->mixer->error() + ")");

    g->screens = std::make_unique<ServiceScreens>(&g->session->adsService(), &g->session->gameServices());
    g->recorder = std::make_unique<ReplayRecorder>(std::vector<std::filesystem::path>{kReplayFile});
    g->input = std::make_unique<InputMapper>(g->screens.get(), g->recorder.get());
    g->renderer = std::make_unique<Renderer>(g->target, &g->session->assets());
    g->renderer->serviceScreens = g->screens.get();
    world.drawHook = [g] { g->renderer->draw(g->session->world(), g->fit); };
    emscripten_set_touchcancel_callback("#canvas", nullptr, EM_FALSE, noteCancelledTouches);

    measureCanvas(*g);
    // The same header and the same start as a native `dustup play`'s replay, so that the native
    // `dustup replay` plays it.
    g->recorder->begin(*g->session);
    g->session->start();
    g->lastSeconds = nowSeconds();
    // The browser calls frame() at its display rate; main returns to it here and never resumes.
    emscripten_set_main_loop(frame, 0, 1);
    return 0;
}
