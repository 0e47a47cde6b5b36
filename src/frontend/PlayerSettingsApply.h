#pragma once
// Where the player's settings (platform/services/PlayerFiles.h) go: each to the part that plays
// by it. A new setting is its field there, its row on the settings panel (game/SettingsPanel)
// and one line in applyPlayerSettings (docs/runtime.md, "Adding a player setting").
#include <functional>

namespace dustup {

struct PlayerSettings;
class World;
class AudioMixer;
class InputMapper;
class Renderer;

// The consumers; any may be missing (no sound device; the page, where only the player's own
// tap may ask for full screen).
struct SettingsConsumers {
    World* world = nullptr;
    AudioMixer* mixer = nullptr;
    InputMapper* input = nullptr;
    Renderer* renderer = nullptr;
    std::function<void(bool on)> fullscreen;
    std::function<void(int frameCap)> frameCap;  // the window's pacing (the page follows the browser)
};

void applyPlayerSettings(const PlayerSettings& settings, const SettingsConsumers& to);

}  // namespace dustup
