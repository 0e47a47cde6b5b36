/*
 * Maps SDL's touch ids to the small finger numbers that Input works with. A touch gets its number
 * when first seen and keeps it in slots_ until release. A note in cancelled_ makes the end of that
 * touch a cancel instead of a lift.
 */
#include "frontend/TouchFingers.h"

#include <algorithm>

#include "platform/core/Input.h"

namespace dustup {

int TouchFingers::fingerFor(SDL_FingerID touch) {
    for (const Slot& s : slots_)
        if (s.touch == touch) return s.finger;
    int finger = nextFinger_;
    // Numbers go round, so a freed one isn't handed out again at once: with a limit of 10, 9 is
    // followed by 0.
    nextFinger_ = (nextFinger_ + 1) % fingerLimit_;
    slots_.push_back({touch, finger});
    return finger;
}

void TouchFingers::release(SDL_FingerID touch) {
    slots_.erase(std::remove_if(slots_.begin(), slots_.end(), [touch](const Slot& s) { return s.touch == touch; }),
                 slots_.end());
}

bool TouchFingers::takeCancelNote(SDL_FingerID touch) {
    auto it = std::find(cancelled_.begin(), cancelled_.end(), touch);
    if (it == cancelled_.end()) return false;
    // The note is used up, so a later touch with the same id ends normally.
    cancelled_.erase(it);
    return true;
}

void TouchFingers::down(SDL_FingerID touch, Vec2 at, Input& input) { input.fingerDown(fingerFor(touch), at); }

void TouchFingers::move(SDL_FingerID touch, Vec2 at, Input& input) { input.fingerMove(fingerFor(touch), at); }

void TouchFingers::cancel(SDL_FingerID touch, Input& input) {
    for (const Slot& s : slots_)
        if (s.touch == touch) input.fingerCancel(s.finger);
}

bool TouchFingers::up(SDL_FingerID touch, Vec2 at, Input& input) {
    const bool lifted = !takeCancelNote(touch);
    if (lifted) {
        int finger = fingerFor(touch);
        // The move comes first so that the finger lifts from its final position.
        input.fingerMove(finger, at);
        input.fingerUp(finger);
    } else {
        cancel(touch, input);
    }
    release(touch);
    return lifted;
}

void TouchFingers::forget(SDL_FingerID touch, Input& input) {
    if (takeCancelNote(touch)) cancel(touch, input);
    release(touch);
}

void TouchFingers::cancelAll(Input& input) {
    for (const Slot& s : slots_) input.fingerCancel(s.finger);
    slots_.clear();
}

}  // namespace dustup
