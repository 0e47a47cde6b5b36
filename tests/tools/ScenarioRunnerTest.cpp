/*
 * Runs small inline JSON scenarios through runScenario and checks the exit code and both output
 * streams. runText writes the text to a temporary file, runs it and returns what came out as an
 * Outcome. Scripts that play level one append their steps to kLevelOne, which ends inside the open
 * step list, so they must close the list and the object themselves. The expected codes are 0 for a
 * pass, 1 for a step that fails and 2 for a step that cannot be carried out.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "tools/Scenario.h"

using namespace dustup;

namespace {

struct Outcome {
    int code = 0;
    std::string out, err;
};

Outcome runText(const std::string& name, const std::string& text) {
    std::filesystem::path file = std::filesystem::path(::testing::TempDir()) / name;
    // The temporary stream closes at the end of this statement, so the text is on disk before the
    // runner reads it.
    std::ofstream(file) << text;
    std::ostringstream out, err;
    Outcome o;
    o.code = runScenario(file, DUSTUP_CONTENT_DIR, out, err);
    o.out = out.str();
    o.err = err.str();
    std::string prefix = file.generic_string() + ":";
    // Only a path at the very start is cut off, so the temporary directory stays out of the
    // expected messages; later lines would keep theirs.
    if (o.err.rfind(prefix, 0) == 0) o.err = o.err.substr(prefix.size());
    return o;
}

// Into level one as Angel Eyes, through the menu.
const char* kLevelOne = R"({
  "start": 0,
  "seed": 7,
  "steps": [
    {"frames": 1},
    {"tap": "Canvas/MainPanel/PlayButton"},
    {"tap": "Canvas/CharacterPanel/AngelEyesButton"},
    {"tap": "Canvas/CharacterPanel/LevelButton"},
    {"tap": "Canvas/LevelPanel/LevelOneButton"},
    {"frames": 1},
)";

}  // namespace

TEST(ScenarioRunner, ATrackedObjectCountsOnceAndStaysCountedWhenGone) {
    Outcome o = runText("tracked.json", R"({
  "start": "scenes/rooms_test.json",
  "steps": [
    {"track": {"name": "Explosion"}},
    {"spawn": {"template": "templates/explosion.json", "world": [-30, 30]}},
    {"spawn": {"template": "templates/explosion.json", "world": [30, 30]}},
    {"frames": 60},
    {"observe": {"count": {"name": "Explosion"}}, "expect": 0, "name": "both burnt out"},
    {"observe": {"seen": {"name": "Explosion"}}, "expect": 2},
    {"spawn": {"template": "templates/explosion.json", "world": [30, -30]}},
    {"frames": 3},
    {"observe": {"seen": {"name": "Explosion"}}, "expect": 3}
  ]
})");
    EXPECT_EQ(o.code, 0) << o.err << o.out;
}

TEST(ScenarioRunner, WalkingAndShootingThatRunOutOfTimeFailWithWhereThingsStand) {
    Outcome walk = runText("walk_short.json", std::string(kLevelOne) + R"(
    {"walkTo": {"object": "AngelEyes", "joystick": "Canvas/Joystick", "world": [40, 0], "seconds": 0.1}},
    {"observe": {"clock": true}}
  ]
})");
    EXPECT_EQ(walk.code, 1);
    EXPECT_EQ(walk.err.rfind("12: walkTo [40, 0] not reached: the walker stands at [", 0), 0u) << walk.err;
    EXPECT_EQ(walk.out.find("clock"), std::string::npos);

    Outcome shoot = runText("shoot_short.json", std::string(kLevelOne) + R"(
    {"shootAt": {"object": "AngelEyes", "seconds": 0.1}}
  ]
})");
    EXPECT_EQ(shoot.code, 1);
    EXPECT_EQ(shoot.err, "12: shootAt AngelEyes: a target is still there after 0.1 s: AngelEyes\n");
}

TEST(ScenarioRunner, WhatOnlyTheSceneCanTellStopsTheRunAtItsStep) {
    Outcome o = runText("no_component.json", R"({
  "start": 0,
  "steps": [
    {"frames": 1},
    {"observe": {"clock": true}},
    {"call": {"object": "Menu", "kind": "PlayerMove", "operation": "Dash"}}
  ]
})");
    EXPECT_EQ(o.code, 2);
    EXPECT_NE(o.out.find("clock"), std::string::npos) << "the steps before it ran";
    EXPECT_EQ(o.err, "6: 'Menu' has no PlayerMove\n");
}
