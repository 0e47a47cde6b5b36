#pragma once
// `dustup play`: the game in a window, menu first. Main passes the content folder and the
// arguments after the command word.
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "platform/data/LevelData.h"

namespace dustup {

class GameSession;

struct WindowOptions;

// The window, menu first; returns the process exit code. The run is recorded as a replay kept
// in the user's data folder (the newest three are kept) and, when `record` is given, in that
// file too; then the run's outcome is printed on standard output at its end.
// `dustup edit --scene N`: the scene entered through the menu and shown paused for editing
// (SceneEditor); 1 when it cannot be opened.
int editCommand(const std::filesystem::path& content, const WindowOptions& options);

int playCommand(const std::filesystem::path& content, const WindowOptions& options, const std::string& record = {});

// A session whose screen has the measure the window front end fits to width x height; the
// content's problems, if any, are printed on stderr (and the result is then empty).
std::unique_ptr<GameSession> openFittedSession(const std::filesystem::path& content, int width, int height);
void printProblems(const std::vector<LevelProblem>& problems);

}  // namespace dustup
