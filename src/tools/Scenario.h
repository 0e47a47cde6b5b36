#pragma once
// `dustup sim SCENARIO.json`: a headless scripted run (format in docs/scenarios.md).
#include <filesystem>
#include <functional>
#include <iosfwd>
#include <optional>
#include <string>

namespace dustup {

class GameSession;

// What a caller adds to a run (the screenshot command draws its frames).
struct ScenarioHooks {
    std::optional<int> startScene;  // a build index in place of the scenario's "start"
    // Sees the run's session once the first scene is built, before the first step.
    std::function<void(GameSession&)> started;
    // Asked after every frame whether the run goes on; false ends it there, as a pass.
    std::function<bool()> frameDone;
    // The services server the run signs in to (docs/services.md); empty: the local services.
    std::string servicesUrl;
    // Whether the run reads and writes the player's settings and progress files, as the window
    // does; else they are kept in memory only.
    bool playerFiles = false;
    // Where the run's replay goes; with a services server and none given, a temporary file.
    std::filesystem::path record;
};

// Runs the scenario over the content folder. Prints one JSON line per observation to `out`;
// returns 0 when every expectation held, 1 at the first that failed (named on `err`), 2 when
// the scenario or the content does not load.
int runScenario(const std::filesystem::path& scenario, const std::filesystem::path& contentRoot, std::ostream& out,
                std::ostream& err, const ScenarioHooks& hooks = {});

}  // namespace dustup
