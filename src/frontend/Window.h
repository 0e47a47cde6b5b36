#pragma once
// The game in a desktop window: the frame loop on real time, drawing, sound and input.
#include <functional>
#include <string>

namespace dustup {

class World;
class AssetStore;
class ServiceScreens;
class PlayerFiles;

struct WindowOptions {
    int width = 1280, height = 720;
    bool fullscreen = false;
    int frames = 0;          // stop after this many frames; 0 runs until quit
    std::string screenshot;  // PNG of the last frame, when set
    bool sound = true;
    int scene = 0;      // the scene shown first, entered through the menu
    int character = 1;  // chosen in the menu on the way to `scene`
    // The player's settings (volumes, keys, touch controls), saved again when the window changes
    // them (fullscreen); null: the defaults, nothing saved.
    PlayerFiles* playerFiles = nullptr;
};

// Opens the window, calls `start` once the world's screen has the window's measure (so that
// the first scene fits its camera to it), then runs `world` frame by frame on real time until
// the application quits, the window is closed or the frame count is reached. Returns the
// process exit code; with no display it says so in one line and returns 1. The services' pages
// in `screens` are drawn over the game and take the player's taps while they show.
int runWindow(World& world, AssetStore& assets, ServiceScreens& screens, const WindowOptions& options,
              const std::function<void()>& start);

// "1280x720" to width and height; false for anything else.
bool parseSize(const std::string& text, int& width, int& height);

}  // namespace dustup
