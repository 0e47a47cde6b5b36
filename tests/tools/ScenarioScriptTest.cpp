/*
 * Checks how scenario scripts are read and how bad ones are turned down. Most tests hand a broken
 * file to `runScenario()` and compare its exit code, its standard output and the problem lines on
 * its error stream; `runFixture()` gathers these and `expectRefused()` applies the common checks
 * to a table of cases. The last test skips the runner and passes text straight to
 * `readScenarioText()`, then inspects the records it fills. Expected messages are compared in
 * full, so a change of wording or of a line in a fixture has to be made here as well.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "platform/base/TextFile.h"
#include "tools/Scenario.h"
#include "tools/ScenarioScript.h"

using namespace dustup;

namespace {

// The fixtures are read from the source tree, while the files made during a test go to the
// temporary folder.
const std::filesystem::path kFixtures = std::filesystem::path(DUSTUP_TESTS_DIR) / "tools" / "broken_scenarios";

// What one run left behind, with the folder cut from each problem so that expectations do not
// depend on where the tests are checked out.
struct FixtureRun {
    int code = 0;
    std::string out;
    std::vector<std::string> problems;  // each as "fixture.json:line: message"
};

FixtureRun runFixture(const std::string& name) {
    std::ostringstream out, err;
    FixtureRun r;
    r.code = runScenario(kFixtures / name, DUSTUP_CONTENT_DIR, out, err);
    r.out = out.str();
    // Joining an empty name adds the closing slash, so cutting the prefix leaves
    // "malformed.json:5: ..." rather than "/malformed.json:5: ...".
    std::string prefix = (kFixtures / "").generic_string();
    std::istringstream lines(err.str());
    // One problem per line of the error stream. A line that does not start with the fixture folder
    // is kept whole, so an unexpected message still shows up in the comparison.
    for (std::string line; std::getline(lines, line);)
        r.problems.push_back(line.rfind(prefix, 0) == 0 ? line.substr(prefix.size()) : line);
    return r;
}

// Each fixture is refused (exit 2) with its first problem as given, before anything runs.
void expectRefused(const std::vector<std::pair<std::string, std::string>>& cases) {
    // Only the first problem is compared, so a fixture may have more: misspelt_steps.json has a
    // second one, which a later test checks.
    for (const auto& [fixture, first] : cases) {
        FixtureRun r = runFixture(fixture);
        EXPECT_EQ(r.code, 2) << fixture;
        // The assertion guards the front() call below. When it fails it leaves this function, so
        // the remaining cases of the table are not run.
        ASSERT_FALSE(r.problems.empty()) << fixture;
        EXPECT_EQ(r.problems.front(), first);
        EXPECT_EQ(r.out, "") << fixture << ": nothing runs";
    }
}

}  // namespace

// Each broken scenario stops before its first frame with exit 2, its problem named with its line.
TEST(ScenarioScript, ABrokenScenarioIsNamedWithItsLineBeforeAnythingRuns) {
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"not_an_object.json", "not_an_object.json:1: a scenario is a JSON object"},
        {"malformed.json", "malformed.json:5: malformed JSON: unexpected character ']'"},
        {"misspelt_steps.json", "misspelt_steps.json:1: \"steps\" must be a list"},
        {"start_not_an_index.json", "start_not_an_index.json:2: \"start\" must be a build index or a scene file"},
        {"ads_unknown_outcome.json",
         "ads_unknown_outcome.json:3: ads: 'show' must be \"completed\", \"skipped\", \"unknown\" or a show error "
         "name, not \"SOMETIMES\""},
        {"unknown_step.json", "unknown_step.json:5: unknown step 'frame'"},
        {"two_actions.json", "two_actions.json:4: one action per step; 'frames' belongs to an observe step"},
        {"negative_seconds.json", "negative_seconds.json:5: seconds: expected a count"},
        {"unknown_kind.json", "unknown_kind.json:4: no kind named 'MainMenu'"},
        {"set_without_field.json", "set_without_field.json:4: needs \"field\""},
        {"finger_without_point.json",
         "finger_without_point.json:4: needs \"screen\": [x, y] in pixels or \"world\": [x, y]"},
        {"shoot_at_tag_without_near.json",
         "shoot_at_tag_without_near.json:4: shootAt needs \"object\": a path, or \"tag\": a tag and \"near\": [x, y]"},
        {"seen_without_its_track.json",
         "seen_without_its_track.json:6: seen {\"tag\":\"Coin\"} needs a track step with the same filter before it"},
        {"change_since_nothing_kept.json",
         "change_since_nothing_kept.json:7: expectChange is {\"since\": a number kept with \"as\", \"by\": a number}"},
        {"always_without_expect.json", "always_without_expect.json:4: an always step needs \"expect\""},
        {"observe_unknown_key.json", "observe_unknown_key.json:4: an observe step has no key 'expected'"},
        {"instance_unknown_field.json", "instance_unknown_field.json:4: PlayerHealth has no field 'health'"},
        {"instance_without_slot.json", "instance_without_slot.json:4: no kind with an instance slot named Menu"},
    };
    expectRefused(cases);
}

// Clocks, seeds, screens and counts past their ranges would stall the frame loop, run the
// clock backwards or reach a cast: they are refused in the same way.
TEST(ScenarioScript, NumbersPastTheirRangesAreNamedBeforeAnythingRuns) {
    // The values sit at or beyond an edge: 4294967296 is 2^32, one more than a 32-bit seed can
    // hold, and 1e300 is far past any int. 1e-300 is positive as a double but would turn into zero
    // as a float, so it has to be caught by the lower bound of 0.001 and not by the test for a
    // positive number.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"negative_frame_time.json", "negative_frame_time.json:3: frameTime: expected a positive number"},
        {"zero_step.json", "zero_step.json:3: stepLength: expected a positive number"},
        {"step_rounds_to_zero.json",
         "step_rounds_to_zero.json:3: stepLength: expected a number from 0.001 to 0.1, got 1e-300"},
        {"seed_past_its_range.json",
         "seed_past_its_range.json:3: seed: expected a whole number from 0 to 4294967295, got 4294967296"},
        {"screen_negative.json",
         "screen_negative.json:3: screen: expected [width, height], whole numbers of pixels from 1 to 16384"},
        {"frames_past_int.json",
         "frames_past_int.json:4: frames: expected a whole number from 0 to 10000000, got 1e+300"},
        {"finger_past_int.json", "finger_past_int.json:4: finger: expected a whole number from 0 to 1000, got 1e+300"},
    };
    expectRefused(cases);
}

TEST(ScenarioScript, EveryProblemOfAScenarioIsReportedAtOnceInFileOrder) {
    FixtureRun r = runFixture("many_problems.json");
    EXPECT_EQ(r.code, 2);
    EXPECT_EQ(r.out, "") << "the observation on line 5 is not made";
    EXPECT_EQ(
        r.problems,
        (std::vector<std::string>{
            "many_problems.json:6: frames: expected a count",
            "many_problems.json:7: expected an object path",
            "many_problems.json:8: walkTo needs \"object\": the walker, \"joystick\": a path and \"world\": [x, y]",
            "many_problems.json:9: an observe step has no key 'nme'",
            "many_problems.json:9: count needs \"name\" or \"tag\"",
            "many_problems.json:10: unknown step 'jump'",
        }));

    FixtureRun misspelt = runFixture("misspelt_steps.json");
    EXPECT_EQ(misspelt.problems, (std::vector<std::string>{"misspelt_steps.json:1: \"steps\" must be a list",
                                                           "misspelt_steps.json:3: a scenario has no key 'step'"}));
}

// A file that cannot be read is named with why, in one line without a line number.
TEST(ScenarioScript, AFileThatCannotBeReadIsNamedWithWhy) {
    FixtureRun r = runFixture("no_such_scenario.json");
    EXPECT_EQ(r.code, 2);
    EXPECT_EQ(r.problems,
              std::vector<std::string>{"no_such_scenario.json: cannot read the file: No such file or directory"});

    const std::filesystem::path dir = std::filesystem::path(::testing::TempDir()) / "dustup-unreadable-scenarios";
    // The folder has a fixed name, so leftovers of an interrupted run must go first: mkfifo()
    // fails on a path that already exists.
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    // Opening a pipe for reading normally waits for a writer, and none comes here, so the reader
    // has to refuse it by its type instead of trying to read it.
    ASSERT_EQ(::mkfifo((dir / "pipe.json").c_str(), 0600), 0);
    // Well-formed JSON padded with as many spaces as the limit allows bytes, which puts the file
    // past the limit by the 25 bytes of the JSON itself. The temporary stream closes at the end of
    // the statement, so the whole file is on disk before it is read.
    std::ofstream(dir / "large.json") << "{\"start\": 0, \"steps\": []}" << std::string(kMaxTextFileBytes, ' ');
    struct Case {
        const char* file;
        const char* why;
    };
    for (const Case& c : {Case{"pipe.json", "not a regular file"}, Case{"large.json", "larger than 1024 KiB"}}) {
        SCOPED_TRACE(c.file);
        std::ostringstream out, err;
        EXPECT_EQ(runScenario(dir / c.file, DUSTUP_CONTENT_DIR, out, err), 2);
        // Comparing the whole stream also proves that nothing follows the one line. The full path
        // stays in, as these files lie outside the fixture folder.
        EXPECT_EQ(err.str(), (dir / c.file).generic_string() + ": cannot read the file: " + c.why + "\n");
    }
    std::filesystem::remove_all(dir);
}

// What a script says is kept as records: the runner needs no JSON of the steps.
TEST(ScenarioScript, StepsAreReadIntoRecords) {
    ScenarioScript script;
    std::vector<LevelProblem> problems;
    // The front() after the text is evaluated only when reading fails, and counts on a failed read
    // leaving at least one problem.
    ASSERT_TRUE(readScenarioText(R"({
  "start": "scenes/rooms_test.json",
  "seed": 4,
  "screen": [640, 360],
  "steps": [
    {"seconds": 0.5},
    {"fingerDown": {"finger": 2, "world": [1.5, -2]}},
    {"shootAt": {"tag": "Enemy", "near": [3, 4], "within": 6}},
    {"track": {"name": "Coin", "tag": "Coin"}},
    {"observe": {"seen": {"tag": "Coin", "name": "Coin"}}, "as": "coins"},
    {"observe": {"count": {"tag": "Coin"}}, "expectChange": {"since": "coins", "by": -1}, "name": "one taken"}
  ]
})",
                                 "inline.json", script, problems))
        << problems.front().text();
    EXPECT_EQ(script.startFile, "scenes/rooms_test.json");
    // A start given as text fills `startFile` alone; the index stays empty, just as `frameTime`
    // below does because the script never sets it.
    EXPECT_FALSE(script.startIndex);
    EXPECT_EQ(script.settings.seed, 4u);
    EXPECT_EQ(script.settings.screen, (std::pair<int, int>{640, 360}));
    EXPECT_FALSE(script.settings.frameTime);
    ASSERT_EQ(script.steps.size(), 6u);
    EXPECT_EQ(script.steps[1].line, 7);
    // std::get throws when the step was read as another kind, which fails the test at that point.
    EXPECT_DOUBLE_EQ(std::get<SecondsStep>(script.steps[0].action).seconds, 0.5);
    const auto& finger = std::get<FingerStep>(script.steps[1].action);
    EXPECT_TRUE(finger.down && finger.point.world);
    EXPECT_EQ(finger.finger, 2);
    EXPECT_FLOAT_EQ(finger.point.at.y, -2);
    const auto& shoot = std::get<ShootAtStep>(script.steps[2].action);
    EXPECT_FALSE(shoot.path);
    // With no path given, the step goes by its tag.
    EXPECT_EQ(shoot.named(), "Enemy");
    EXPECT_FLOAT_EQ(shoot.within, 6);
    EXPECT_FLOAT_EQ(shoot.slack, 8) << "the default";
    const auto& seen = std::get<ObserveStep>(script.steps[4].action);
    EXPECT_EQ(seen.what.source, Observation::Source::Seen);
    // Tracks are numbered among themselves, not by their place in the script: this one is the
    // fourth step, yet its number is 0.
    EXPECT_EQ(seen.what.track, 0u) << "the track step with the same filter, keys in any order";
    const auto& change = std::get<ObserveStep>(script.steps[5].action).expect;
    // Stops the test here if no change was read, since the lines below dereference it.
    ASSERT_TRUE(change.change);
    EXPECT_EQ(change.change->since, "coins");
    EXPECT_DOUBLE_EQ(change.change->by, -1);
    EXPECT_EQ(change.name, "one taken");
}
