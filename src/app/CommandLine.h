#pragma once
// The dustup executable's command line: the commands, their flags and their help, parsed with
// CLI11; each command is run by the part of the program it belongs to.
#include <filesystem>
#include <iosfwd>
#include <string>

namespace dustup {

struct WindowOptions;
struct ShotOptions;
struct ReplayOptions;

// The commands that need the window's libraries (SDL2 and its kin). The headless program has
// none and hands those command lines to the window program; the window program has both.
// Replays are among them: their player shows a window or takes pictures as well as running
// headless.
struct WindowCommands {
    int (*play)(const std::filesystem::path& content, const WindowOptions& options,
                const std::string& record) = nullptr;
    int (*shot)(const std::filesystem::path& content, const ShotOptions& options) = nullptr;
    int (*replay)(const std::filesystem::path& content, const ReplayOptions& options, std::ostream& out,
                  std::ostream& err) = nullptr;
    int (*edit)(const std::filesystem::path& content, const WindowOptions& options) = nullptr;
};

// Parses the arguments and runs the command; returns the process exit code (2 for a command line
// that cannot be read, 0 after --help or --version).
int runCommandLine(int argc, char** argv, const WindowCommands& window);

}  // namespace dustup
