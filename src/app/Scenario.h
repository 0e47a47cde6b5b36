#pragma once
// `dustup sim SCENARIO.json`: a headless scripted run (format in docs/scenarios.md).
#include <filesystem>
#include <iosfwd>

namespace dustup {

// Runs the scenario over the content folder. Prints one JSON line per observation to `out`;
// returns 0 when every expectation held, 1 at the first that failed (named on `err`), 2 when
// the scenario or the content does not load.
int runScenario(const std::filesystem::path& scenario, const std::filesystem::path& contentRoot, std::ostream& out,
                std::ostream& err);

}  // namespace dustup
