/*
 * Turns the JSON text of a scenario into typed step records, collecting every problem with its
 * line instead of stopping at the first. readScenario loads a file and passes its text to
 * readScenarioText, which parses it, runs one ScriptReader over the document and succeeds only if
 * no problem was added. The reader checks the scenario's own keys, then takes the steps in order,
 * finding each step's parser in a table by its first key. Track filters and kept names carry over
 * from step to step, so a step can refer only to what comes before it. Kinds must be registered
 * before reading, since kind names are looked up here.
 */
#include "tools/ScenarioScript.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdint>
#include <set>
#include <tuple>

#include "platform/base/TextFile.h"
#include "platform/core/Kind.h"
#include "platform/core/Object.h"
#include "platform/data/FieldValue.h"
#include "platform/data/Settings.h"
#include "platform/services/LocalAdsService.h"

namespace dustup {

// A part that is not set is no condition, so a filter with nothing set matches every object. With
// both `tag` and `tags` set, the object's tag must equal the one and also be in the list.
bool NameTagFilter::matches(const Object& o) const {
    return (!name || o.name == *name) && (!tag || o.tag == *tag) &&
           (tags.empty() || std::find(tags.begin(), tags.end(), o.tag) != tags.end());
}

// The pointer is into this observation and lasts only as long as it does. Null means that the
// source does not look up an object by path, as with a count or the clock.
const std::string* Observation::objectPath() const {
    switch (source) {
        case Source::Field:
            return &target.object;
        case Source::Active:
        case Source::Position:
        case Source::InView:
        case Source::Plays:
            return &path;
        default:
            return nullptr;
    }
}

// Overwrites only what the scenario gave; everything else in `s` stays as the caller set it. The
// ads block is kept as JSON until now because it has to be read over the real settings, not over
// defaults.
void ScenarioSettings::applyTo(Settings& s) const {
    if (seed) s.world.seed = *seed;
    if (frameTime) s.world.headlessFrameTime = *frameTime;
    if (stepLength) s.world.stepLength = *stepLength;
    if (signedIn) s.services.signedIn = *signedIn;
    if (screen) s.world.screen.width = screen->first, s.world.screen.height = screen->second;
    std::string unused;  // the block was checked when the scenario was read
    if (ads) readAdsSettings(*ads, s.world.ads, s.localAds, unused);
}

namespace {

// What a scenario may ask for (docs/limits.md).
constexpr int kMaxStepFrames = 10000000;  // in one frames step: over two days at 0.02 s
// At 0.02 s a frame this is 200000 / 0.02 = 10000000 frames, the same as the most that a frames
// step may ask for.
constexpr int kMaxStepSeconds = 200000;   // in one seconds, walkTo or shootAt step
constexpr int kMaxFinger = 1000;
constexpr int kMaxScreenSide = 16384;
constexpr int kMaxSceneIndex = 1000000;

// The tail of a range message. It prints the number in `v`, so call it only for a value known to
// be a number.
std::string got(const JsonValue& v) { return ", got " + numberText(v.number); }

// A new scenario key must be added here as well as read in readStart, readSettings or script;
// otherwise it is reported as unknown even though it is read.
bool isScenarioKey(std::string_view key) {
    for (std::string_view k : {"start", "seed", "frameTime", "stepLength", "screen", "signedIn", "ads", "steps"})
        if (key == k) return true;
    return false;
}

// Reads one scenario document, noting every problem and going on past it. Values are read
// through the helpers at the top, so that what a step accepts is decided in one place.
class ScriptReader {
public:
    // Keeps a reference to the caller's list, which must outlive the reader. The file name is
    // stored because each problem carries it.
    ScriptReader(std::string file, std::vector<LevelProblem>& problems) : file_(std::move(file)), problems_(problems) {}

    ScenarioScript script(const JsonValue& doc);

private:
    using StepParser = std::optional<StepAction> (ScriptReader::*)(const JsonMember& action, const JsonValue& step);
    // One row of the step table: the key that names a step and the member function that reads it.
    // A parser returns nothing after reporting its own problem, so the caller adds no message.
    struct StepSyntax {
        std::string_view name;
        StepParser parse;
        bool takesExpectation = false;  // the step may have keys beside its action
    };
    static const StepSyntax kSteps[];

    // Values. Optional numbers of another kind keep their defaults; numbers out of their range
    // are problems (docs/limits.md), so that nothing past them reaches a cast or a clock.
    void problem(int line, std::string message) { problems_.push_back({file_, line, "", std::move(message)}); }
    // A missing value and one that is not a string look the same in the result. Callers that must
    // tell them apart test the pointer themselves.
    static std::optional<std::string> text(const JsonValue* v) {
        return v && v->isString() ? std::optional<std::string>(v->text) : std::nullopt;
    }
    // Both bounds are included. A missing key or a value that is not a number gives nothing
    // without a problem; a number out of range, or a fraction where `whole` is asked, gives
    // nothing and is reported. So "finger": "2" quietly falls back to the default, while "finger":
    // 2.5 is a problem.
    std::optional<double> numberAt(const JsonValue& target, const char* key, double min, double max,
                                   bool whole = false) {
        const JsonValue* v = target.get(key);
        if (!v || !v->isNumber()) return std::nullopt;
        // The range test is a negated "inside" rather than two "outside" tests, so a NaN, for
        // which every comparison is false, is refused too.
        if ((whole && !v->integral) || !(v->number >= min && v->number <= max)) {
            problem(v->line, std::string(key) + ": expected a " + (whole ? "whole number" : "number") + " from " +
                                 numberText(min) + " to " + numberText(max) + got(*v));
            return std::nullopt;
        }
        return v->number;
    }
    // After an out-of-range number the fallback is still returned and the step is still built. The
    // reported problem is what makes the whole reading fail.
    float number(const JsonValue& target, const char* key, float fallback, double min, double max) {
        return static_cast<float>(numberAt(target, key, min, max).value_or(fallback));
    }
    // Without a "finger" key the step uses finger 0. The limit of 1000 is checked before the cast
    // to int.
    int finger(const JsonValue& target) {
        return static_cast<int>(numberAt(target, "finger", 0, kMaxFinger, true).value_or(0));
    }
    // [x, y], each within the level-data number limit.
    std::optional<Vec2> point(const JsonValue* p) {
        // A wrong shape returns nothing without a problem, because only the caller knows which key
        // was meant and whether it was needed.
        if (!p || !p->isArray() || p->items.size() != 2 || !p->items[0].isNumber() || !p->items[1].isNumber())
            return std::nullopt;
        float xy[2];
        // An empty string from the check means both numbers are in range. A number past the limit
        // is reported here, and a caller that requires the point then adds its own message.
        if (std::string e = numbersWithin(*p, 2, 2, -kLevelNumberLimit, kLevelNumberLimit, "[x, y]", xy); !e.empty()) {
            problem(p->line, e);
            return std::nullopt;
        }
        return Vec2{xy[0], xy[1]};
    }
    std::optional<std::string> objectPath(const JsonValue* v, int line);
    std::optional<ComponentTarget> componentTarget(const JsonValue& v);
    std::optional<std::string> fieldName(const JsonValue& v);
    std::optional<NameTagFilter> filter(const JsonValue& v, int line, const char* needs);

    // The scenario's own keys.
    void readStart(const JsonValue& doc, ScenarioScript& s);
    void readSettings(const JsonValue& doc, ScenarioSettings& s);
    std::optional<ScenarioStep> step(const JsonValue& st, int index);

    // Steps.
    std::optional<StepAction> frames(const JsonMember& action, const JsonValue&);
    std::optional<StepAction> press(const JsonMember& action, const JsonValue&);
    std::optional<StepAction> call(const JsonMember& action, const JsonValue&);
    std::optional<StepAction> set(const JsonMember& action, const JsonValue&);
    std::optional<StepAction> joystick(const JsonMember& action, const JsonValue&);
    std::optional<StepAction> fingerDownOrMove(const JsonMember& action, const JsonValue&);
    std::optional<StepAction> fingerUp(const JsonMember& action, const JsonValue&);
    std::optional<StepAction> spawn(const JsonMember& action, const JsonValue&);
    std::optional<StepAction> setActive(const JsonMember& action, const JsonValue&);
    std::optional<StepAction> tap(const JsonMember& action, const JsonValue&);
    std::optional<StepAction> walkTo(const JsonMember& action, const JsonValue&);
    std::optional<StepAction> shootAt(const JsonMember& action, const JsonValue&);
    std::optional<StepAction> bot(const JsonMember& action, const JsonValue&);
    std::optional<StepAction> track(const JsonMember& action, const JsonValue&);
    // Observe and always read the whole step, not just the action's value, because "expect",
    // "tolerance" and the like are written beside the action.
    std::optional<StepAction> observe(const JsonMember& action, const JsonValue& step);
    std::optional<StepAction> always(const JsonMember& action, const JsonValue& step);

    // Observations and expectations.
    bool onlyKeys(const JsonValue& st, std::initializer_list<std::string_view> keys, const char* stepName);
    std::optional<Observation> observation(const JsonValue& what);
    bool observationArguments(const JsonValue& what, std::string_view key, Observation& o);
    bool instanceArguments(const JsonValue& what, Observation& o);
    bool filterArguments(const JsonValue& what, Observation& o);
    std::optional<Expectation> expectation(const JsonValue& st);

    std::string file_;
    std::vector<LevelProblem>& problems_;
    std::vector<NameTagFilter> tracks_;  // of the track steps so far, for "seen"
    std::set<std::string> kept_;         // names given with "as" so far, for "expectChange"
};

// step() searches these rows by name. Frames and seconds share a parser, as do fingerDown and
// fingerMove, and those parsers look at the action's key to tell which one was written. Only the
// rows marked true may have further keys in the step.
const ScriptReader::StepSyntax ScriptReader::kSteps[] = {
    {"frames", &ScriptReader::frames},
    {"seconds", &ScriptReader::frames},
    {"press", &ScriptReader::press},
    {"call", &ScriptReader::call},
    {"set", &ScriptReader::set},
    {"setActive", &ScriptReader::setActive},
    {"joystick", &ScriptReader::joystick},
    {"fingerDown", &ScriptReader::fingerDownOrMove},
    {"fingerMove", &ScriptReader::fingerDownOrMove},
    {"fingerUp", &ScriptReader::fingerUp},
    {"spawn", &ScriptReader::spawn},
    {"tap", &ScriptReader::tap},
    {"walkTo", &ScriptReader::walkTo},
    {"shootAt", &ScriptReader::shootAt},
    {"bot", &ScriptReader::bot},
    {"track", &ScriptReader::track},
    {"observe", &ScriptReader::observe, true},
    {"always", &ScriptReader::always, true},
};

// The line is passed separately because `v` may be null when the key is missing. Only the type is
// checked: whether such an object exists depends on the scene at the time the step runs.
std::optional<std::string> ScriptReader::objectPath(const JsonValue* v, int line) {
    if (auto path = text(v)) return path;
    problem(line, "expected an object path");
    return std::nullopt;
}

// The kind must be a registered one, so a misspelt kind is found before anything runs. The
// object's path is only checked to be text.
std::optional<ComponentTarget> ScriptReader::componentTarget(const JsonValue& v) {
    const JsonValue* path = v.get("object");
    auto kind = text(v.get("kind"));
    // `path` is tested for presence only; objectPath then reports one that is not text. `kind` is
    // already empty for either fault.
    if (!path || !kind) {
        problem(v.line, "needs \"object\" and \"kind\"");
        return std::nullopt;
    }
    auto object = objectPath(path, v.line);
    if (!object) return std::nullopt;
    if (!Kind::find(*kind)) {
        problem(v.get("kind")->line, "no kind named '" + *kind + "'");
        return std::nullopt;
    }
    return ComponentTarget{*object, *kind};
}

// Checks that a name is given, not that the kind has such a field; a step using it can still fail
// when it runs.
std::optional<std::string> ScriptReader::fieldName(const JsonValue& v) {
    auto name = text(v.get("field"));
    if (!name) problem(v.line, "needs \"field\"");
    return name;
}

// At least one of the three keys must be there, and each one given must have the right type.
// `needs` is the whole message, worded by the caller for its own step.
std::optional<NameTagFilter> ScriptReader::filter(const JsonValue& v, int line, const char* needs) {
    const JsonValue* name = v.get("name");
    const JsonValue* tag = v.get("tag");
    const JsonValue* tags = v.get("tags");
    // An empty list is refused because NameTagFilter::matches takes empty `tags` as no condition,
    // so it would match every tag instead of none.
    bool tagsOk =
        !tags || (tags->isArray() && !tags->items.empty() &&
                  std::all_of(tags->items.begin(), tags->items.end(), [](const JsonValue& t) { return t.isString(); }));
    if ((!name && !tag && !tags) || (name && !name->isString()) || (tag && !tag->isString()) || !tagsOk) {
        problem(line, needs);
        return std::nullopt;
    }
    NameTagFilter f{text(name), text(tag), {}};
    if (tags)
        for (const JsonValue& t : tags->items) f.tags.push_back(t.text);
    return f;
}

// Goes on after a bad key, start or setting, so one reading shows as many problems as possible.
// What it returns may be only partly filled; the caller must judge by the problems, not by the
// script.
ScenarioScript ScriptReader::script(const JsonValue& doc) {
    ScenarioScript s;
    s.file = file_;
    if (!doc.isObject()) {
        problem(doc.line, "a scenario is a JSON object");
        return s;
    }
    for (const auto& m : doc.members)
        if (!isScenarioKey(m.key)) problem(m.line, "a scenario has no key '" + m.key + "'");
    readStart(doc, s);
    readSettings(doc, s.settings);
    const JsonValue* steps = doc.get("steps");
    if (!steps || !steps->isArray()) {
        problem(doc.line, "\"steps\" must be a list");
        return s;
    }
    // The index is the step's place in the written list. A step that fails to read is left out,
    // but the ones after it keep their numbers.
    for (std::size_t i = 0; i < steps->items.size(); ++i)
        if (auto st = step(steps->items[i], static_cast<int>(i))) s.steps.push_back(std::move(*st));
    return s;
}

// A start is required: with none, the problem is put on the document's own line. The bound on the
// number is tested before the cast, so the cast cannot overflow an int.
void ScriptReader::readStart(const JsonValue& doc, ScenarioScript& s) {
    const JsonValue* start = doc.get("start");
    if (start && start->isString())
        s.startFile = start->text;
    else if (start && start->isNumber() && start->integral && std::fabs(start->number) <= kMaxSceneIndex)
        s.startIndex = static_cast<int>(start->number);
    else
        problem(start ? start->line : doc.line, "\"start\" must be a build index or a scene file");
}

// A setting that is not given stays unset, which applyTo takes as "leave the session's value". The
// largest seed, 4294967295, is held exactly by a double, so the cast loses nothing.
void ScriptReader::readSettings(const JsonValue& doc, ScenarioSettings& s) {
    // The same ranges as the settings file's own keys.
    if (auto v = numberAt(doc, "seed", 0, UINT32_MAX, true)) s.seed = static_cast<std::uint32_t>(*v);
    // The two keys are read alike. A value that is not a number, or is zero or less, gets the
    // "positive number" message and is not tested against the range, so one value never gives two
    // problems.
    for (auto [key, out, min, max] : {std::tuple{"frameTime", &s.frameTime, kMinFrameTime, kMaxFrameTime},
                                      std::tuple{"stepLength", &s.stepLength, kMinStepLength, kMaxStepLength}}) {
        const JsonValue* v = doc.get(key);
        if (v && (!v->isNumber() || v->number <= 0))
            problem(v->line, std::string(key) + ": expected a positive number");
        else if (auto t = numberAt(doc, key, min, max))
            *out = static_cast<float>(*t);
    }
    if (const JsonValue* v = doc.get("signedIn")) {
        if (v->isBool())
            s.signedIn = v->boolean;
        else
            problem(v->line, "signedIn: expected true or false");
    }
    // Both sides must pass or neither is stored: [1280, 720] gives width 1280 and height 720,
    // while [1280, 0] is a problem and leaves the screen unset.
    if (const JsonValue* v = doc.get("screen")) {
        auto side = [](const JsonValue& x) {
            return x.isNumber() && x.integral && x.number >= 1 && x.number <= kMaxScreenSide;
        };
        if (v->isArray() && v->items.size() == 2 && side(v->items[0]) && side(v->items[1]))
            s.screen = {static_cast<int>(v->items[0].number), static_cast<int>(v->items[1].number)};
        else
            problem(v->line, "screen: expected [width, height], whole numbers of pixels from 1 to " +
                                 std::to_string(kMaxScreenSide));
    }
    if (const JsonValue* v = doc.get("ads")) {
        // Checked here over default settings: what the block says does not depend on them.
        Settings scratch;
        std::string error;
        // The same function reads the block here and in applyTo, so both agree on what is valid.
        // Only the JSON is kept; the scratch settings are dropped.
        if (readAdsSettings(toJson(*v), scratch.world.ads, scratch.localAds, error))
            s.ads = toJson(*v);
        else
            problem(v->line, "ads: " + error);
    }
}

// The first member names the action, so key order matters: in an observe step "observe" must come
// before "expect".
std::optional<ScenarioStep> ScriptReader::step(const JsonValue& st, int index) {
    if (!st.isObject() || st.members.empty()) {
        problem(st.line, "a step is an object such as {\"frames\": 1}");
        return std::nullopt;
    }
    const JsonMember& action = st.members.front();
    auto syntax =
        std::find_if(std::begin(kSteps), std::end(kSteps), [&](const StepSyntax& s) { return s.name == action.key; });
    bool takesExpectation = syntax != std::end(kSteps) && syntax->takesExpectation;
    // An unknown step counts as taking no further keys. If it has several, it is reported here for
    // the second one and not as an unknown step.
    if (!takesExpectation && st.members.size() > 1) {
        problem(st.members[1].line, "one action per step; '" + st.members[1].key + "' belongs to an observe step");
        return std::nullopt;
    }
    // Must come before the call below, which goes through `syntax` and needs it to point at a row.
    if (syntax == std::end(kSteps)) {
        problem(action.line, "unknown step '" + action.key + "'");
        return std::nullopt;
    }
    std::optional<StepAction> parsed = (this->*syntax->parse)(action, st);
    if (!parsed) return std::nullopt;
    return ScenarioStep{index, action.line, std::move(*parsed)};
}

// Reads both "frames" and "seconds". Negative values are refused for both, but a fraction only for
// frames: 2.5 is a valid number of seconds. The upper limit is tested before the cast to int.
std::optional<StepAction> ScriptReader::frames(const JsonMember& action, const JsonValue&) {
    const JsonValue& v = action.value;
    if (!v.isNumber() || v.number < 0) {
        problem(action.line, action.key + ": expected a count");
        return std::nullopt;
    }
    if (action.key == "frames") {
        if (!v.integral || v.number > kMaxStepFrames) {
            problem(action.line,
                    "frames: expected a whole number from 0 to " + std::to_string(kMaxStepFrames) + got(v));
            return std::nullopt;
        }
        return FramesStep{static_cast<int>(v.number)};
    }
    if (v.number > kMaxStepSeconds) {
        problem(action.line, "seconds: expected a number from 0 to " + std::to_string(kMaxStepSeconds) + got(v));
        return std::nullopt;
    }
    return SecondsStep{v.number};
}

std::optional<StepAction> ScriptReader::press(const JsonMember& action, const JsonValue&) {
    auto path = objectPath(&action.value, action.line);
    if (!path) return std::nullopt;
    return PressStep{*path};
}

std::optional<StepAction> ScriptReader::tap(const JsonMember& action, const JsonValue&) {
    auto path = objectPath(&action.value, action.line);
    if (!path) return std::nullopt;
    return TapStep{*path};
}

// The target and the operation are both read before either is tested, so a step lacking both
// reports both at once. The other parsers with several parts do the same where they can.
std::optional<StepAction> ScriptReader::call(const JsonMember& action, const JsonValue&) {
    auto target = componentTarget(action.value);
    auto operation = text(action.value.get("operation"));
    if (!operation) problem(action.line, "call needs \"operation\"");
    if (!target || !operation) return std::nullopt;
    return CallStep{*target, *operation};
}

// The value may be of any JSON type; it is not compared with the field's type here.
std::optional<StepAction> ScriptReader::set(const JsonMember& action, const JsonValue&) {
    const JsonValue& v = action.value;
    auto target = componentTarget(v);
    auto field = fieldName(v);
    const JsonValue* value = v.get("value");
    if (!value) problem(action.line, "set needs \"value\"");
    if (!target || !field || !value) return std::nullopt;
    return SetStep{*target, *field, *value};
}

// An axis left out is 0, so a step with only "object" puts the stick in the middle. Each axis runs
// from -1 to 1.
std::optional<StepAction> ScriptReader::joystick(const JsonMember& action, const JsonValue&) {
    const JsonValue& v = action.value;
    auto path = objectPath(v.get("object"), action.line);
    if (!path) return std::nullopt;
    return JoystickStep{*path, number(v, "horizontal", 0, -1, 1), number(v, "vertical", 0, -1, 1)};
}

std::optional<StepAction> ScriptReader::fingerDownOrMove(const JsonMember& action, const JsonValue&) {
    const JsonValue& v = action.value;
    const JsonValue* screen = v.get("screen");
    // With both keys written, "screen" is used and "world" is not read, even if the screen point
    // turns out to be bad. The flag stored with the point is true for world coordinates.
    auto at = point(screen ? screen : v.get("world"));
    if (!at) {
        problem(v.line, "needs \"screen\": [x, y] in pixels or \"world\": [x, y]");
        return std::nullopt;
    }
    return FingerStep{action.key == "fingerDown", finger(v), {*at, !screen}};
}

std::optional<StepAction> ScriptReader::fingerUp(const JsonMember& action, const JsonValue&) {
    return FingerUpStep{finger(action.value)};
}

std::optional<StepAction> ScriptReader::spawn(const JsonMember& action, const JsonValue&) {
    auto file = text(action.value.get("template"));
    auto atObject = text(action.value.get("at"));
    // When "at" is a text, "world" is not read and the point is only a filler that lets both forms
    // pass the same test. The object's path is stored beside it.
    auto at = atObject ? std::optional<Vec2>(Vec2{}) : point(action.value.get("world"));
    if (!file || !at) {
        problem(action.line,
                "spawn needs \"template\": a template file and \"world\": [x, y] or \"at\": an object path");
        return std::nullopt;
    }
    return SpawnStep{*file, *at, atObject};
}

std::optional<StepAction> ScriptReader::setActive(const JsonMember& action, const JsonValue&) {
    const JsonValue& v = action.value;
    auto path = objectPath(v.get("object"), action.line);
    const JsonValue* active = v.get("active");
    if (!active || !active->isBool()) problem(action.line, "setActive needs \"active\": true or false");
    if (!path || !active || !active->isBool()) return std::nullopt;
    return SetActiveStep{*path, active->boolean};
}

std::optional<StepAction> ScriptReader::walkTo(const JsonMember& action, const JsonValue&) {
    const JsonValue& v = action.value;
    const JsonValue* stick = v.get("joystick");
    const JsonValue* walker = v.get("object");
    auto target = point(v.get("world"));
    // Missing parts share one message that shows the whole form. The types of the two paths are
    // checked only after that, each with its own problem.
    if (!stick || !walker || !target) {
        problem(action.line, "walkTo needs \"object\": the walker, \"joystick\": a path and \"world\": [x, y]");
        return std::nullopt;
    }
    auto stickPath = objectPath(stick, action.line);
    auto walkerPath = objectPath(walker, action.line);
    if (!stickPath || !walkerPath) return std::nullopt;
    return WalkToStep{*walkerPath,
                      *stickPath,
                      *target,
                      number(v, "within", 0.25f, 0, kLevelNumberLimit),
                      number(v, "seconds", 10, 0, kMaxStepSeconds),
                      finger(v)};
}

std::optional<StepAction> ScriptReader::shootAt(const JsonMember& action, const JsonValue&) {
    const JsonValue& v = action.value;
    const JsonValue* path = v.get("object");
    const JsonValue* tag = v.get("tag");
    auto near = point(v.get("near"));
    // `!path == !tag` is true when both are given or both are missing, so exactly one is allowed.
    // "near" is required only with a tag; with an object it may be left out and becomes a default
    // point.
    if ((!path == !tag) || (path && !path->isString()) || (tag && !tag->isString()) || (tag && !near)) {
        problem(action.line, "shootAt needs \"object\": a path, or \"tag\": a tag and \"near\": [x, y]");
        return std::nullopt;
    }
    ShootAtStep s{text(path), text(tag).value_or(""), near.value_or(Vec2{})};
    // The default equals the largest value accepted, so leaving "within" out sets the widest limit
    // that can be written.
    s.within = number(v, "within", 1e9f, 0, 1e9);
    s.slack = number(v, "slack", 8, 0, kLevelNumberLimit);
    s.seconds = number(v, "seconds", 10, 0, kMaxStepSeconds);
    s.finger = finger(v);
    return s;
}

std::optional<StepAction> ScriptReader::bot(const JsonMember& action, const JsonValue&) {
    const JsonValue& v = action.value;
    const JsonValue* route = v.get("route");
    auto walker = objectPath(v.get("object"), action.line);
    auto stick = objectPath(v.get("joystick"), action.line);
    BotStep s;
    bool routeOk = route && route->isArray() && !route->items.empty();
    // Stops at the first bad point, so a route gives one message however many of its points are
    // wrong. An empty route is refused before the loop.
    for (std::size_t i = 0; routeOk && i < route->items.size(); ++i) {
        auto p = point(&route->items[i]);
        if (p) s.route.push_back(*p);
        routeOk = p.has_value();
    }
    if (!walker || !stick || !routeOk) {
        problem(action.line, "bot needs \"object\": the character, \"joystick\": a path and \"route\": [[x, y], ...]");
        return std::nullopt;
    }
    s.walker = *walker, s.joystick = *stick;
    s.until = text(v.get("until")).value_or("");
    // The fallbacks are the record's own starting values, so the defaults of these three are
    // changed in BotStep and not here.
    s.within = number(v, "within", s.within, 0, kLevelNumberLimit);
    s.slack = number(v, "slack", s.slack, 0, kLevelNumberLimit);
    s.seconds = number(v, "seconds", s.seconds, 0, kMaxStepSeconds);
    s.finger = finger(v);
    // Defaults to 1 where "finger" defaults to 0, so walking and aiming use different fingers
    // unless the scenario says otherwise.
    s.aimFinger = static_cast<int>(numberAt(v, "aimFinger", 0, kMaxFinger, true).value_or(1));
    return s;
}

// The filter is also remembered here, which is what allows a later "seen" with the same filter.
std::optional<StepAction> ScriptReader::track(const JsonMember& action, const JsonValue&) {
    auto f = filter(action.value, action.line, "track needs \"name\" and/or \"tag\"");
    if (!f) return std::nullopt;
    tracks_.push_back(*f);
    return TrackStep{*f};
}

// Everything is read before the step is given up, so bad keys, a bad observation and a bad
// expectation are all reported together.
std::optional<StepAction> ScriptReader::observe(const JsonMember& action, const JsonValue& st) {
    bool keysOk = onlyKeys(st, {"observe", "expect", "tolerance", "name", "as", "expectChange"}, "an observe step");
    auto what = observation(action.value);
    auto expect = expectation(st);
    if (!keysOk || !what || !expect) return std::nullopt;
    return ObserveStep{std::move(*what), std::move(*expect)};
}

// Unlike observe, it must have "expect", and it refuses "as" and "expectChange".
std::optional<StepAction> ScriptReader::always(const JsonMember& action, const JsonValue& st) {
    bool keysOk = onlyKeys(st, {"always", "expect", "tolerance", "name"}, "an always step");
    if (!st.get("expect")) problem(action.line, "an always step needs \"expect\"");
    auto what = observation(action.value);
    auto expect = expectation(st);
    if (!keysOk || !st.get("expect") || !what || !expect) return std::nullopt;
    return AlwaysStep{std::move(*what), std::move(*expect)};
}

// Reports each key that is not listed, not just the first. The list must include the action's own
// key, as that is a member of the step too.
bool ScriptReader::onlyKeys(const JsonValue& st, std::initializer_list<std::string_view> keys, const char* stepName) {
    bool ok = true;
    for (const auto& m : st.members)
        if (std::find(keys.begin(), keys.end(), m.key) == keys.end()) {
            problem(m.line, std::string(stepName) + " has no key '" + m.key + "'");
            ok = false;
        }
    return ok;
}

// The first of these keys that an observation has tells what it reads; without any it reads
// a field, {"object", "kind", "field"}.
struct ObservationSyntax {
    std::string_view key;
    Observation::Source source;
};
// Searched in table order, not in the order the keys are written: an observation with both "scene"
// and "count" reads the count. InstanceField has no row, since instanceArguments chooses it when
// an instance also has a "field".
constexpr ObservationSyntax kObservations[] = {
    {"instance", Observation::Source::Instance}, {"active", Observation::Source::Active},
    {"position", Observation::Source::Position}, {"inView", Observation::Source::InView},
    {"count", Observation::Source::Count},       {"seen", Observation::Source::Seen},
    {"log", Observation::Source::Log},           {"plays", Observation::Source::Plays},
    {"clock", Observation::Source::Clock},       {"timeScale", Observation::Source::TimeScale},
    {"scene", Observation::Source::Scene},
};

std::optional<Observation> ScriptReader::observation(const JsonValue& what) {
    if (!what.isObject() || what.members.empty()) {
        problem(what.line, "observe what? e.g. {\"object\": path, \"kind\": kind, \"field\": name}");
        return std::nullopt;
    }
    Observation o;
    o.line = what.line;
    o.written = toJson(what);
    auto syntax = std::find_if(std::begin(kObservations), std::end(kObservations),
                               [&](const ObservationSyntax& s) { return what.get(s.key) != nullptr; });
    if (syntax != std::end(kObservations)) o.source = syntax->source;
    std::string_view key = syntax != std::end(kObservations) ? syntax->key : "";
    if (!observationArguments(what, key, o)) return std::nullopt;
    return o;
}

// Fills only the members that the chosen source uses. False means that a problem has been reported
// and the observation is to be dropped.
bool ScriptReader::observationArguments(const JsonValue& what, std::string_view key, Observation& o) {
    using Source = Observation::Source;
    switch (o.source) {
        case Source::Field: {
            auto target = componentTarget(what);
            auto field = fieldName(what);
            if (!target || !field) return false;
            o.target = *target, o.field = *field;
            return true;
        }
        case Source::Instance:
            return instanceArguments(what, o);
        case Source::Active:
        case Source::Position:
        case Source::InView:
        // For these sources the path is the value of the key itself: {"active": "Hud/Button"}
        // gives the path "Hud/Button".
        case Source::Plays: {
            auto p = objectPath(what.get(key), what.line);
            if (p) o.path = *p;
            return p.has_value();
        }
        case Source::Count:
        case Source::Seen:
            return filterArguments(what, o);
        case Source::Log: {
            auto line = text(what.get("log"));
            if (!line) problem(what.line, "log needs the text of a line");
            o.text = line.value_or("");
            return line.has_value();
        }
        // The clock, time scale and scene need no argument, so the value written after their key
        // is not looked at.
        default:
            return true;
    }
}

// The kind must exist and have an instance slot. The field, if given, is looked up now and kept as
// a pointer, so a misspelt name is found at reading time rather than in the run.
bool ScriptReader::instanceArguments(const JsonValue& what, Observation& o) {
    auto name = text(what.get("instance"));
    const Kind* k = name ? Kind::find(*name) : nullptr;
    if (!k || !k->instance) {
        problem(what.line, "no kind with an instance slot named " + name.value_or("?"));
        return false;
    }
    o.kind = k;
    const JsonValue* field = what.get("field");
    if (!field) return true;
    o.source = Observation::Source::InstanceField;
    auto fieldName = text(field);
    o.kindField = fieldName ? k->field(*fieldName) : nullptr;
    if (!o.kindField) problem(what.line, k->name + " has no field '" + fieldName.value_or("?") + "'");
    return o.kindField != nullptr;
}

bool ScriptReader::filterArguments(const JsonValue& what, Observation& o) {
    // The key's presence is what chose the source, so get() cannot return null here, nor for
    // "seen" below.
    if (o.source == Observation::Source::Count) {
        auto f = filter(*what.get("count"), what.line, "count needs \"name\" or \"tag\"");
        if (f) o.filter = *f;
        return f.has_value();
    }
    const JsonValue& written = *what.get("seen");
    auto f = filter(written, what.line, "seen needs \"name\" and/or \"tag\"");
    // The end iterator stands for both a bad filter and a missing track. Only the second needs a
    // message, because filter() has already reported the first.
    auto t = f ? std::find(tracks_.begin(), tracks_.end(), *f) : tracks_.end();
    if (f && t == tracks_.end())
        problem(what.line, "seen " + toJson(written).dump() + " needs a track step with the same filter before it");
    if (t == tracks_.end()) return false;
    // The place among the track steps read so far, from 0: a filter given by the second track step
    // gives 1. If two track steps have the same filter, the first one is used.
    o.track = static_cast<std::size_t>(t - tracks_.begin());
    return true;
}

// Each part is optional, so a step with none of them still gives a valid, empty expectation. An
// always step tests for "expect" itself.
std::optional<Expectation> ScriptReader::expectation(const JsonValue& st) {
    Expectation e;
    bool ok = true;
    if (const JsonValue* v = st.get("expect")) e.value = toJson(*v);
    e.tolerance = numberAt(st, "tolerance", 0, 1e9).value_or(kDefaultTolerance);
    for (auto [key, slot] : {std::pair{"name", &e.name}, std::pair{"as", &e.keepAs}})
        if (const JsonValue* v = st.get(key)) {
            *slot = text(v);
            if (!*slot) problem(v->line, std::string("\"") + key + "\" must be a text"), ok = false;
        }
    // "expect" takes precedence: when both are written, the change is not read.
    if (const JsonValue* change = st.get("expectChange"); change && !e.value) {
        auto since = text(change->get("since"));
        const JsonValue* by = change->get("by");
        // The name must have been kept by an earlier step: {"since": "coins", "by": 5} needs a
        // step before it with "as": "coins".
        if (!since || !by || !by->isNumber() || !kept_.contains(*since)) {
            problem(change->line, "expectChange is {\"since\": a number kept with \"as\", \"by\": a number}");
            ok = false;
        } else {
            e.change = Expectation::Change{*since, by->number, change->line};
        }
    }
    // Comes after the "since" test, so a step cannot measure a change from the value it is only
    // now keeping. The name is added even if the step has another problem, so later steps that use
    // it are not reported as well.
    if (e.keepAs) kept_.insert(*e.keepAs);
    if (!ok) return std::nullopt;
    return e;
}

}  // namespace

// New problems are added to the caller's list and older ones are kept. If the JSON does not parse,
// `out` is left untouched; after any other failure it holds what could be read.
bool readScenarioText(std::string_view text, const std::string& name, ScenarioScript& out,
                      std::vector<LevelProblem>& problems) {
    JsonValue doc;
    JsonError error;
    if (!parseJson(text, doc, error)) {
        problems.push_back({name, error.line, "", error.message});
        return false;
    }
    // Marks where this reading's problems begin. Only those are sorted and counted, so problems
    // already in the list from elsewhere neither move nor make this reading fail.
    std::size_t before = problems.size();
    out = ScriptReader(name, problems).script(doc);
    // In the order of the file, as the keys of the scenario itself are checked before its steps.
    std::stable_sort(problems.begin() + static_cast<std::ptrdiff_t>(before), problems.end(),
                     [](const LevelProblem& a, const LevelProblem& b) { return a.line < b.line; });
    return problems.size() == before;
}

bool readScenario(const std::filesystem::path& file, ScenarioScript& out, std::vector<LevelProblem>& problems) {
    std::string shown = file.generic_string();
    std::string text, why;
    if (!readTextFile(file, text, why)) {
        problems.push_back({shown, 0, "", "cannot read the file: " + why});
        return false;
    }
    return readScenarioText(text, shown, out, problems);
}

}  // namespace dustup
