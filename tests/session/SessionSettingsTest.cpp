// A session's services come from its settings: the ads identifiers and the local ads service's
// timing and outcomes from the "ads" block, the interface pixel scale.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "session/GameSession.h"

using namespace dustup;
namespace fs = std::filesystem;

namespace {

// The process id in the directory name keeps test processes that run at the same time apart.
// GoogleTest builds a new fixture for each test, so the directory is made before and removed after
// each one.
struct SettingsFile : ::testing::Test {
    fs::path dir = fs::temp_directory_path() / ("dustup-session-" + std::to_string(::getpid()));
    SettingsFile() { fs::create_directories(dir); }
    ~SettingsFile() override {
        // With an error code `remove_all` reports a failed deletion instead of throwing, which
        // would end the program from a destructor.
        std::error_code ec;
        fs::remove_all(dir, ec);
    }
    // `extra` follows the services member and so has to bring its own leading comma. The unnamed
    // stream is destroyed at the end of its statement, which flushes and closes the file before
    // the session reads it.
    std::unique_ptr<GameSession> open(const std::string& extra, std::vector<LevelProblem>& problems) {
        std::ofstream(dir / "settings.json") << "{\n  \"scenes\": [\"a.json\", \"b.json\", \"c.json\", \"d.json\"],\n"
                                                "  \"services\": {\"signedIn\": true}"
                                             << extra << "\n}\n";
        return GameSession::open(dir, problems);
    }
};

TEST_F(SettingsFile, TheAdsBlockSetsUpTheSessionsAdsService) {
    std::vector<LevelProblem> problems;
    auto session = open(
        ",\n  \"uiPixelScale\": 4,\n  \"ads\": {\"androidGameId\": \"111\", \"iOSGameId\": \"222\", \"testMode\": "
        "true,\n"
        "          \"androidAdUnits\": {\"RewardAdHealth\": \"Heal\"},\n"
        "          \"local\": {\"watchSeconds\": 2.5, \"units\": {\"Heal\": {\"show\": \"skipped\"}}}}",
        problems);
    ASSERT_TRUE(session) << (problems.empty() ? "" : problems[0].text());
    const WorldSettings& world = session->world().settings();
    EXPECT_EQ(world.ads.androidGameId, "111");
    EXPECT_EQ(world.ads.iOSGameId, "222");
    EXPECT_TRUE(world.ads.testMode);
    EXPECT_EQ(world.ads.androidAdUnits.at("RewardAdHealth"), "Heal");
    EXPECT_FLOAT_EQ(world.uiPixelScale, 4);
    EXPECT_FLOAT_EQ(session->adsService().settings().watchSeconds, 2.5f);
    // The outcome is looked up by the ad unit's name, Heal, and not by the key RewardAdHealth that
    // maps to it.
    EXPECT_EQ(session->adsService().settings().outcomeFor("Heal").completion, ShowCompletionState::SKIPPED);
    // Comparing addresses shows that opening the session installed its own service and not an
    // equal copy.
    EXPECT_EQ(&installedAdsService(), &session->adsService());
}

TEST_F(SettingsFile, ABadAdsBlockIsReportedAtItsLine) {
    std::vector<LevelProblem> problems;
    EXPECT_FALSE(open(",\n  \"ads\": {\"local\": {\"watchSeconds\": \"long\"}}", problems));
    ASSERT_EQ(problems.size(), 1u);
    EXPECT_EQ(problems[0].line, 4);
    EXPECT_NE(problems[0].text().find("watchSeconds"), std::string::npos) << problems[0].text();
}

}  // namespace
