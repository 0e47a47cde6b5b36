#pragma once
// `play --watch`: a saved change to the content rebuilds the running scene, the player kept where
// it stands; a change that does not load leaves the last good version running and its problems
// on show until a good one follows.
#include <string>
#include <vector>

#include "session/ContentWatch.h"

namespace dustup {

class GameSession;

class LiveReload {
public:
    // Seconds of real time between two looks at the files: a change shows within this and the
    // time a rebuild takes.
    static constexpr double kLookEvery = 0.1;

    explicit LiveReload(GameSession& session);

    // Looks at the files when kLookEvery has passed since the last look (`now` in seconds of
    // real time); on a change, reloads. True when the scene was rebuilt.
    bool poll(double now);
    // Looks now.
    bool reloadIfChanged();
    // The problem lines of the last change that did not load, their files named from the content
    // folder; empty once one loads.
    const std::vector<std::string>& problems() const { return problems_; }

private:
    GameSession& session_;
    ContentWatch watch_;
    double lastLook_ = 0;
    std::vector<std::string> problems_;
};

}  // namespace dustup
