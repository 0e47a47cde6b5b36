/*
 * Reads a scenario and hands it to a runner, whose result is the exit code; a script that cannot
 * be read ends with 2 before the content folder is used.
 */
#include "tools/Scenario.h"

#include <ostream>

#include "tools/ScenarioRunner.h"
#include "tools/ScenarioScript.h"

namespace dustup {

int runScenario(const std::filesystem::path& scenario, const std::filesystem::path& contentRoot, std::ostream& out,
                std::ostream& err, const ScenarioHooks& hooks) {
    ScenarioScript script;
    std::vector<LevelProblem> problems;
    if (!readScenario(scenario, script, problems)) {
        for (const LevelProblem& p : problems) err << p.text() << "\n";
        return 2;
    }
    return ScenarioRunner(script, out, err, hooks).run(contentRoot);
}

}  // namespace dustup
