#pragma once
// One frame of the player's game, the same code in the window and in the web page: the
// device's events in, the player's settings taken up, the replay recorder told, the world's
// frame (World::runFrame) and the picture presented. What differs stays with each front end:
// where the frames come from (the window's loop on real time, the browser's animation frames),
// the window's own keys and its fullscreen, the page's touch callbacks and back button.
#include <SDL.h>

#include "frontend/PlayerSettingsApply.h"

namespace dustup {

class World;
class InputMapper;
class Renderer;
class AudioMixer;
class PlayerFiles;
class ReplayRecorder;
class ServiceScreens;
struct ViewFit;

class FrameRunner {
public:
    struct Parts {
        World& world;
        SDL_Window* window;
        SDL_Renderer* target;
        InputMapper& input;
        Renderer& renderer;
        const ViewFit& fit;            // the front end's, kept to the window's measure by it
        AudioMixer* mixer = nullptr;   // none: no sound
        PlayerFiles* files = nullptr;  // none: the defaults, nothing taken up
        ReplayRecorder* recorder = nullptr;
        const ServiceScreens* screens = nullptr;
        // The settings' fullscreen, where the front end switches it itself.
        std::function<void(bool on)> fullscreen;
        // The settings' frame cap, where the front end paces its frames itself.
        std::function<void(int frameCap)> frameCap;
        // False while a replay is shown: it is paused by its recorded events only.
        bool pausesOnLostAttention = true;
    };
    explicit FrameRunner(Parts parts);

    // Before the frame's events (the screen may have changed since the last frame).
    void beginFrame();
    // The events every front end takes itself: F3 switches the debug overlay, the focus lost or
    // back is the player's attention. True when taken.
    bool takeOwnEvent(const SDL_Event& event);
    // One device event of the frame: the front end's own, else the input mapper's, with mouse
    // positions in drawing pixels.
    void handle(SDL_Event& event);
    // The player's attention left (the focus lost, the page hidden): a running level pauses, the
    // sound goes quiet and held keys are let go. Back again, the sound returns.
    void attentionLost();
    void attentionBack();
    // The player's settings taken up when they have changed; the touch controls shown while
    // they are played.
    void takeUpSettings();
    // The virtual fingers for the frame, then the world's frame of `seconds`, recorded.
    void runFrame(float seconds);
    void present() { SDL_RenderPresent(parts_.target); }

private:
    void focusChanged(bool lost);

    Parts parts_;
    SettingsConsumers consumers_;
    int settingsRevision_ = -1;
};

}  // namespace dustup
