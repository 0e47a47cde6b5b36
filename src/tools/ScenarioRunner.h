#pragma once
// Runs a read scenario over a game session: each step record goes to its handler, frames run
// at the settings' headless frame time, and the "always" checks are made after every frame.
#include <cstdint>
#include <filesystem>
#include <iosfwd>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "platform/core/Ref.h"
#include "tools/Scenario.h"
#include "tools/ScenarioObserver.h"
#include "tools/ScenarioScript.h"

namespace dustup {

class Joystick;
class ReplayRecorder;
class World;

class ScenarioRunner {
public:
    ScenarioRunner(const ScenarioScript& script, std::ostream& out, std::ostream& err, const ScenarioHooks& hooks);
    ~ScenarioRunner();

    // 0 when every expectation held, 1 at the first that failed, 2 when the content does not
    // load or the running scene lacks what a step names.
    int run(const std::filesystem::path& contentRoot);

private:
    // An "always" check: holds after every frame from its step on, until the object it names
    // (if any) is destroyed.
    struct Watch {
        const ScenarioStep* step;
        const AlwaysStep* always;
        Ref<Object> holder;
    };

    bool start(const std::filesystem::path& contentRoot, std::vector<LevelProblem>& problems);
    // Records the run and signs in to the hooks' services server, as the first scene is about to load.
    bool useServices(std::vector<LevelProblem>& problems);

    // One handler per kind of step record; `std::visit` picks it, so none can be missing.
    int handle(const FramesStep& s);
    int handle(const SecondsStep& s);
    int handle(const PressStep& s);
    int handle(const CallStep& s);
    int handle(const SetStep& s);
    int handle(const SetActiveStep& s);
    int handle(const JoystickStep& s);
    int handle(const FingerStep& s);
    int handle(const FingerUpStep& s);
    int handle(const SpawnStep& s);
    int handle(const TapStep& s);
    int handle(const WalkToStep& s);
    int handle(const ShootAtStep& s);
    int handle(const BotStep& s);
    int handle(const TrackStep& s);
    int handle(const ObserveStep& s);
    int handle(const AlwaysStep& s);

    // Frame by frame: tracks and "always" checks after each, and a hook may end the run.
    int runFrames(int count);
    int checkWatches();
    int checkWatch(const Watch& w, bool report);
    int walk(const WalkToStep& s, const Joystick& stick, const Ref<Object>& walker);
    Object* nextTarget(const ShootAtStep& s) const;

    // Reporting: `broken` for exit 2, `failed` for exit 1.
    int broken(int line, const std::string& message);
    int failed(int line, const std::string& message);
    int contentBroken(const std::vector<LevelProblem>& problems);
    void print(const nlohmann::json& record);

    World& world();
    std::uint64_t frame();

    const ScenarioScript& script_;
    std::ostream& out_;
    std::ostream& err_;
    const ScenarioHooks& hooks_;
    std::unique_ptr<GameSession> session_;
    std::unique_ptr<ScenarioObserver> observer_;
    std::unique_ptr<ReplayRecorder> recorder_;        // when the run records (a services server, --record)
    std::filesystem::path temporaryRecord_;           // removed at the end
    const ScenarioStep* step_ = nullptr;              // the one running
    bool stopped_ = false;                            // a hook ended the run
    nlohmann::json kept_ = nlohmann::json::object();  // values kept with "as"
    std::vector<Watch> watches_;
};

}  // namespace dustup
