#include "frontend/Window.h"

#include <SDL.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <memory>
#include <utility>

#include "frontend/AudioMixer.h"
#include "frontend/FrameRunner.h"
#include "frontend/InputMapper.h"
#include "frontend/Renderer.h"
#include "frontend/Screenshot.h"
#include "frontend/VirtualPad.h"
#include "platform/base/DurableFile.h"
#include "platform/base/Logger.h"
#include "platform/base/ResidentMemory.h"
#include "platform/core/World.h"
#include "platform/data/AssetStore.h"
#include "platform/services/PlayerFiles.h"
#include "session/LiveReload.h"

namespace dustup {

namespace {

// Frames faster than this are paced down, for displays that do not wait for vertical sync.
constexpr int kMostFramesPerSecond = 240;

struct SdlSession {
    SDL_Window* window = nullptr;
    SDL_Renderer* target = nullptr;
    ~SdlSession() {
        if (target) SDL_DestroyRenderer(target);
        if (window) SDL_DestroyWindow(window);
        SDL_Quit();
    }
};

// A sound server or a sound card. Asking the sound libraries without either fills the terminal
// with their complaints.
bool soundDevicePresent() {
    if (std::getenv("SDL_AUDIODRIVER") || std::getenv("PULSE_SERVER")) return true;
    std::error_code ec;
    if (const char* run = std::getenv("XDG_RUNTIME_DIR"))
        if (std::filesystem::exists(std::filesystem::path(run) / "pulse", ec) ||
            std::filesystem::exists(std::filesystem::path(run) / "pipewire-0", ec))
            return true;
    return std::filesystem::exists("/dev/snd", ec);
}

// The display, the window and its renderer; false, having said why in one line, without them.
bool openWindow(SdlSession& sdl, const WindowOptions& options, StartReport& report) {
    // Without a display SDL would settle for its offscreen driver and draw into nothing; unless
    // a driver was asked for by name, only a real display will do.
    bool driverChosen = std::getenv("SDL_VIDEODRIVER") != nullptr;
    if (!driverChosen && !std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY"))
        SDL_SetHint(SDL_HINT_VIDEODRIVER, "KMSDRM");
    const char* driver = SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) == 0 ? SDL_GetCurrentVideoDriver() : nullptr;
    if (!driver || (!driverChosen && (!std::strcmp(driver, "offscreen") || !std::strcmp(driver, "dummy")))) {
        logError("no display to open a window on; run it under xvfb-run (xvfb-run -a dustup play)");
        return false;
    }
    // Controllers already plugged in announce themselves as events once this is up.
    SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER);
    loadControllerMappings();
    report.mark("video and controllers");
    Uint32 flags =
        SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI | (options.fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
    sdl.window = SDL_CreateWindow("Dustup", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, options.width,
                                  options.height, flags);
    if (!sdl.window) {
        logError(std::string("cannot open a window (") + SDL_GetError() + "); without a display run it under xvfb-run");
        return false;
    }
    report.mark("window");
    sdl.target = SDL_CreateRenderer(sdl.window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
    if (!sdl.target) sdl.target = SDL_CreateRenderer(sdl.window, -1, SDL_RENDERER_SOFTWARE);
    if (!sdl.target) {
        logError(std::string("cannot draw into the window: ") + SDL_GetError());
        return false;
    }
    report.mark("renderer");
    return true;
}

// The mixer, when sound is asked for and a device takes it; the game plays on without.
std::unique_ptr<AudioMixer> openSound(World& world, AssetStore& assets, bool sound) {
    std::unique_ptr<AudioMixer> mixer;
    if (sound && !soundDevicePresent()) {
        logWarning("no sound device; playing without sound");
    } else if (sound) {
        mixer = std::make_unique<AudioMixer>();
        if (mixer->opened())
            world.setAudioOutput(mixer.get());
        else
            logWarning("playing without sound (" + mixer->error() + ")");
    }
    return mixer;
}

// The world's screen takes the window's current measure.
void fitToWindow(SDL_Renderer* target, World& world, ViewFit& fit) {
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(target, &w, &h);
    fit = ViewFit::forWindow(w, h, world.screenScaling());
    world.screen() = {fit.screenWidth, fit.screenHeight};
}

// A driven window draws the world's screen as it is, scaled to the window by SDL.
void fitToDriver(SDL_Renderer* target, World& world, ViewFit& fit) {
    fit = ViewFit::exact(world.screen().width, world.screen().height);
    SDL_RenderSetLogicalSize(target, fit.windowWidth, fit.windowHeight);
}

// Real time between frames, paced down to the shortest frame.
class FrameClock {
public:
    double next(double shortestFrame) {
        Uint64 now = SDL_GetPerformanceCounter();
        double seconds = static_cast<double>(now - last_) / ticksPerSecond_;
        if (seconds < shortestFrame) {
            SDL_Delay(static_cast<Uint32>((shortestFrame - seconds) * 1000.0) + 1);
            now = SDL_GetPerformanceCounter();
            seconds = static_cast<double>(now - last_) / ticksPerSecond_;
        }
        last_ = now;
        return seconds;
    }

private:
    double ticksPerSecond_ = static_cast<double>(SDL_GetPerformanceFrequency());
    Uint64 last_ = SDL_GetPerformanceCounter();
};

bool isFullscreen(SDL_Window* window) { return (SDL_GetWindowFlags(window) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0; }

void setFullscreen(SDL_Window* window, bool on) {
    if (isFullscreen(window) != on) SDL_SetWindowFullscreen(window, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
}

// What the window does itself, around the frame every front end runs (FrameRunner).
class WindowControls {
public:
    WindowControls(SDL_Window* window, FrameRunner& runner, const WindowOptions& options)
        : window_(window), runner_(runner), files_(options.playerFiles), driver_(options.driver) {}

    // The events since the last frame (a virtual pad's, when a test plays one): the window's own
    // keys (F11 or Alt+Enter fullscreen, F12 a screenshot) here, the rest to the frame runner, or,
    // while a driver plays, to it; false once the window is asked to close.
    bool takeEvents() {
        if (pad_) pad_->play();
        bool open = true;
        SDL_Event e;
        while (SDL_PollEvent(&e)) {
            if (e.type == SDL_QUIT) open = false;
            if (e.type == SDL_KEYDOWN && !e.key.repeat && fullscreenKey(e.key.keysym)) continue;
            if (e.type == SDL_KEYDOWN && !e.key.repeat && e.key.keysym.scancode == SDL_SCANCODE_F12) {
                screenshotAsked_ = true;
                continue;
            }
            if (!driver_ || (driver_->playing() && !driver_->claims(e)))
                runner_.handle(e);
            else if (!runner_.takeOwnEvent(e))
                driver_->handle(e);
        }
        return open;
    }

    // Whether F12 was pressed since the last frame's picture was drawn (then the picture is
    // to be saved before it is presented).
    bool takeScreenshotAsk() { return std::exchange(screenshotAsked_, false); }

private:
    bool fullscreenKey(const SDL_Keysym& key) {
        bool altEnter =
            (key.scancode == SDL_SCANCODE_RETURN || key.scancode == SDL_SCANCODE_KP_ENTER) && (key.mod & KMOD_ALT);
        if (key.scancode != SDL_SCANCODE_F11 && !altEnter) return false;
        toggleFullscreen();
        return true;
    }

    void toggleFullscreen() {
        bool fullscreen = isFullscreen(window_);
        setFullscreen(window_, !fullscreen);
        if (!files_) return;
        files_->settings().fullscreen = !fullscreen;
        files_->settingsChanged();
        if (std::string problem = files_->saveSettings(); !problem.empty()) logWarning(problem);
    }

    SDL_Window* window_;
    FrameRunner& runner_;
    PlayerFiles* files_;
    WindowDriver* driver_;
    std::unique_ptr<VirtualPad> pad_ = VirtualPad::fromEnvironment();  // a test hook
    bool screenshotAsked_ = false;
};

// The window's icon: the first character's picture.
void setIcon(SDL_Window* window, AssetStore& assets) {
    std::string error;
    SpriteRef sprite = assets.sprite("sprites/good.sprite", error);
    if (!sprite || sprite->rgba.empty()) return;
    SDL_Surface* icon =
        SDL_CreateRGBSurfaceWithFormatFrom(const_cast<std::uint32_t*>(sprite->rgba.data()), sprite->width,
                                           sprite->height, 32, sprite->width * 4, SDL_PIXELFORMAT_RGBA32);
    if (!icon) return;
    SDL_SetWindowIcon(window, icon);
    SDL_FreeSurface(icon);
}

// The player's frame cap: 0 waits for the display's refresh, a number paces the frames to it.
struct FramePacing {
    double shortestFrame = 1.0 / kMostFramesPerSecond;

    void apply(SDL_Renderer* target, int frameCap) {
        SDL_RenderSetVSync(target, frameCap == 0 ? 1 : 0);
        shortestFrame = 1.0 / (frameCap > 0 ? frameCap : kMostFramesPerSecond);
    }
};

// One frame of the player's game on real time; false once a driver has no more frames.
bool playFrame(World& world, FrameRunner& runner, Renderer& renderer, const ViewFit& fit, double seconds,
               const WindowOptions& options) {
    if (options.driver && !options.driver->playing()) {
        int played = options.driver->playFrames(seconds);
        if (played == 0) renderer.draw(world, fit);  // paused: the same picture again
        return played >= 0;
    }
    runner.runFrame(static_cast<float>(seconds));
    return true;
}

bool saveScreenshot(SDL_Renderer* target, const std::string& file) {
    std::string error;
    if (saveRendererPng(target, file, error)) return true;
    logError("cannot save " + file + ": " + error);
    return false;
}

// F12: the frame drawn, saved into the player's pictures folder; a failure is logged and the
// game goes on.
void saveToPictures(SDL_Renderer* target) {
    std::filesystem::path folder = userPicturesDirectory();
    std::error_code ec;
    if (folder.empty()) {
        logWarning("no pictures folder (neither XDG_PICTURES_DIR nor HOME is set); no screenshot");
        return;
    }
    std::filesystem::create_directories(folder, ec);
    const std::filesystem::path file = newScreenshotPath(folder, std::time(nullptr));
    std::string error;
    if (saveRendererPng(target, file.string(), error))
        logInfo("screenshot saved as " + file.string());
    else
        logWarning("cannot save the screenshot " + file.string() + ": " + error);
}

}  // namespace

void StartReport::mark(const char* phase) {
    if (!on) return;
    auto now = std::chrono::steady_clock::now();
    char text[64];
    std::snprintf(text, sizeof text, "%s%s %.1f ms", costs_.empty() ? "" : ", ", phase,
                  std::chrono::duration<double, std::milli>(now - last_).count());
    costs_ += text;
    last_ = now;
}

void StartReport::print() const {
    if (!on) return;
    std::printf("first frame presented: %s; resident %ld kB\n", costs_.c_str(), residentKb());
    std::fflush(stdout);
}

namespace {

// A saved change to the content: textures and sounds are made again from what was read.
void takeUpReload(LiveReload* reload, Renderer& renderer, AudioMixer* mixer) {
    if (!reload) return;
    const double now = std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
    if (reload->poll(now)) {
        renderer.forgetTextures();
        if (mixer) mixer->reload();
    }
    renderer.contentProblems = &reload->problems();
}

}  // namespace

int runWindow(World& world, AssetStore& assets, ServiceScreens& screens, const WindowOptions& options,
              const std::function<void()>& start) {
    StartReport unreported;
    StartReport& report = options.startReport ? *options.startReport : unreported;
    SdlSession sdl;
    if (!openWindow(sdl, options, report)) return 1;
    setIcon(sdl.window, assets);
    std::unique_ptr<AudioMixer> mixer = openSound(world, assets, options.sound);
    report.mark("sound");
    InputMapper input(&screens, options.recorder);
    Renderer renderer(sdl.target, &assets);
    renderer.serviceScreens = &screens;
    renderer.editMark = options.editMark;
    ViewFit fit;
    FramePacing pacing;
    FrameRunner runner({.world = world,
                        .window = sdl.window,
                        .target = sdl.target,
                        .input = input,
                        .renderer = renderer,
                        .fit = fit,
                        .mixer = mixer.get(),
                        .files = options.playerFiles,
                        .recorder = options.recorder,
                        .screens = &screens,
                        .fullscreen = [&sdl](bool on) { setFullscreen(sdl.window, on); },
                        .frameCap = [&sdl, &pacing](int cap) { pacing.apply(sdl.target, cap); },
                        .pausesOnLostAttention = options.driver == nullptr});
    WindowControls controls(sdl.window, runner, options);
    world.drawHook = [&] { renderer.draw(world, fit); };
    auto refit = [&] { (options.driver ? fitToDriver : fitToWindow)(sdl.target, world, fit); };
    refit();
    if (start) start();
    report.mark("menu scene");

    FrameClock clock;
    int exitCode = 0;
    for (int frame = 1;; ++frame) {
        refit();
        runner.beginFrame();
        if (!controls.takeEvents() || world.application().quitRequested()) break;
        runner.takeUpSettings();
        takeUpReload(options.reload, renderer, mixer.get());
        if (!playFrame(world, runner, renderer, fit, clock.next(pacing.shortestFrame), options)) break;
        if (frame == 1) report.mark("first frame");
        bool lastFrame = options.frames > 0 && frame >= options.frames;
        if (lastFrame && !options.screenshot.empty() && !saveScreenshot(sdl.target, options.screenshot)) exitCode = 1;
        if (controls.takeScreenshotAsk()) saveToPictures(sdl.target);
        runner.present();
        if (frame == 1) {
            report.mark("present");
            report.print();
        }
        if (lastFrame || world.application().quitRequested()) break;
    }
    world.drawHook = nullptr;
    world.setAudioOutput(nullptr);
    return exitCode;
}

}  // namespace dustup
