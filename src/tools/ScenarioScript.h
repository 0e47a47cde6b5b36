#pragma once
// A scenario file read into step records (format in docs/scenarios.md). Reading checks the whole
// script before anything runs and reports every problem it finds as "file:line: message", as the
// level loader does; what only the running scene can tell (is there such an object?) is left to
// the runner.
#include <cstdint>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "platform/base/Math.h"
#include "platform/data/JsonText.h"
#include "platform/data/LevelData.h"

namespace dustup {

class Kind;
class Object;
struct FieldInfo;
struct Settings;

constexpr double kDefaultTolerance = 1e-4;

// Objects picked by name, tag or both (track, seen, count); `tags`, any one of several.
struct NameTagFilter {
    std::optional<std::string> name, tag;
    std::vector<std::string> tags;

    bool matches(const Object& o) const;
    bool operator==(const NameTagFilter&) const = default;
};

// A component of an object in the running scene: the object's path, the kind's name.
struct ComponentTarget {
    std::string object;
    std::string kind;
};

// What an observation reads.
struct Observation {
    enum class Source {
        Field,
        Instance,
        InstanceField,
        Active,
        Position,
        InView,
        Count,
        Seen,
        Log,
        Plays,
        Clock,
        TimeScale,
        Scene
    };

    Source source = Source::Field;
    int line = 0;
    nlohmann::json written;                // as the file writes it, for printed lines and messages
    ComponentTarget target;                // Field
    std::string field;                     // Field
    std::string path;                      // Active, Position, InView, Plays
    const Kind* kind = nullptr;            // Instance, InstanceField
    const FieldInfo* kindField = nullptr;  // InstanceField
    NameTagFilter filter;                  // Count
    std::size_t track = 0;                 // Seen: the index of the track step it reads
    std::string text;                      // Log

    // The path of the object it names, or null when it names none.
    const std::string* objectPath() const;
};

// What an observe or always step expects of its observation, and what it keeps.
struct Expectation {
    struct Change {
        std::string since;  // a value kept with "as"
        double by = 0;
        int line = 0;
    };
    std::optional<nlohmann::json> value;  // "expect"
    std::optional<Change> change;         // "expectChange", when there is no "expect"
    double tolerance = kDefaultTolerance;
    std::optional<std::string> name;
    std::optional<std::string> keepAs;  // "as"
};

// A point given in screen pixels or, with `world`, in world units through the main camera.
struct ScreenPoint {
    Vec2 at;
    bool world = false;
};

struct FramesStep {
    int count = 0;
};
struct SecondsStep {
    double seconds = 0;
};
struct PressStep {
    std::string path;
};
struct CallStep {
    ComponentTarget target;
    std::string operation;
};
struct SetStep {
    ComponentTarget target;
    std::string field;
    JsonValue value;
};
struct JoystickStep {
    std::string path;
    float horizontal = 0, vertical = 0;
};
struct FingerStep {
    bool down = false;
    int finger = 0;
    ScreenPoint point;
};  // down, or a move
struct FingerUpStep {
    int finger = 0;
};
struct SetActiveStep {
    std::string path;
    bool active = true;
};
// A copy of the template at a world point, or where the object at `atObject` stands.
struct SpawnStep {
    std::string templateFile;
    Vec2 at;
    std::optional<std::string> atObject;
};
struct TapStep {
    std::string path;
};
struct WalkToStep {
    std::string walker, joystick;
    Vec2 target;
    float within = 0.25f, seconds = 10;
    int finger = 0;
};
struct ShootAtStep {
    std::optional<std::string> path;  // one target by its path, or
    std::string tag;                  // every live object so tagged, nearest to `near` first
    Vec2 near;
    float within = 1e9f, slack = 8, seconds = 10;
    int finger = 0;

    const std::string& named() const { return path ? *path : tag; }
};
// A player of its own: walks the route point by point with the joystick finger and, all the
// while, shoots the nearest enemy in view of the room the camera shows (16 x 9 units round the
// view's centre) with the aiming finger, moving on from a point only once no enemy is in view
// there; health pickups are taken away, so that it never heals. Ends when
// the route is walked, the character is down or the `until` object is on.
struct BotStep {
    std::string walker, joystick;
    std::vector<Vec2> route;
    std::string until;  // an object whose switching on ends the walk early (a level's end panel)
    float within = 0.6f, slack = 8, seconds = 300;
    int finger = 0, aimFinger = 1;
};
struct TrackStep {
    NameTagFilter filter;
};
struct ObserveStep {
    Observation what;
    Expectation expect;
};
struct AlwaysStep {
    Observation what;
    Expectation expect;
};

using StepAction = std::variant<FramesStep, SecondsStep, PressStep, CallStep, SetStep, SetActiveStep, JoystickStep,
                                FingerStep, FingerUpStep, SpawnStep, TapStep, WalkToStep, ShootAtStep, BotStep,
                                TrackStep, ObserveStep, AlwaysStep>;

struct ScenarioStep {
    int index = 0;
    int line = 0;  // of the action's key
    StepAction action;
};

// What a scenario writes over the settings before its world is made.
struct ScenarioSettings {
    std::optional<std::uint32_t> seed;
    std::optional<float> frameTime, stepLength;
    std::optional<bool> signedIn;
    std::optional<std::pair<int, int>> screen;
    std::optional<nlohmann::json> ads;  // written over the settings' own "ads" block

    void applyTo(Settings& s) const;
};

struct ScenarioScript {
    std::string file;               // as shown in messages
    std::optional<int> startIndex;  // a build index, or
    std::string startFile;          // a scene file under the content folder
    ScenarioSettings settings;
    std::vector<ScenarioStep> steps;
};

// Reads a scenario; false, with every problem added to `problems`, when it has any.
bool readScenario(const std::filesystem::path& file, ScenarioScript& out, std::vector<LevelProblem>& problems);
// The same for a text in memory, reported as `name`.
bool readScenarioText(std::string_view text, const std::string& name, ScenarioScript& out,
                      std::vector<LevelProblem>& problems);

}  // namespace dustup
