#pragma once
// `dustup shot`: a headless picture of a scene entered through the menu, or of a scripted run.
#include <filesystem>
#include <optional>
#include <string>

namespace dustup {

struct ShotOptions {
    std::optional<int> scene;  // a build index; with a scenario, the scene it starts on
    std::string scenario;      // a scenario file: its run's last frame (or frame `frames`)
    std::optional<int> frames;
    int character = 1;  // 1 Good, 2 Amigo, 3 Angel Eyes (scene pictures only)
    int width = 1280, height = 720;
    bool overlay = false;  // the debug overlay over the picture
    std::string out;       // the PNG file written
};

// Returns the process exit code; a scenario picture exits as its run does.
int shotCommand(const std::filesystem::path& content, const ShotOptions& options);

}  // namespace dustup
