#pragma once
// `dustup shot`: a headless picture of a scene entered through the menu, or of a scripted run.
#include <filesystem>
#include <string>
#include <vector>

namespace dustup {

// dustup shot --scene N [--frames K] [--character 0-3] [--size WxH] [--overlay] --out FILE.png
// dustup shot --scenario FILE [--scene N] [--frames K] [--overlay] --out FILE.png
int shotCommand(const std::filesystem::path& content, const std::vector<std::string>& args);

}  // namespace dustup
