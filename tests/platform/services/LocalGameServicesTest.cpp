/*
 * Drives the file-backed game services client through its public calls and checks the answers it
 * gives, the screens it fills and the JSON it leaves on disk. Each test runs in a new temporary
 * data folder, which the fixture hands to the client through the environment and deletes
 * afterwards. Reports are expected to be answered before the reporting call returns, so the
 * helpers turn callbacks into plain return values. What was kept is checked by parsing the files,
 * or by signing in a second client on the same folder, which has nothing in memory from the first.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <limits>
#include <nlohmann/json.hpp>
#include <set>

#include "platform/services/LocalGameServices.h"
#include "support/Harness.h"

using namespace dustup;
namespace fs = std::filesystem;
using nlohmann::json;

namespace {

// The other options keep their defaults, so the client still finds its folder through the
// environment the fixture sets.
LocalGameServices::Options signsIn(bool on) {
    LocalGameServices::Options o;
    o.signsIn = on;
    return o;
}

// Binary mode keeps the bytes as written, so contents can be compared exactly. A file that cannot
// be opened reads as an empty string, so a test that expects empty contents has to check that the
// file exists first.
std::string readFile(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// Makes the parent folders because the client creates its own only on the first write. The stream
// is a temporary that is flushed and closed at the end of the statement, so a client created on
// the next line reads the whole text.
void writeFile(const fs::path& p, const std::string& text) {
    fs::create_directories(p.parent_path());
    std::ofstream(p, std::ios::binary) << text;
}

// A private data directory: XDG_DATA_HOME points into a fresh temporary folder.
class LocalGameServicesTest : public ::testing::Test {
protected:
    void SetUp() override {
        // mkdtemp replaces the six X's in place, so the template has to be a writable string and
        // `root` is taken from it only after the call.
        std::string tmpl = (fs::temp_directory_path() / "dustup-gs-XXXXXX").string();
        ASSERT_NE(::mkdtemp(tmpl.data()), nullptr);
        root = tmpl;
        // Copied into a string before setenv runs, since changing the variable may invalidate the
        // pointer getenv returned.
        if (const char* old = std::getenv("XDG_DATA_HOME")) savedXdg = old;
        ::setenv("XDG_DATA_HOME", root.c_str(), 1);
        // Only the path is set here. The folder itself is not created, which lets tests check that
        // refused requests leave no trace on disk.
        dir = root / "dustup";
    }
    void TearDown() override {
        // A variable that was unset before is removed again rather than set to an empty string, so
        // later tests in the process see the environment as it was.
        if (savedXdg)
            ::setenv("XDG_DATA_HOME", savedXdg->c_str(), 1);
        else
            ::unsetenv("XDG_DATA_HOME");
        // The overload with an error code does not throw, so a folder that cannot be deleted does
        // not fail the test.
        std::error_code ec;
        fs::remove_all(root, ec);
    }

    // No callback is passed: sign-in is finished when authenticate returns, so the client can be
    // used at once.
    std::unique_ptr<LocalGameServices> signedIn(LocalGameServices::Options o = {}) {
        auto c = std::make_unique<LocalGameServices>(o);
        c->authenticate(nullptr);
        return c;
    }
    // Reports and returns the answer.
    static bool score(LocalGameServices& c, const std::string& board, std::int64_t s) {
        // `answered` tells a refusal from a callback that never ran. The lambda writes to these
        // locals by reference, so the answer has to come before reportScore returns.
        bool answer = false, answered = false;
        c.reportScore(board, s, [&](bool ok) { answer = ok, answered = true; });
        EXPECT_TRUE(answered);
        return answer;
    }
    // Parses the file anew on each call, so it shows what is on disk now and not what a client
    // holds in memory. Missing or torn JSON makes the parse throw, which fails the test.
    json scoresJson() const { return json::parse(readFile(dir / "leaderboards.json")); }
    bool logHas(const std::string& part) const {
        for (const auto& l : h.log())
            if (l.find(part) != std::string::npos) return true;
        return false;
    }

    test::Harness h;  // captures the debug log
    fs::path root, dir;
    // Empty when the variable was not set before the test.
    std::optional<std::string> savedXdg;
};

}  // namespace

TEST_F(LocalGameServicesTest, DataDirectoryFollowsXdgThenHome) {
    const char* home = std::getenv("HOME");
    ASSERT_NE(home, nullptr);
    EXPECT_EQ(LocalGameServices::userDataDirectory(), root / "dustup");
    EXPECT_EQ(LocalGameServices().scoresFile(), root / "dustup" / "leaderboards.json");

    // An empty or relative value counts as no value at all. A relative one would otherwise make
    // the data folder depend on the working directory.
    for (const char* ignored : {"", "relative/path"}) {
        SCOPED_TRACE(ignored);
        ::setenv("XDG_DATA_HOME", ignored, 1);
        EXPECT_EQ(LocalGameServices::userDataDirectory(), fs::path(home) / ".local/share/dustup");
    }
    ::unsetenv("XDG_DATA_HOME");
    EXPECT_EQ(LocalGameServices::userDataDirectory(), fs::path(home) / ".local/share/dustup");
}

TEST_F(LocalGameServicesTest, SignInAnswersPerTheSetting) {
    for (bool setting : {true, false}) {
        LocalGameServices c(signsIn(setting));
        EXPECT_FALSE(c.isSignedIn());  // nobody is signed in before asking
        std::optional<bool> answer;
        c.authenticate([&](bool ok) { answer = ok; });
        // An optional without a value equals neither true nor false, so this also proves that the
        // callback ran before authenticate returned.
        EXPECT_EQ(answer, setting);
        EXPECT_EQ(c.isSignedIn(), setting);
    }
    // Signing in is the default, which signedIn() relies on when it is given no options.
    EXPECT_TRUE(LocalGameServices::Options{}.signsIn);
}

TEST_F(LocalGameServicesTest, ScoresAreKeptPerLeaderboardAndReadBackBestFirst) {
    // Taken before the first report, so the whole-second times of all reports must lie between
    // this and the moment they are checked.
    auto before = static_cast<std::int64_t>(std::time(nullptr));
    auto c = signedIn();
    EXPECT_FALSE(fs::exists(dir));  // made on demand
    EXPECT_TRUE(score(*c, "kills", 5));
    EXPECT_TRUE(score(*c, "kills", 9));
    EXPECT_TRUE(score(*c, "kills", 5));
    EXPECT_TRUE(score(*c, "other", -3));
    ASSERT_TRUE(fs::is_regular_file(dir / "leaderboards.json"));

    json file = scoresJson();
    // The reports 5, 9 and 5 give three entries: equal scores are not merged.
    ASSERT_EQ(file["leaderboards"]["kills"].size(), 3u);
    EXPECT_EQ(file["leaderboards"]["other"][0]["score"], -3);

    // A later run sees them: highest first, the newer of two equal scores first.
    auto next = signedIn();
    next->showLeaderboardUI();
    const LeaderboardScreen* s = next->leaderboardScreen();
    ASSERT_NE(s, nullptr);
    ASSERT_EQ(s->boards.size(), 2u);
    EXPECT_EQ(s->boards[0].leaderboardId, "kills");
    const auto& top = s->boards[0].topScores;
    ASSERT_EQ(top.size(), 3u);
    EXPECT_EQ(top[0].score, 9);
    EXPECT_EQ(top[1].score, 5);
    EXPECT_EQ(top[2].score, 5);
    // Both are 5, so the order decides: the third report has a higher order than the first and
    // stands above it.
    EXPECT_GT(top[1].order, top[2].order);
    EXPECT_EQ(s->boards[1].topScores[0].score, -3);
    // Each score keeps when it was reported, for the date on the screen.
    for (const ScoreEntry& e : top) {
        EXPECT_GE(e.reportedAt, before);
        EXPECT_LE(e.reportedAt, static_cast<std::int64_t>(std::time(nullptr)));
    }

    // New reports continue the order after the ones read back.
    std::uint64_t newestFive = top[1].order;
    // `top` refers into the screen that is about to be replaced, which is why the order was copied
    // to a local first.
    EXPECT_TRUE(score(*next, "kills", 5));
    next->showLeaderboardUI();  // a new screen replaces the one above
    // The list is now 9, the new 5, then the two older ones, so index 1 is the score just
    // reported. Had the counter restarted in this run, its order would not exceed the one read
    // back.
    EXPECT_GT(next->leaderboardScreen()->boards[0].topScores[1].order, newestFive);
    next->closeScreen();
    EXPECT_EQ(next->leaderboardScreen(), nullptr);
}

// Two games running at once on one data folder, reporting in turns: the file keeps every score
// and every achievement's progress of both, and each shows the other's.
TEST_F(LocalGameServicesTest, TwoGamesAtOnceKeepEachOthersReports) {
    auto first = signedIn(), second = signedIn();
    for (int i = 0; i < 5; ++i) {
        // The two clients take turns, so each write has to take in what the other wrote since. A
        // client that saved only its own memory would drop the 20 of the second game when it wrote
        // 11.
        EXPECT_TRUE(score(*first, "kills", 10 + i));
        EXPECT_TRUE(score(*second, "kills", 20 + i));
    }
    first->reportProgress("first", 100, nullptr);
    second->reportProgress("second", 40, nullptr);
    const json file = scoresJson();
    std::multiset<std::int64_t> kept;
    for (const json& e : file["leaderboards"]["kills"]) kept.insert(e["score"].get<std::int64_t>());
    EXPECT_EQ(kept, (std::multiset<std::int64_t>{10, 11, 12, 13, 14, 20, 21, 22, 23, 24}));
    json achievements = json::parse(readFile(dir / "achievements.json"));
    EXPECT_EQ(achievements["achievements"]["first"]["percent"], 100.0);
    EXPECT_EQ(achievements["achievements"]["second"]["percent"], 40.0);
    // Orders stay unique across both: the newest is the last reported.
    std::set<std::uint64_t> orders;
    for (const json& e : file["leaderboards"]["kills"]) orders.insert(e["order"].get<std::uint64_t>());
    // Ten reports need ten different orders. If each client counted on from its own last number
    // alone, both would hand out the same ones.
    EXPECT_EQ(orders.size(), 10u);
    // The last score of this client was 14, and 24 was written by the other one after it, so
    // showing the screen has to pick up the newer file.
    first->showLeaderboardUI();
    ASSERT_NE(first->leaderboardScreen(), nullptr);
    EXPECT_EQ(first->leaderboardScreen()->boards[0].topScores[0].score, 24);
}

TEST_F(LocalGameServicesTest, ScreenShowsTheTopTenAndTheFileKeepsTheBestHundred) {
    auto c = signedIn();
    // Reports 0 to 119. The screen then holds 119 down to 110, and the file 119 down to 20, with
    // the twenty lowest dropped.
    for (int i = 0; i < 120; ++i) ASSERT_TRUE(score(*c, "kills", i));
    c->showLeaderboardUI();
    const auto& top = c->leaderboardScreen()->boards.at(0).topScores;
    ASSERT_EQ(top.size(), LocalGameServices::kScoresShown);
    EXPECT_EQ(top.front().score, 119);
    EXPECT_EQ(top.back().score, 110);
    // Copied out, because the parsed document is a temporary that is gone after this statement.
    json kept = scoresJson()["leaderboards"]["kills"];
    ASSERT_EQ(kept.size(), LocalGameServices::kScoresKept);
    EXPECT_EQ(kept.back()["score"], 20);
}

TEST_F(LocalGameServicesTest, NothingIsReportedOrShownWhileSignedOut) {
    LocalGameServices c(signsIn(false));
    c.authenticate(nullptr);
    EXPECT_FALSE(score(c, "kills", 4));
    // Starts as true, so finding false afterwards proves that the callback ran and refused.
    bool answer = true;
    c.reportProgress("hunter", 100, [&](bool ok) { answer = ok; });
    EXPECT_FALSE(answer);
    c.showLeaderboardUI();
    c.showAchievementsUI();
    EXPECT_EQ(c.leaderboardScreen(), nullptr);
    EXPECT_EQ(c.achievementsScreen(), nullptr);
    // A refused report does not even create the data folder.
    EXPECT_FALSE(fs::exists(dir));
    EXPECT_TRUE(logHas("GameServices: score not reported: not signed in"));
}

TEST_F(LocalGameServicesTest, BadRequestsAreRefusedAndLogged) {
    auto c = signedIn();
    EXPECT_FALSE(score(*c, "", 4));
    bool answer = true;
    c->reportProgress("", 50, [&](bool ok) { answer = ok; });
    EXPECT_FALSE(answer);
    // Reset, or the refusal of the request before would hide a callback that never ran for this
    // one.
    answer = true;
    c->reportProgress("hunter", std::nan(""), [&](bool ok) { answer = ok; });
    EXPECT_FALSE(answer);
    // The requests are checked before storage is touched, so bad ones leave no folder behind.
    EXPECT_FALSE(fs::exists(dir));
    EXPECT_TRUE(logHas("no leaderboard identifier"));
    EXPECT_TRUE(logHas("no achievement identifier"));
    EXPECT_TRUE(logHas("progress is not a number"));
}

TEST_F(LocalGameServicesTest, DebugLoggingNotesSuccessesOnlyWhenOn) {
    auto c = signedIn();
    ASSERT_TRUE(score(*c, "kills", 1));
    // With the setting off, a successful sign-in and report write nothing to the log, while
    // refusals are logged in either case, as the tests above show without turning it on.
    EXPECT_TRUE(h.log().empty());
    c->setDebugLogging(true);
    ASSERT_TRUE(score(*c, "kills", 2));
    EXPECT_EQ(h.logCount("GameServices: score 2 reported to kills"), 1);
}

TEST_F(LocalGameServicesTest, AtomicWriteLeavesOnlyTheValidFile) {
    auto c = signedIn();
    // What a crash in the middle of an earlier write would have left: a torn temporary file.
    writeFile(dir / ".leaderboards.json.Ab12Cd", "{\"leaderboards\": {\"kills\": [{\"sc");
    // Five writes in a row, each of which would leave one more file in the folder if its temporary
    // were not moved into place.
    for (int i = 0; i < 5; ++i) ASSERT_TRUE(score(*c, "kills", i));

    json file = scoresJson();
    EXPECT_EQ(file["leaderboards"]["kills"].size(), 5u);
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(dir)) names.push_back(e.path().filename().string());
    // Directory iteration has no fixed order, so the names are sorted before they are compared.
    std::sort(names.begin(), names.end());
    // The torn file is still there because it was written moments ago. Leftovers are removed only
    // once they are old, since a recent one may belong to another game that is still writing.
    EXPECT_EQ(names, (std::vector<std::string>{".leaderboards.json.Ab12Cd", "leaderboards.json"}));
}

struct BadFile {
    const char* what;
    std::string contents;  // empty: a directory stands where the file should be
};

TEST_F(LocalGameServicesTest, BadScoresFileIsSetAsideBeforeAFreshOneIsWritten) {
    const BadFile cases[] = {
        {"torn", "{\"leaderboards\": {\"kills\": [{\"score\": 4,"},
        {"empty", std::string()},
        {"wrong shape", "[1, 2, 3]"},
        {"wrong entry", "{\"leaderboards\": {\"kills\": [{\"score\": \"many\", \"order\": 1}]}}"},
        {"wrong date", "{\"leaderboards\": {\"kills\": [{\"score\": 4, \"order\": 1, \"reportedAt\": \"May\"}]}}"},
        {"unreadable", ""},
    };
    for (const BadFile& bad : cases) {
        SCOPED_TRACE(bad.what);
        // All cases share one fixture, so the folder and the log are emptied for each. Otherwise
        // the set-aside file or the log line of one case could satisfy the checks of the next.
        fs::remove_all(dir);
        h.world().log().clear();
        fs::path file = dir / "leaderboards.json";
        // The directory case is chosen by its name and not by its empty contents: the case "empty"
        // has empty contents too, but writes a file of no bytes.
        bool isDir = std::string(bad.what) == "unreadable";
        if (isDir)
            fs::create_directories(file / "inside");
        else
            writeFile(file, bad.contents);

        auto c = signedIn();
        EXPECT_TRUE(score(*c, "kills", 7));

        fs::path aside = dir / "leaderboards.json.corrupt";
        // Has to come before the contents are compared, as a missing file would read as empty and
        // match the "empty" case.
        ASSERT_TRUE(fs::exists(aside));
        if (isDir)
            EXPECT_TRUE(fs::exists(aside / "inside"));
        else
            EXPECT_EQ(readFile(aside), bad.contents);
        json fresh = scoresJson();
        // Nothing is salvaged from a bad file: in the "wrong date" case the score 4 is readable,
        // yet only the new 7 is in the fresh file.
        ASSERT_EQ(fresh["leaderboards"]["kills"].size(), 1u);
        EXPECT_EQ(fresh["leaderboards"]["kills"][0]["score"], 7);
        EXPECT_TRUE(logHas("kept as " + aside.string()));
    }
}

// The first free name is used: with ".corrupt" taken, the next bad file goes to ".corrupt.2" and
// the earlier one keeps its contents.
TEST_F(LocalGameServicesTest, AnEarlierSetAsideFileIsNeverReplaced) {
    writeFile(dir / "leaderboards.json.corrupt", "first bad");
    writeFile(dir / "leaderboards.json", "second bad");
    auto c = signedIn();
    ASSERT_TRUE(score(*c, "kills", 1));
    EXPECT_EQ(readFile(dir / "leaderboards.json.corrupt"), "first bad");
    EXPECT_EQ(readFile(dir / "leaderboards.json.corrupt.2"), "second bad");
}

TEST_F(LocalGameServicesTest, ABadFileThatCannotBeSetAsideIsLeftUntouched) {
    writeFile(dir / "leaderboards.json", "bad");
    writeFile(dir / "leaderboards.json.corrupt", "x");
    // Together with the plain ".corrupt" this takes every name up to ".corrupt.999", after which
    // the client gives up looking for a free one.
    for (int n = 2; n < 1000; ++n) writeFile(dir / ("leaderboards.json.corrupt." + std::to_string(n)), "x");

    auto c = signedIn();
    EXPECT_FALSE(score(*c, "kills", 3));
    // The second report is refused as well, so the bad file stays protected for the whole run and
    // not just for the first write.
    EXPECT_FALSE(score(*c, "kills", 4));
    EXPECT_EQ(readFile(dir / "leaderboards.json"), "bad");
    EXPECT_TRUE(logHas("it is left untouched and nothing is written to it"));
    // The scores of this run are still on the screen.
    c->showLeaderboardUI();
    EXPECT_EQ(c->leaderboardScreen()->boards.at(0).topScores.size(), 2u);
}

TEST_F(LocalGameServicesTest, AWriteFailureIsAnsweredFalseAndLogged) {
    // A regular file in the path makes creating the folder fail for any user, whereas taking away
    // permissions would not stop a test run as root.
    writeFile(root / "blocked", "a file where the data directory should be");
    LocalGameServices::Options o;
    o.directory = root / "blocked" / "dustup";
    auto c = signedIn(o);
    EXPECT_FALSE(score(*c, "kills", 3));
    EXPECT_TRUE(logHas("GameServices: cannot create"));
}

TEST_F(LocalGameServicesTest, AchievementProgressIsKeptAndNeverGoesBack) {
    auto c = signedIn();
    // Returns whether the report was accepted, which says nothing about whether the stored
    // progress changed.
    auto progress = [&](const std::string& id, double p) {
        bool answer = false;
        c->reportProgress(id, p, [&](bool ok) { answer = ok; });
        return answer;
    };
    EXPECT_TRUE(progress("hunter", 40));
    EXPECT_TRUE(progress("hunter", 25));  // accepted, but progress stays at 40
    // Limited to 100, which also unlocks the achievement, as the next client finds.
    EXPECT_TRUE(progress("sheriff", 250));

    auto next = signedIn();
    next->showAchievementsUI();
    const AchievementsScreen* s = next->achievementsScreen();
    ASSERT_NE(s, nullptr);
    ASSERT_EQ(s->achievements.size(), 2u);
    EXPECT_EQ(s->achievements[0].achievementId, "hunter");
    EXPECT_DOUBLE_EQ(s->achievements[0].percent, 40);
    EXPECT_FALSE(s->achievements[0].unlocked);
    EXPECT_DOUBLE_EQ(s->achievements[1].percent, 100);
    EXPECT_TRUE(s->achievements[1].unlocked);
    EXPECT_EQ(next->leaderboardScreen(), nullptr);  // one screen at a time
}

TEST_F(LocalGameServicesTest, BadAchievementsFileIsSetAsideToo) {
    // One percent of the wrong type condemns the whole file, as with the scores. The report below
    // then goes into a fresh file and still succeeds.
    writeFile(dir / "achievements.json", "{\"achievements\": {\"hunter\": {\"percent\": \"lots\"}}}");
    auto c = signedIn();
    bool answer = false;
    c->reportProgress("hunter", 100, [&](bool ok) { answer = ok; });
    EXPECT_TRUE(answer);
    EXPECT_TRUE(fs::exists(dir / "achievements.json.corrupt"));
    json fresh = json::parse(readFile(dir / "achievements.json"));
    EXPECT_EQ(fresh["achievements"]["hunter"]["percent"], 100.0);
}

TEST_F(LocalGameServicesTest, StrayTemporaryFilesOfAnEarlierCrashAreRemovedAtTheFirstUse) {
    writeFile(dir / ".leaderboards.json.Old123", "{\"leaderboards\": {\"kills\": [{\"sc");
    writeFile(dir / ".leaderboards.json.New456", "{\"leaderboards\": {");  // another game's write in progress
    writeFile(dir / ".leaderboards.json.notmine", "kept: not a name this client gives");
    // Age is what separates this leftover from the write in progress above, so its time is moved
    // back an hour. The third file is made just as old, so that only its name can save it.
    fs::last_write_time(dir / ".leaderboards.json.Old123", fs::file_time_type::clock::now() - std::chrono::hours(1));
    fs::last_write_time(dir / ".leaderboards.json.notmine", fs::file_time_type::clock::now() - std::chrono::hours(1));
    auto c = signedIn();
    ASSERT_TRUE(score(*c, "kills", 3));
    EXPECT_FALSE(fs::exists(dir / ".leaderboards.json.Old123"));
    EXPECT_TRUE(fs::exists(dir / ".leaderboards.json.New456"));
    EXPECT_TRUE(fs::exists(dir / ".leaderboards.json.notmine"));
}

TEST_F(LocalGameServicesTest, AnOrderCounterAtTheTopOfItsRangeStartsAgainInOrder) {
    // Adding one to this value would wrap to 0 and put the newest score below the older ones equal
    // to it.
    const std::uint64_t top = std::numeric_limits<std::uint64_t>::max();
    writeFile(dir / "leaderboards.json",
              json{{"leaderboards", {{"kills", {{{"score", 5}, {"order", top}}, {{"score", 5}, {"order", top - 1}}}}}}}
                  .dump());
    auto c = signedIn();
    ASSERT_TRUE(score(*c, "kills", 5));
    json file = scoresJson();
    std::vector<std::uint64_t> orders;
    for (const auto& e : file["leaderboards"]["kills"]) orders.push_back(e["order"].get<std::uint64_t>());
    // The stored scores are numbered anew from the bottom, top - 1 becoming 1 and top becoming 2,
    // and the new report gets 3.
    EXPECT_EQ(orders, (std::vector<std::uint64_t>{3, 2, 1})) << "the newest of equal scores stays first";
}
