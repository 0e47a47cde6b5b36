#pragma once
// Animator: bool parameters set by name, a controller of states with sprite clips, transitions
// on those parameters and events that call a public operation on the animator's object. The
// runtime advances every enabled animator once a frame; a switched-off one freezes.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/base/Assets.h"
#include "platform/core/Component.h"
#include "platform/core/Kind.h"

namespace dustup {

class SpriteRenderer;

// A parameter name hashed once, so that setting it every step compares integers.
class AnimatorParam {
public:
    explicit AnimatorParam(std::string_view name);
    std::uint64_t hash() const { return hash_; }
    const std::string& name() const { return name_; }

private:
    std::string name_;
    std::uint64_t hash_;
};

struct AnimatorState {
    struct Event {
        int frame = 0;          // fires each time the clip reaches this frame
        std::string operation;  // a public operation of a component on the animator's object
    };
    std::string name;
    std::vector<SpriteRef> frames;  // at least one
    float frameRate = 12;           // frames per second
    bool loop = true;               // otherwise the clip holds its last frame
    std::vector<Event> events;
};

struct AnimatorTransition {
    int from = -1;  // a state index; -1 for any state other than `to`
    int to = 0;
    AnimatorParam parameter{""};
    bool value = true;  // taken when the parameter has this value
};

// Shared, read-only: copies of an animator share their controller.
struct AnimatorController {
    std::vector<AnimatorState> states;
    std::vector<AnimatorTransition> transitions;  // the first one that applies is taken
    int entryState = 0;
};
using AnimatorControllerRef = std::shared_ptr<const AnimatorController>;

// Copies share the controller; it names no object.
template <>
struct FieldCodec<AnimatorControllerRef> : PlainCodec<AnimatorControllerRef, FieldType::AnimatorController> {};

class Animator : public Component {
public:
    AnimatorControllerRef controller;

    void setBool(const AnimatorParam& p, bool value);
    void setBool(std::string_view name, bool value) { setBool(AnimatorParam(name), value); }
    bool getBool(const AnimatorParam& p) const;
    bool getBool(std::string_view name) const { return getBool(AnimatorParam(name)); }

    // The animation moment of a frame: follow the transitions, move the clip on by `seconds`,
    // fire the events of every frame reached and show the current frame.
    void advance(float seconds);
    // -1 before the first advance.
    int stateIndex() const { return state_; }
    const std::string& stateName() const;
    int frameIndex() const;

protected:
    void onEnterScene() override;
    void onLeaveScene() override;

private:
    struct Param {
        std::uint64_t hash;
        std::string name;
        bool value;
    };
    // An event resolved to the components of the object that carry its operation.
    struct EventCall {
        int state;
        int frame;
        Component* component;
        const std::function<void(Component&)>* operation;
    };

    void enter(int state);
    void show(long frame);

    std::vector<Param> params_;
    std::vector<EventCall> calls_;
    SpriteRenderer* renderer_ = nullptr;
    int state_ = -1;
    float stateTime_ = 0;
    long shownFrame_ = -1;  // frames reached since the state was entered, minus one
};

}  // namespace dustup
