#pragma once
// The game in a desktop window: the frame loop on real time, drawing, sound and input.
#include <chrono>
#include <functional>
#include <string>

union SDL_Event;

namespace dustup {

class World;
class AssetStore;
class ServiceScreens;
class PlayerFiles;
class ReplayRecorder;
class LiveReload;
struct EditMark;

// Plays the frames of a window run in place of the player and the real clock (a replay shown).
class WindowDriver {
public:
    virtual ~WindowDriver() = default;
    // A device event; none reaches the game while a driver plays.
    virtual void handle(const SDL_Event& event) = 0;
    // Plays the frames due after `realSeconds` more of real time: how many ran, -1 once done.
    virtual int playFrames(double realSeconds) = 0;
    // While true the player plays, as in `dustup play`: the events go to the game and its frames
    // run on real time, but for those the driver `claims` (its key to take the game back).
    virtual bool playing() const { return false; }
    virtual bool claims(const SDL_Event&) const { return false; }
};

// Where the time to the first presented frame goes: each phase's milliseconds, printed on one
// line with the resident memory once the first frame is presented.
class StartReport {
public:
    bool on = false;
    void mark(const char* phase);
    void print() const;

private:
    std::chrono::steady_clock::time_point last_ = std::chrono::steady_clock::now();
    std::string costs_;
};

struct WindowOptions {
    int width = 1280, height = 720;
    bool fullscreen = false;
    int frames = 0;          // stop after this many frames; 0 runs until quit
    std::string screenshot;  // PNG of the last frame, when set
    bool sound = true;
    int scene = 0;            // the scene shown first, entered through the menu
    int character = 1;        // chosen in the menu on the way to `scene`
    std::string servicesUrl;  // the services server the run signs in to; empty: the local services
    // The player's settings (volumes, keys, touch controls), saved again when the window changes
    // them (fullscreen); null: the defaults, nothing saved.
    PlayerFiles* playerFiles = nullptr;
    // Told of each frame and of what the player does to the game: the run's replay.
    ReplayRecorder* recorder = nullptr;
    // When set, plays the frames; the world's screen keeps the measure the driver gives it.
    WindowDriver* driver = nullptr;
    StartReport* startReport = nullptr;  // measures the start, when given
    bool watch = false;                  // `play --watch`: saved changes to the content are played at once
    // Looked at every frame when set (the play command makes it for `watch`): a rebuild makes the
    // textures and sounds anew; the problems of a change that does not load are shown.
    LiveReload* reload = nullptr;
    const EditMark* editMark = nullptr;  // drawn over the game: the scene editor's selection
};

// Opens the window, calls `start` once the world's screen has the window's measure (so that
// the first scene fits its camera to it), then runs `world` frame by frame on real time until
// the application quits, the window is closed or the frame count is reached. Returns the
// process exit code; with no display it says so in one line and returns 1. The services' pages
// in `screens` are drawn over the game and take the player's taps while they show.
int runWindow(World& world, AssetStore& assets, ServiceScreens& screens, const WindowOptions& options,
              const std::function<void()>& start);

}  // namespace dustup
