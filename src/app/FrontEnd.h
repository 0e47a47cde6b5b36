#pragma once
// The window front end's commands; main passes them the content folder and the arguments after
// the command word.
#include <filesystem>
#include <string>
#include <vector>

namespace dustup {

// dustup play [--size WxH] [--fullscreen] [--frames K] [--screenshot FILE.png] [--mute]
int playCommand(const std::filesystem::path& content, const std::vector<std::string>& args);
// dustup shot --scene N [--frames K] [--character 0-3] [--size WxH] [--overlay] --out FILE.png
// dustup shot --scenario FILE [--scene N] [--frames K] [--overlay] --out FILE.png
int shotCommand(const std::filesystem::path& content, const std::vector<std::string>& args);

}  // namespace dustup
