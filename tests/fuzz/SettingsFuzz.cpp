// libFuzzer harness: any text as content/settings.json. Settings that are taken configure a
// world, which runs a few frames with them (their clocks must not stall the frame loop).
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/core/World.h"
#include "platform/data/Settings.h"

using namespace dustup;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string text(reinterpret_cast<const char*>(data), size);
    Settings settings;
    std::vector<LevelProblem> problems;
    if (readSettings(text, "settings.json", settings, problems)) {
        World world(settings.world);
        world.runFrames(3);
    }
    for (const auto& p : problems) (void)p.text();
    return 0;
}
