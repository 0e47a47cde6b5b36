#pragma once
// How the device's touches become the game's fingers, for the window and the web page alike:
// each touch the device names (SDL's finger id, which in the page is the browser's touch
// identifier) holds one finger of the world's input from its start to its lift. A touch the
// system takes away (the browser's touchcancel, which SDL reports as an ordinary lift) is noted
// by the page's touch callback before SDL's lift comes through, and reaches the game cancelled.
#include <SDL.h>

#include <vector>

#include "platform/base/Math.h"

namespace dustup {

class Input;

class TouchFingers {
public:
    // Finger ids of touches run from 0 to below this; the virtual fingers use those above.
    explicit TouchFingers(int firstVirtualFinger) : fingerLimit_(firstVirtualFinger) {}

    void down(SDL_FingerID touch, Vec2 at, Input& input);
    void move(SDL_FingerID touch, Vec2 at, Input& input);
    // The touch lifted at `at`, or cancelled when it was noted so; false for a cancel.
    bool up(SDL_FingerID touch, Vec2 at, Input& input);
    // The touch ended while a services page takes the taps: a noted cancel is the game's, a
    // lift is only forgotten.
    void forget(SDL_FingerID touch, Input& input);
    // Every touch down is cancelled and forgotten.
    void cancelAll(Input& input);

    // From the page's touchcancel callback, between frames: the touch's next lift is a cancel.
    void noteCancelled(SDL_FingerID touch) { cancelled_.push_back(touch); }
    // Once the frame's events are in: a note no lift has matched is dropped.
    void eventsTaken() { cancelled_.clear(); }

private:
    struct Slot {
        SDL_FingerID touch;
        int finger;
    };
    int fingerFor(SDL_FingerID touch);
    void release(SDL_FingerID touch);
    bool takeCancelNote(SDL_FingerID touch);
    void cancel(SDL_FingerID touch, Input& input);

    int fingerLimit_;
    std::vector<Slot> slots_;
    int nextFinger_ = 0;
    std::vector<SDL_FingerID> cancelled_;
};

}  // namespace dustup
