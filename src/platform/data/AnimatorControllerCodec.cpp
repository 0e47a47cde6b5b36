// The level codec of an animator's controller (media/Animator.h): its states, each a clip of
// sprite frames with events, the state it enters first and the transitions between them.
#include <cmath>
#include <limits>
#include <nlohmann/json.hpp>

#include "platform/core/Object.h"
#include "platform/data/AssetStore.h"
#include "platform/data/LevelCodec.h"
#include "platform/media/Animator.h"

namespace dustup {

namespace {

using codec::got;

// An animation clip's frames per second.
constexpr double kMinFrameRate = 0.01, kMaxFrameRate = 1000;

// Gives the state's place in the list, or -1 when no state read so far has that name. Transitions
// use -1 for "any" too, so their reader must tell the two apart by the text.
int stateIndex(const AnimatorController& c, const std::string& name) {
    for (std::size_t i = 0; i < c.states.size(); ++i)
        if (c.states[i].name == name) return static_cast<int>(i);
    return -1;
}

// A problem of the state being read, named as far as its keys have named it.
std::string inState(const AnimatorState& st, const std::string& problem) {
    // The name is still empty when a faulty key comes before "name", since keys are read in the
    // order they are written.
    return "state '" + st.name + "': " + problem;
}

// "sprite": every frame of one sprite file.
std::string spriteFrames(const JsonValue& x, AnimatorState& st, ValueScope& scope) {
    if (!x.isString()) return inState(st, "sprite must be a sprite path");
    std::string e;
    // The count is 0 when the file can't be read, so the loop is skipped and the error in e is
    // returned. For a file of three frames the loop asks for path:0, path:1 and path:2. Frames are
    // appended, so a state with both "sprite" and "frames" gets both lists, in the order of the
    // keys.
    int n = scope.assets().spriteFrameCount(x.text, e);
    for (int i = 0; i < n && e.empty(); ++i)
        st.frames.push_back(scope.assets().sprite(x.text + ":" + std::to_string(i), e));
    return e.empty() ? e : inState(st, e);
}

// "frames": a list of sprite paths.
std::string listedFrames(const JsonValue& x, AnimatorState& st, ValueScope& scope) {
    if (!x.isArray()) return inState(st, "frames must be a list of sprite paths");
    for (const JsonValue& p : x.items) {
        if (!p.isString()) return inState(st, "frames must be a list of sprite paths");
        std::string e;
        // A path may end in a frame number: "x.sprite:2" is the third frame, and a path without
        // one is the first.
        SpriteRef sprite = scope.assets().sprite(p.text, e);
        if (!sprite) return inState(st, e);
        st.frames.push_back(std::move(sprite));
    }
    return {};
}

// "events": operations of a component on the animator's object, each called at a frame.
std::string stateEvents(const JsonValue& x, AnimatorState& st, const Component& owner) {
    if (!x.isArray()) return inState(st, "events must be a list");
    for (const JsonValue& ev : x.items) {
        const JsonValue* frame = ev.get("frame");
        const JsonValue* op = ev.get("operation");
        // The pointers are followed only after the null tests before them. Two members with both
        // keys found leaves no room for an extra or repeated key. The limit on the number keeps
        // the cast to int below defined; a negative frame passes here and is refused in readState.
        if (!ev.isObject() || ev.members.size() != 2 || !frame || !op || !frame->isNumber() || !frame->integral ||
            std::fabs(frame->number) > std::numeric_limits<int>::max() || !op->isString())
            return inState(st, "an event is {\"frame\": N, \"operation\": \"Name\"}");
        // The object's components are searched as they stand at this moment, so the one with the
        // operation must already be on the object. Only the operation's name is kept in the event,
        // not the component that has it.
        bool found = false;
        for (const auto& comp : owner.object().components())
            if (comp->kind() && comp->kind()->operation(op->text)) found = true;
        if (!found)
            return inState(st, "no component on '" + owner.object().path() + "' has an operation '" + op->text + "'");
        st.events.push_back({static_cast<int>(frame->number), op->text});
    }
    return {};
}

// Takes one key of a state and returns "" or the problem. Keys may come in any order, so a rule
// that joins two of them, such as events and frames, has to wait until readState has seen them
// all.
std::string stateKey(const JsonMember& m, AnimatorState& st, const Component& owner, ValueScope& scope) {
    const JsonValue& x = m.value;
    if (m.key == "name") {
        if (!x.isString() || x.text.empty()) return "a state's name must be a text";
        st.name = x.text;
    } else if (m.key == "frameRate") {
        // Written as a negated range so that a NaN, which fails both comparisons, is refused as
        // well. The lower bound also keeps the rate above zero.
        if (!x.isNumber() || !(x.number >= kMinFrameRate && x.number <= kMaxFrameRate))
            return inState(st, "frameRate must be a number" + codec::range(kMinFrameRate, kMaxFrameRate));
        st.frameRate = static_cast<float>(x.number);
    } else if (m.key == "loop") {
        if (!x.isBool()) return inState(st, "loop must be true or false");
        st.loop = x.boolean;
    } else if (m.key == "sprite") {
        return spriteFrames(x, st, scope);
    } else if (m.key == "frames") {
        return listedFrames(x, st, scope);
    } else if (m.key == "events") {
        return stateEvents(x, st, owner);
    } else {
        return "a state has no key '" + m.key + "'";
    }
    return {};
}

// One state of the list, added to `c` once read whole.
std::string readState(const JsonValue& s, AnimatorController& c, const Component& owner, ValueScope& scope) {
    if (!s.isObject()) return "a state must be an object" + got(s);
    AnimatorState st;
    for (const auto& m : s.members)
        if (std::string e = stateKey(m, st, owner, scope); !e.empty()) return e;
    if (st.name.empty()) return "every state needs a name";
    // Unique names let entry and transitions find exactly one state by name.
    if (stateIndex(c, st.name) >= 0) return "two states are named '" + st.name + "'";
    if (st.frames.empty()) return "state '" + st.name + "' has no frames";
    // Checked here because "events" may be written before the frames. A clip of 4 frames takes
    // events at 0 to 3; 4 and -1 are refused.
    for (const auto& ev : st.events)
        if (ev.frame < 0 || ev.frame >= static_cast<int>(st.frames.size()))
            return inState(st, "an event at frame " + std::to_string(ev.frame) + " of a clip of " +
                                   std::to_string(st.frames.size()) + " frames");
    // Transitions and the entry state hold positions in this list, so states must not be reordered
    // or removed after those are read.
    c.states.push_back(std::move(st));
    return {};
}

// Reads one transition, turning state names into indexes; it needs every state in `c` already.
// "is" may be left out, so the object must have exactly three members, or four with it.
std::string readTransition(const JsonValue& t, AnimatorController& c) {
    const JsonValue* from = t.get("from");
    const JsonValue* to = t.get("to");
    const JsonValue* when = t.get("when");
    const JsonValue* is = t.get("is");
    if (!t.isObject() || !from || !to || !when || !from->isString() || !to->isString() || !when->isString() ||
        (is && !is->isBool()) || t.members.size() != (is ? 4u : 3u))
        return "a transition is {\"from\": state or \"any\", \"to\": state, \"when\": parameter, "
               "\"is\": true or false}";
    AnimatorTransition tr;
    // Both "any" and an unknown name give -1 here; the test of the text two lines below lets only
    // "any" through.
    tr.from = from->text == "any" ? -1 : stateIndex(c, from->text);
    tr.to = stateIndex(c, to->text);
    if (from->text != "any" && tr.from < 0) return "a transition from an unknown state '" + from->text + "'";
    if (tr.to < 0) return "a transition to an unknown state '" + to->text + "'";
    tr.parameter = AnimatorParam(when->text);
    // Without "is" the transition waits for the parameter to be true.
    tr.value = is ? is->boolean : true;
    c.transitions.push_back(std::move(tr));
    return {};
}

// The states, then the entry state and the transitions, which name them.
std::string readController(const JsonValue& v, AnimatorController& c, const Component& owner, ValueScope& scope) {
    if (!v.isObject()) return "expected a controller object" + got(v);
    // Unknown keys are refused before anything is read, so a misspelt "transitions" is reported
    // instead of being passed over.
    for (const auto& m : v.members)
        if (m.key != "states" && m.key != "transitions" && m.key != "entry")
            return "a controller has no key '" + m.key + "'";
    const JsonValue* states = v.get("states");
    if (!states || !states->isArray() || states->items.empty()) return "a controller needs a list of states";
    // States come first whatever the order of the keys, because entry and transitions are looked
    // up among them.
    for (const JsonValue& s : states->items)
        if (std::string e = readState(s, c, owner, scope); !e.empty()) return e;
    // Without "entry" the controller keeps the entry state it was made with.
    if (const JsonValue* entry = v.get("entry")) {
        if (!entry->isString() || stateIndex(c, entry->text) < 0) return "entry must name one of the states";
        c.entryState = stateIndex(c, entry->text);
    }
    if (const JsonValue* transitions = v.get("transitions")) {
        if (!transitions->isArray()) return "transitions must be a list";
        for (const JsonValue& t : transitions->items)
            if (std::string e = readTransition(t, c); !e.empty()) return e;
    }
    return {};
}

// Sets the field from a level's value; null clears it. The controller is built apart and put in
// the field only once it has been read whole, so a problem leaves the field's earlier controller
// in place.
std::string write(const FieldInfo& f, Component& c, const JsonValue& v, ValueScope& scope) {
    auto& field = codec::at<AnimatorControllerRef>(f, c);
    if (v.isNull()) {
        field = nullptr;
        return {};
    }
    auto controller = std::make_shared<AnimatorController>();
    if (std::string e = readController(v, *controller, c, scope); !e.empty()) return e;
    field = std::move(controller);
    return {};
}

// The states' names.
nlohmann::json read(const FieldInfo& f, const Component& c) {
    // This is a summary and not what write() takes: states "idle" and "run" give {"states":
    // ["idle", "run"]}, and write() would refuse those texts because it wants an object for each
    // state.
    const auto& controller = codec::at<AnimatorControllerRef>(f, c);
    if (!controller) return nullptr;
    nlohmann::json states = nlohmann::json::array();
    for (const auto& s : controller->states) states.push_back(s.name);
    return {{"states", states}};
}

// Only a null field counts as empty; write() never stores a controller without states.
bool isEmpty(const FieldInfo& f, const Component& c) { return codec::at<AnimatorControllerRef>(f, c) == nullptr; }

constexpr LevelCodec kCodec{FieldType::AnimatorController, write, read, isEmpty};

}  // namespace

const LevelCodec& animatorControllerCodec() { return kCodec; }

}  // namespace dustup
