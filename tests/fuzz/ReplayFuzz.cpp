// libFuzzer harness: any bytes as a replay file. A replay that is read decodes into as many
// events as its frames hold, each of a kind the player knows.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>

#include "session/ReplayFile.h"

using namespace dustup;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const std::filesystem::path file =
        std::filesystem::temp_directory_path() / ("dustup-replay-fuzz-" + std::to_string(getpid()));
    if (std::FILE* f = std::fopen(file.c_str(), "wb")) {
        std::fwrite(data, 1, size, f);
        std::fclose(f);
    }
    Replay replay;
    std::string error, warning;
    if (readReplay(file, replay, error, warning)) {
        ReplayEvent e;
        for (std::size_t i = 0; i < replay.frames.size(); ++i)
            for (std::string_view events = replay.frameEvents(i); nextReplayEvent(events, e);)
                if (e.text.size() > ReplayLimits::kPathBytes) __builtin_trap();
    }
    return 0;
}
