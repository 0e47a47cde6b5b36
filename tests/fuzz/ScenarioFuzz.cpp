// libFuzzer harness: any text as a scenario file. A script that reads writes its settings over
// the defaults and configures a world, which runs a few frames with them; its steps are not
// run (a valid script may run for hours).
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/core/World.h"
#include "platform/data/Settings.h"
#include "tools/ScenarioScript.h"

using namespace dustup;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string text(reinterpret_cast<const char*>(data), size);
    ScenarioScript script;
    std::vector<LevelProblem> problems;
    if (readScenarioText(text, "fuzz.json", script, problems)) {
        Settings settings;
        script.settings.applyTo(settings);
        World world(settings.world);
        world.runFrames(3);
        for (const ScenarioStep& step : script.steps)
            if (const auto* o = std::get_if<ObserveStep>(&step.action)) (void)o->what.written.dump();
    }
    for (const auto& p : problems) (void)p.text();
    return 0;
}
