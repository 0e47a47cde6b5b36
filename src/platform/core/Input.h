#pragma once
// Touch input. The platform reports fingers going down, moving and lifting; at the start of
// each frame the runtime fixes that frame's touch list with one phase per touch.
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/base/Math.h"

namespace dustup {

enum class TouchPhase { Began, Moved, Stationary, Ended, Cancelled };

struct Touch {
    int fingerId = 0;
    Vec2 position;  // screen pixels, (0, 0) at the bottom left
    TouchPhase phase = TouchPhase::Began;
};

// Told of every change the platform makes to the fingers, and of the keys it passes on (a
// replay recorder).
class InputObserver {
public:
    virtual ~InputObserver() = default;
    virtual void fingerDown(int fingerId, Vec2 position) = 0;
    virtual void fingerMove(int fingerId, Vec2 position) = 0;
    virtual void fingerUp(int fingerId) = 0;
    virtual void fingerCancel(int fingerId) = 0;
    virtual void keyPressed(const std::string& name) = 0;
};

class Input {
public:
    // Platform side: finger events between frames.
    void fingerDown(int fingerId, Vec2 position);
    void fingerMove(int fingerId, Vec2 position);
    void fingerUp(int fingerId);
    void fingerCancel(int fingerId);
    bool fingerIsDown(int fingerId) const;
    // Calls that change nothing (a finger already down, a move to where it is) are not told.
    void setObserver(InputObserver* observer) { observer_ = observer; }

    // Game side: this frame's list. Touch 0 is the first listed (the finger down longest).
    int touchCount() const { return static_cast<int>(touches_.size()); }
    const Touch& touch(int index) const;
    const std::vector<Touch>& touches() const { return touches_; }
    // The touches that are play's: every touch of the list except those that began on a button
    // (a button's finger presses it and does nothing else). Touch 0 is the first listed.
    int playTouchCount() const { return static_cast<int>(playTouches_.size()); }
    const Touch& playTouch(int index) const;
    const std::vector<Touch>& playTouches() const { return playTouches_; }
    // The runtime marks a finger that began on a button; it stays the button's until lifted.
    void claimForButton(int fingerId);

    // Fixes the touch list for a new frame. With `carryUnseen`, a began, ended or cancelled
    // phase that no physics step has read yet is listed again, frame after frame, until a
    // frame that holds a step; so a frame without a step cannot swallow a tap.
    void beginFrame(bool carryUnseen);
    // A physics step has read this frame's list.
    void markSeenByStep() { seenByStep_ = true; }

    // Keys, for rebinding them: while the game listens, the platform passes on the name of each
    // key pressed ("Space") instead of acting on it, and the game reads the last one pressed
    // before the frame began.
    void setListeningForKey(bool on) { listeningForKey_ = on; }
    bool listeningForKey() const { return listeningForKey_; }
    void keyPressed(std::string name) {
        if (observer_) observer_->keyPressed(name);
        pendingKey_ = std::move(name);
    }
    const std::string& pressedKey() const { return pressedKey_; }
    // A controller's button is passed on the same way, as this prefix and its name ("pad a").
    static constexpr std::string_view kPadButtonPrefix = "pad ";

    // The device played last: the controls the game names are named on it (a touch names none).
    enum class Device { Touch, Keyboard, Pad };
    void setDeviceInUse(Device device) { deviceInUse_ = device; }
    Device deviceInUse() const { return deviceInUse_; }
    bool padInUse() const { return deviceInUse_ == Device::Pad; }

    // Rumble: the game asks for one (0 to 1, for `seconds`), the strongest asked since the front
    // end last took it is kept; the front end says whether it can rumble at all.
    void requestRumble(float strength, float seconds) {
        if (strength > rumbleStrength_) rumbleStrength_ = strength, rumbleSeconds_ = seconds;
    }
    bool takeRumble(float& strength, float& seconds) {
        if (rumbleStrength_ <= 0) return false;
        strength = rumbleStrength_, seconds = rumbleSeconds_;
        rumbleStrength_ = rumbleSeconds_ = 0;
        return true;
    }
    void setRumbleAvailable(bool on) { rumbleAvailable_ = on; }
    bool rumbleAvailable() const { return rumbleAvailable_; }

    // The player's touch-control size: on-screen controls are drawn and touched at their
    // laid-out size times this (0.5 to 2).
    void setTouchControlScale(float scale) { touchControlScale_ = scale; }
    float touchControlScale() const { return touchControlScale_; }

private:
    struct Finger {
        int id = 0;
        Vec2 position;
        Vec2 listedPosition;
        TouchPhase listedPhase = TouchPhase::Began;
        bool listed = false;  // has appeared in a touch list
        bool lifted = false;
        bool cancelled = false;
        bool onButton = false;
    };
    Finger* findFinger(int fingerId);

    std::vector<Finger> fingers_;
    // Where each finger that is down (not lifted or cancelled) is in fingers_, so that a finger
    // is found in constant time however many a frame holds.
    std::unordered_map<int, std::uint32_t> down_;
    std::vector<Touch> touches_;
    std::vector<Touch> playTouches_;
    bool seenByStep_ = false;
    bool listeningForKey_ = false;
    float touchControlScale_ = 1;
    Device deviceInUse_ = Device::Touch;
    bool rumbleAvailable_ = false;
    float rumbleStrength_ = 0, rumbleSeconds_ = 0;
    std::string pendingKey_, pressedKey_;
    InputObserver* observer_ = nullptr;
};

}  // namespace dustup
