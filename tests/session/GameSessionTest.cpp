/*
 * Drives the game without a window, partly by calling GameSession directly and partly by handing
 * JSON scripts to runScenario, and checks the world's state, the collected problems, the exit code
 * and the text on both streams. In the scenario tests 0 means the run went through, 1 that an
 * expectation failed, and 2 that the script itself could not be read or carried out. Script text
 * is written to the temporary folder first, and its line breaks matter because the expected
 * messages name lines. The last test plays a whole level with player files attached and then reads
 * those files back.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "interface/SelectCharacter.h"
#include "session/GameSession.h"
#include "tools/Scenario.h"

using namespace dustup;

namespace {

// The unnamed stream is destroyed at the end of its statement, so the text is flushed and the file
// closed before the path is handed out. An existing file of the same name is overwritten; tests
// that may run at the same time therefore need different names.
std::filesystem::path writeTemp(const std::string& name, const std::string& text) {
    std::filesystem::path p = std::filesystem::path(::testing::TempDir()) / name;
    std::ofstream(p) << text;
    return p;
}

}  // namespace

TEST(GameSession, StartsAtTheMenuAndLoadsScenesAtTheEndOfTheFrame) {
    std::vector<LevelProblem> problems;
    // The callback amends the settings before the world takes them, which the seed of 9 read back
    // from the world confirms.
    auto session = GameSession::open(DUSTUP_CONTENT_DIR, problems, [](Settings& s) { s.world.seed = 9; });
    ASSERT_TRUE(session) << problems.front().text();
    EXPECT_EQ(session->settings().scenes.size(), 4u);
    EXPECT_EQ(session->world().settings().seed, 9u);
    session->start();
    World& world = session->world();
    EXPECT_EQ(world.sceneIndex(), 0);
    ASSERT_TRUE(world.find("Menu"));
    EXPECT_FALSE(world.find("Canvas/LevelPanel")->activeSelf());

    world.find("Menu")->getComponent<SelectCharacter>()->AngelEyesSelected();
    // The request is only noted here. The menu has to stay whole for the rest of the frame, and
    // the switch comes at the end of the next frame run.
    world.requestSceneLoad(1);
    EXPECT_TRUE(world.find("Menu")) << "nothing happens before the frame ends";
    session->runFrames(1);
    EXPECT_EQ(world.sceneIndex(), 1);
    EXPECT_FALSE(world.find("Menu"));
    EXPECT_TRUE(world.find("PlayGames")) << "the services front is kept across scenes";
    // The frame before this one still ran the menu and ended with the switch, so this is the first
    // frame that level one's objects take part in. The character chosen in the menu is checked
    // after it.
    session->runFrames(1);
    EXPECT_TRUE(world.find("AngelEyes")->activeSelf());
    EXPECT_FALSE(world.find("Good")->activeSelf());
}

TEST(GameSession, ABrokenSceneFileLeavesTheWorldAsItWas) {
    std::vector<LevelProblem> problems;
    auto session = GameSession::open(DUSTUP_CONTENT_DIR, problems);
    ASSERT_TRUE(session);
    session->start();
    // Counted before the two failing loads, so that a load which tore down the old scene or left
    // half of a new one behind would show as a different number.
    std::size_t roots = session->world().roots().size();
    EXPECT_FALSE(session->startSceneFile("scenes/none.json", problems));
    // The content has four scenes with build indexes 0 to 3, so 4 is the first one past the end.
    EXPECT_FALSE(session->startScene(4, problems));
    ASSERT_EQ(problems.size(), 2u);
    EXPECT_NE(problems[0].text().find("scenes/none.json: cannot read the file"), std::string::npos);
    EXPECT_NE(problems[1].text().find("no scene with build index 4"), std::string::npos);
    EXPECT_EQ(session->world().roots().size(), roots);
}

TEST(GameSession, BadSettingsAreReportedWithTheirLines) {
    std::filesystem::path dir = std::filesystem::path(::testing::TempDir()) / "dustup_settings";
    std::filesystem::create_directories(dir);
    // Each faulty setting has a line of its own, so the line number in a message shows which one
    // was meant: the path that leaves the folder on 2, the zero step on 3, the unknown key on 4.
    // The width of 640 is valid and must draw no message.
    std::ofstream(dir / "settings.json") << "{\n  \"scenes\": [\"a.json\", \"b.json\", \"c.json\", \"../d.json\"],\n"
                                            "  \"stepLength\": 0,\n  \"screen\": {\"width\": 640, \"depth\": 2}\n}\n";
    std::vector<LevelProblem> problems;
    EXPECT_FALSE(GameSession::open(dir, problems));
    std::vector<std::string> got;
    // Cuts off the temporary folder's path, which differs between machines. The folder name
    // dustup_settings is followed by a slash, so the search does not stop there by mistake.
    for (const auto& p : problems) got.push_back(p.text().substr(p.text().find("settings.json")));
    EXPECT_EQ(got, (std::vector<std::string>{"settings.json:2: scenes: expected a scene file path under content/",
                                             "settings.json:3: stepLength: expected a positive number",
                                             "settings.json:4: unknown key 'depth' in screen"}));
}

TEST(Scenario, AFailedExpectationStopsTheRunAndIsNamed) {
    auto file = writeTemp("failing_scenario.json", R"({
  "start": "scenes/menu.json",
  "steps": [
    {"frames": 2},
    {"observe": {"object": "Menu", "kind": "SelectCharacter", "field": "selectedCharacter"}, "expect": 0},
    {"press": "Canvas/CharacterPanel/GoodButton"},
    {"observe": {"object": "Menu", "kind": "SelectCharacter", "field": "selectedCharacter"}, "expect": 1,
     "name": "a tap on a hidden button does nothing"},
    {"observe": {"clock": true}, "expect": 0}
  ]
})");
    std::ostringstream out, err;
    EXPECT_EQ(runScenario(file, DUSTUP_CONTENT_DIR, out, err), 1);
    std::string lines = out.str();
    EXPECT_NE(lines.find("\"pressed\":false"), std::string::npos) << lines;
    EXPECT_EQ(lines.find("clock"), std::string::npos) << "the run stops at the first failure";
    // The observe is printed back compactly with its keys in alphabetical order, not in the order
    // the script has them.
    EXPECT_EQ(
        err.str(),
        file.generic_string() +
            ":7: expectation failed: a tap on a hidden button does nothing: "
            "{\"field\":\"selectedCharacter\",\"kind\":\"SelectCharacter\",\"object\":\"Menu\"} is 0, expected 1\n");
}

TEST(Scenario, TouchesAtWorldPointsWritesAndCallsReachTheGame) {
    // The clock adds up to 0.12: two single frames of 0.01 and then 0.1 seconds, which is ten
    // more. The tolerance takes up the float rounding of that sum.
    auto file = writeTemp("touch_scenario.json", R"({
  "start": 0,
  "frameTime": 0.01,
  "steps": [
    {"frames": 1},
    {"set": {"object": "Menu", "kind": "SelectCharacter", "field": "selectedCharacter", "value": 3}},
    {"call": {"object": "Menu", "kind": "UIMainMenu", "operation": "CreditsPanelOpen"}},
    {"fingerDown": {"finger": 1, "world": [0, 0]}},
    {"frames": 1},
    {"fingerUp": {"finger": 1}},
    {"seconds": 0.1},
    {"observe": {"instance": "SelectCharacter", "field": "selectedCharacter"}, "expect": 3},
    {"observe": {"active": "Canvas/CreditsPanel"}, "expect": true},
    {"observe": {"position": "Canvas/CreditsPanel"}, "expect": [640, 360, 0]},
    {"observe": {"clock": true}, "expect": 0.12, "tolerance": 1e-5},
    {"observe": {"count": {"tag": "MainCamera"}}, "expect": 1}
  ]
})");
    std::ostringstream out, err;
    EXPECT_EQ(runScenario(file, DUSTUP_CONTENT_DIR, out, err), 0) << err.str() << out.str();
    std::istringstream lines(out.str());
    int n = 0;
    // The comparison gives 0 or 1, so n counts the lines that report a met expectation. Five steps
    // have an expect; the set, call and finger steps must add nothing.
    for (std::string line; std::getline(lines, line);) n += line.find("\"ok\":true") != std::string::npos;
    EXPECT_EQ(n, 5);
}

TEST(Scenario, ScriptMistakesAreReportedWithTheirLine) {
    auto file = writeTemp("bad_scenario.json",
                          "{\n  \"start\": 0,\n  \"steps\": [\n    {\"press\": \"Canvas/Nowhere\"}\n  ]\n}\n");
    std::ostringstream out, err;
    // A path that names no object ends the run with 2, unlike the hidden button above, which
    // exists and merely cannot be pressed.
    EXPECT_EQ(runScenario(file, DUSTUP_CONTENT_DIR, out, err), 2);
    EXPECT_EQ(err.str(), file.generic_string() + ":4: no object 'Canvas/Nowhere' in the scene\n");
}

TEST(Scenario, AnAlwaysStepIsCheckedAfterEveryFrameUntilItsObjectGoes) {
    auto broken = writeTemp("always_broken.json", R"({
  "start": 0,
  "steps": [
    {"always": {"active": "Canvas/CreditsPanel"}, "expect": false, "name": "credits stay shut"},
    {"frames": 2},
    {"call": {"object": "Menu", "kind": "UIMainMenu", "operation": "CreditsPanelOpen"}},
    {"frames": 5},
    {"observe": {"clock": true}, "expect": 0}
  ]
})");
    std::ostringstream out, err;
    EXPECT_EQ(runScenario(broken, DUSTUP_CONTENT_DIR, out, err), 1);
    // Frames 1 and 2 pass, the call opens the panel, and frame 3 is the first one checked after
    // it. The line named is that of the always step, not of the frames step that was running.
    EXPECT_EQ(err.str(), broken.generic_string() +
                             ":4: expectation failed at frame 3: credits stay shut: "
                             "{\"active\":\"Canvas/CreditsPanel\"} is true, expected false\n");
    EXPECT_EQ(out.str().find("clock"), std::string::npos);

    // The menu's panel goes with the menu: the check ends there instead of failing to find it.
    auto ends = writeTemp("always_ends.json", R"({
  "start": 0,
  "steps": [
    {"always": {"active": "Canvas/CreditsPanel"}, "expect": false},
    {"always": {"scene": true}, "expect": 0},
    {"frames": 1},
    {"set": {"object": "Menu", "kind": "SelectCharacter", "field": "selectedCharacter", "value": 1}},
    {"call": {"object": "Menu", "kind": "SelectCharacter", "operation": "LevelOneSelect"}},
    {"frames": 3}
  ]
})");
    std::ostringstream out2, err2;
    EXPECT_EQ(runScenario(ends, DUSTUP_CONTENT_DIR, out2, err2), 1);
    EXPECT_EQ(err2.str(),
              ends.generic_string() + ":5: expectation failed at frame 2: {\"scene\":true} is 1, expected 0\n")
        << "a check naming no object lasts across scene loads";
}

TEST(Scenario, AdsOutcomesAndSpawnsAreReadWithTheirLines) {
    auto ads =
        writeTemp("ads_scenario.json",
                  "{\n  \"start\": 0,\n  \"ads\": {\"local\": {\"show\": \"SOMETIMES\"}},\n  \"steps\": []\n}\n");
    std::ostringstream out, err;
    EXPECT_EQ(runScenario(ads, DUSTUP_CONTENT_DIR, out, err), 2);
    EXPECT_EQ(err.str(), ads.generic_string() +
                             ":3: ads: 'show' must be \"completed\", \"skipped\", \"unknown\" or a show error name, "
                             "not \"SOMETIMES\"\n");

    auto init = writeTemp("init_scenario.json", R"({
  "start": "scenes/rooms_test.json",
  "ads": {"local": {"initialization": "NO_SUCH_ERROR"}},
  "steps": []
})");
    std::ostringstream out2, err2;
    EXPECT_EQ(runScenario(init, DUSTUP_CONTENT_DIR, out2, err2), 2);
    EXPECT_NE(err2.str().find(":3: ads: 'initialization' must be"), std::string::npos) << err2.str();

    // The count is compared with the one saved as "before", so the test holds however many coins
    // the room starts with: 5 must become 6. The last spawn names a missing template, which makes
    // the exit code 2 although the expectation was met.
    auto coin = writeTemp("coin_scenario.json", R"({
  "start": "scenes/rooms_test.json",
  "steps": [
    {"frames": 1},
    {"observe": {"count": {"name": "Coin"}}, "as": "before"},
    {"spawn": {"template": "templates/coin.json", "world": [3, 1]}},
    {"frames": 1},
    {"observe": {"count": {"name": "Coin"}}, "expectChange": {"since": "before", "by": 1}},
    {"spawn": {"template": "templates/none.json", "world": [0, 0]}}
  ]
})");
    std::ostringstream out3, err3;
    EXPECT_EQ(runScenario(coin, DUSTUP_CONTENT_DIR, out3, err3), 2);
    EXPECT_NE(out3.str().find("\"ok\":true"), std::string::npos) << out3.str() << err3.str();
    EXPECT_NE(err3.str().find("templates/none.json"), std::string::npos) << err3.str();
}

TEST(PlayerProgress, ClearingLevelOneIsKeptWithItsKills) {
    namespace fs = std::filesystem;
    const fs::path dir = fs::path(::testing::TempDir()) / "dustup-progress-level-one";
    // Progress left by an earlier run that stopped halfway would otherwise be loaded and could
    // make the checks pass or fail wrongly.
    fs::remove_all(dir);
    const PlayerFiles::Paths paths{dir / "settings.json", dir / "progress.json"};
    ScenarioHooks hooks;
    // The folder has just been removed, so neither file exists yet, and that must not count as a
    // problem.
    hooks.started = [&](GameSession& session) { EXPECT_TRUE(session.usePlayerFiles(paths).empty()); };
    std::ostringstream out, err;
    ASSERT_EQ(runScenario(std::string(DUSTUP_TESTS_DIR) + "/scenarios/playthrough_level_one.json", DUSTUP_CONTENT_DIR,
                          out, err, hooks),
              0)
        << err.str();

    // A second PlayerFiles on the same paths knows only what reached the disk, so the checks below
    // test the saving and not the session's memory.
    PlayerFiles next(paths);
    EXPECT_TRUE(next.load().empty());
    EXPECT_EQ(next.progress().clearedLevels, std::set<int>{1});
    // The 18 follows from the playthrough script and the level, so a change to either can move it.
    // A missing entry makes at() throw, which fails the test.
    EXPECT_EQ(next.progress().bestKills.at(1), 18);
    fs::remove_all(dir);
}
