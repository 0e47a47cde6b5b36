/*
 * Checks PlayGames, which stands between the game and a game-services client: it configures the
 * client and signs in during its first frame, and passes on scores, screens and the achievement
 * only while a player is signed in. The fixture gives each test a new world and a FakeGameServices
 * whose recorded calls are compared. One test uses LocalGameServices instead and reads the file it
 * writes. A client has to be installed before the front's first frame, because that is when it is
 * used.
 */
#include <gtest/gtest.h>

#include <climits>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <nlohmann/json.hpp>
#include <optional>

#include "online/FakeGameServices.h"
#include "online/PlayGames.h"
#include "platform/core/Kind.h"
#include "platform/services/LocalGameServices.h"
#include "support/Harness.h"

using namespace dustup;

namespace {

// A fresh run of the application: no client activated yet, a recording client installed.
class PlayGamesTest : public ::testing::Test {
protected:
    void SetUp() override { newRun(); }
    void TearDown() override { run.reset(); }
    // Also called in the middle of a test to start over. The old world is destroyed before the
    // next one is built, so two never exist side by side.
    void newRun() {
        run.reset();
        client = std::make_shared<test::FakeGameServices>();
        run.emplace();
        installGameServices(run->world(), client);
    }
    test::Harness& h() { return *run; }

    // The menu scene's front, created as a scene load creates it.
    static PlayGames& menuFront(World& w) {
        // Works on the World alone, without the harness, so that a scene builder can call it
        // during a load.
        Object& o = w.newObject("PlayGames");
        PlayGames& p = o.addComponent<PlayGames>();
        w.create(o);
        return p;
    }
    // Searches the whole world instead of asking PlayGames::instance, so a second front that the
    // slot does not name is counted too.
    int liveFronts() {
        int n = 0;
        for (const auto& r : h().world().roots())
            for (const auto& p : r->getComponentsInChildren<PlayGames>()) n += p ? 1 : 0;
        return n;
    }

    // Optional, so that a run can be ended and replaced within a test. TearDown empties it while
    // the fixture still holds the client.
    std::optional<test::Harness> run;
    std::shared_ptr<test::FakeGameServices> client;
};

}  // namespace

TEST_F(PlayGamesTest, SignsInBeforeTheFirstFrameAndSurvivesSceneLoads) {
    PlayGames& front = menuFront(h().world());
    EXPECT_TRUE(PlayGames::instance == &front);
    EXPECT_EQ(client->authenticateCalls, 0);  // not at creation

    h().frames(1);
    EXPECT_EQ(client->initializeCalls, 1);
    EXPECT_TRUE(client->config.savedGames);
    EXPECT_TRUE(client->debugLogging);
    EXPECT_EQ(client->authenticateCalls, 1);
    // The platform slot holds the installed client itself, which shows that the sign-in activated
    // it.
    EXPECT_TRUE(*PlayGames::platform == client);
    EXPECT_EQ(h().log(), std::vector<std::string>{"Logged in successfully"});

    // The new scene has no front of its own, so the one found alive afterwards must be the one
    // from before the load.
    h().world().setSceneBuilder([](World& w, int) { w.create(w.newObject("Level")); });
    h().world().requestSceneLoad(1);
    h().frames(3);
    EXPECT_TRUE(PlayGames::instance.alive());
    EXPECT_TRUE(front.activeAndEnabled());
    EXPECT_EQ(client->authenticateCalls, 1);
}

TEST_F(PlayGamesTest, AFailedSignInIsLoggedAndNotRetried) {
    client->signsIn = false;
    menuFront(h().world());
    // Several frames pass so that a repeated attempt would show up as a second call or a second
    // line.
    h().frames(5);
    EXPECT_EQ(h().log(), std::vector<std::string>{"Login Failed"});
    EXPECT_EQ(client->authenticateCalls, 1);
}

TEST_F(PlayGamesTest, ShowingTheMenuAgainNeitherConfiguresAgainNorMakesASecondFront) {
    PlayGames& first = menuFront(h().world());
    h().frames(1);
    // Only scene 0 is the menu, so returning to it builds another front, which has to be gone
    // again after the two frames run below.
    h().world().setSceneBuilder([](World& w, int index) {
        if (index == 0) menuFront(w);
    });
    // The menu is shown again twice, once after scene 1 and once after scene 2; the first front
    // must come through both.
    for (int scene : {1, 0, 2, 0}) {
        h().world().requestSceneLoad(scene);
        h().frames(2);
        EXPECT_TRUE(PlayGames::instance == &first);
        EXPECT_EQ(liveFronts(), 1);
    }
    EXPECT_EQ(client->initializeCalls, 1);
    EXPECT_EQ(client->authenticateCalls, 1);
    EXPECT_EQ(h().logCount("Logged in successfully"), 1);
}

TEST_F(PlayGamesTest, ScoreIsSentOnlyWhileSignedInAndIsNotKeptForLater) {
    client->signsIn = false;
    PlayGames& front = menuFront(h().world());
    h().frames(1);
    front.AddScoreToLeaderboard("kills", 12);
    EXPECT_EQ(front.playerScore, 12);  // stored although nothing is sent
    EXPECT_TRUE(client->scores.empty());

    // Signing in later does not send the lost score.
    client->signsIn = true;
    // Signing in by hand repeats the authentication but not the configuration, so initializeCalls
    // stays at 1.
    front.SignInUser();
    EXPECT_EQ(client->initializeCalls, 1);
    EXPECT_TRUE(client->scores.empty());

    // The largest int must reach the client unchanged, although the client takes scores as 64-bit
    // numbers.
    front.AddScoreToLeaderboard("kills", INT_MAX);
    ASSERT_EQ(client->scores.size(), 1u);
    EXPECT_EQ(client->scores[0].first, "kills");
    EXPECT_EQ(client->scores[0].second, std::int64_t{INT_MAX});
    EXPECT_EQ(h().log(), (std::vector<std::string>{"Login Failed", "Logged in successfully"}));
}

// The parameter says whether the sign-in succeeds, so both outcomes go through the same checks.
class PlayGamesScreens : public PlayGamesTest, public ::testing::WithParamInterface<bool> {};

TEST_P(PlayGamesScreens, ScreensAndAchievementNeedASignedInPlayer) {
    bool signedIn = GetParam();
    client->signsIn = signedIn;
    PlayGames& front = menuFront(h().world());
    h().frames(1);
    const Kind* kind = Kind::of<PlayGames>();
    // The methods are looked up by name through their Kind, which also checks that each is
    // registered under that name.
    for (const char* op : {"ShowLeaderboard", "ShowAchievements", "UnlockAchievement"}) {
        ASSERT_NE(kind->operation(op), nullptr) << op;
        (*kind->operation(op))(front);
    }
    int expected = signedIn ? 1 : 0;
    EXPECT_EQ(client->leaderboardShows, expected);
    EXPECT_EQ(client->achievementShows, expected);
    // Asserted and not merely expected, because the lines below read the first entry.
    ASSERT_EQ(client->progress.size(), static_cast<std::size_t>(expected));
    if (signedIn) {
        EXPECT_EQ(client->progress[0].first, "dustup_first_cowboy");  // the settings' achievement
        EXPECT_DOUBLE_EQ(client->progress[0].second, 100.0);
    }
    EXPECT_EQ(h().log().size(), 1u);  // the sign-in line only
}

INSTANTIATE_TEST_SUITE_P(SignedInOrNot, PlayGamesScreens, ::testing::Bool());

TEST_F(PlayGamesTest, BeforeAnySignInNothingIsSent) {
    Object& o = h().object("PlayGames");
    PlayGames& front = o.addComponent<PlayGames>();
    h().create(o);
    // Pressed in the frame of creation, before the front's first frame.
    front.AddScoreToLeaderboard("kills", 3);
    front.ShowLeaderboard();
    // Without a sign-in the calls are dropped, even though the client is installed and would
    // accept them.
    EXPECT_TRUE(client->scores.empty());
    EXPECT_EQ(client->leaderboardShows, 0);
}

TEST_F(PlayGamesTest, ScoresReachTheLocalLeaderboardFileOnlyWhenSignedIn) {
    namespace fs = std::filesystem;
    // mkdtemp writes the name it chose over the X characters, so it needs the string's own
    // writable buffer.
    std::string tmpl = (fs::temp_directory_path() / "dustup-pg-XXXXXX").string();
    ASSERT_NE(::mkdtemp(tmpl.data()), nullptr);
    fs::path root = tmpl;
    // Gives a null value when there is no file, which tells never written apart from written but
    // empty.
    auto scoresIn = [&](const fs::path& dir) {
        std::ifstream in(dir / "leaderboards.json");
        if (!in) return nlohmann::json();
        return nlohmann::json::parse(std::string((std::istreambuf_iterator<char>(in)), {}));
    };

    for (bool signedIn : {true, false}) {
        SCOPED_TRACE(signedIn);
        fs::path dir = root / (signedIn ? "in" : "out");
        // Each round needs a world of its own, in which the file-writing client then takes the
        // place of the recording one.
        newRun();
        LocalGameServices::Options options;
        options.signsIn = signedIn;
        options.directory = dir;
        installGameServices(h().world(), std::make_shared<LocalGameServices>(options));
        PlayGames& front = menuFront(h().world());
        h().frames(1);
        front.AddScoreToLeaderboard("kills", 21);
        h().frames(1);
        // The run is over: world and client are gone.
        run.reset();

        // Read only after the run has ended, so whatever the client writes up to its destruction
        // is included.
        nlohmann::json file = scoresIn(dir);
        if (signedIn) {
            ASSERT_TRUE(file.is_object());
            EXPECT_EQ(file["leaderboards"]["kills"][0]["score"], 21);
        } else {
            EXPECT_TRUE(file.is_null());
            // Without a sign-in not even the directory is made.
            EXPECT_FALSE(fs::exists(dir));
        }
    }
    fs::remove_all(root);
}

TEST(PlayGamesSettings, TheAchievementIsTheOneTheSettingsName) {
    auto client = std::make_shared<test::FakeGameServices>();
    WorldSettings settings = test::Harness::defaultSettings();
    // Set before the harness is built from these settings. The name differs from the default
    // dustup_first_cowboy, so a fixed identifier would fail here.
    settings.achievementId = "sharpshooter";
    {
        test::Harness h(settings);
        installGameServices(h.world(), client);
        Object& o = h.object("PlayGames");
        PlayGames& front = o.addComponent<PlayGames>();
        h.create(o);
        // The first frame signs in; without it UnlockAchievement would send nothing.
        h.frames(1);
        front.UnlockAchievement();
        ASSERT_EQ(client->progress.size(), 1u);
        EXPECT_EQ(client->progress[0].first, "sharpshooter");
    }
}
