/*
 * Joins the content watch to the session's reload and keeps the problem lines for display. The
 * watch forgets a change once it has told of it, so content that failed to load is not tried again
 * until a file changes once more.
 */
#include "session/LiveReload.h"

#include <chrono>

#include "platform/base/Logger.h"
#include "session/GameSession.h"

namespace dustup {

LiveReload::LiveReload(GameSession& session) : session_(session), watch_(session.contentRoot()) {}

bool LiveReload::poll(double now) {
    if (now - lastLook_ < kLookEvery) return false;
    lastLook_ = now;
    return reloadIfChanged();
}

bool LiveReload::reloadIfChanged() {
    std::vector<std::string> changed = watch_.changes();
    if (changed.empty()) return false;
    std::vector<LevelProblem> problems;
    const auto began = std::chrono::steady_clock::now();
    if (!session_.reloadContent(problems)) {
        problems_ = problemLines(problems);
        // Named from the content folder, as the game names its files.
        const std::string root = session_.contentRoot().generic_string() + "/";
        for (std::string& line : problems_) {
            logWarning(line);
            // The log has the full path by now; just the kept line is shortened. With the root
            // content/, a line starting content/scenes/ then starts scenes/, and a line about a
            // file elsewhere stays whole.
            if (line.starts_with(root)) line.erase(0, root.size());
        }
        return false;
    }
    problems_.clear();
    const auto took = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - began);
    logInfo("content reloaded in " + std::to_string(took.count()) + " ms: " + changed.front() +
            (changed.size() > 1 ? " and more" : ""));
    return true;
}

}  // namespace dustup
