// A running session sees a saved change to its content: a template that loads rebuilds the
// scene with the character where it stood; one that does not keeps the last good scene running
// and says why, until the file is mended.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "player/PlayerMove.h"
#include "session/GameSession.h"
#include "session/LiveReload.h"

using namespace dustup;

namespace {

namespace fs = std::filesystem;

// A missing or empty file gives an empty string and no error; edit then stops at its check that
// the old text was found.
std::string readAll(const fs::path& p) {
    std::ostringstream text;
    text << std::ifstream(p).rdbuf();
    return text.str();
}

// `from` in the file replaced by `to`, saved as an editor saves it.
void edit(const fs::path& file, const std::string& from, const std::string& to) {
    std::string text = readAll(file);
    auto at = text.find(from);
    // Without this check a missing text would make replace throw. The ASSERT leaves only this
    // helper, not the test that called it, though the test is still marked as failed.
    ASSERT_NE(at, std::string::npos) << from;
    text.replace(at, from.size(), to);
    // The stream closes at the end of the statement, so the whole text is on disk before the next
    // reloadIfChanged looks.
    std::ofstream(file, std::ios::trunc) << text;
}

// Gives each test a running level one on a private copy of the content, with a LiveReload watching
// it, so that edits never touch the content other tests read.
class LiveReloadTest : public ::testing::Test {
protected:
    void SetUp() override {
        // A folder of each test's own: ctest runs them side by side.
        const std::string name = ::testing::UnitTest::GetInstance()->current_test_info()->name();
        content = fs::path(::testing::TempDir()) / ("dustup-live-reload-" + name) / "content";
        fs::remove_all(content.parent_path());
        // The recursive copy makes the content folder itself but not the folder above it.
        fs::create_directories(content.parent_path());
        fs::copy(DUSTUP_CONTENT_DIR, content, fs::copy_options::recursive);
        std::vector<LevelProblem> problems;
        session = GameSession::open(content, problems);
        ASSERT_TRUE(session);
        ASSERT_TRUE(session->enterThroughMenu(1, 1, problems));
        session->runFrames(2);
        // Made after the copy is complete, so the files as they stand now count as unchanged until
        // a test edits one.
        reload = std::make_unique<LiveReload>(*session);
    }

    // Runs even when SetUp stopped at a failed ASSERT; resetting an empty session does nothing,
    // and the folder is still removed.
    void TearDown() override {
        session.reset();
        fs::remove_all(content.parent_path());
    }

    // Looked up anew on each call, because a reload replaces the character's object. A reference
    // kept across a reload would point at the old one.
    PlayerMove& player() { return *PlayerMove::instance.in(session->world()); }

    fs::path content;
    std::unique_ptr<GameSession> session;
    std::unique_ptr<LiveReload> reload;
};

}  // namespace

TEST_F(LiveReloadTest, AChangedTemplateRebuildsTheSceneWithTheCharacterWhereItStood) {
    World::Scope scope(session->world());
    EXPECT_FALSE(reload->reloadIfChanged()) << "nothing has changed yet";
    player().object().transform.setPosition({3, -1, 0});
    session->runFrames(2);
    // Read after the frames and not taken from the position set above, since the game may have
    // moved the character in between.
    const Vec3 stood = player().transform().position();
    // After the reload this pointer is only compared, never followed.
    const Object* before = &player().object();
    const float speed = player().moveSpeed;

    edit(content / "templates/character.json", "\"moveSpeed\": 5", "\"moveSpeed\": 7");
    EXPECT_TRUE(reload->reloadIfChanged());
    EXPECT_TRUE(reload->problems().empty());
    session->runFrames(2);
    EXPECT_EQ(session->world().sceneIndex(), 1);
    EXPECT_NE(&player().object(), before) << "the scene was built again";
    EXPECT_EQ(player().object().name, "Good");
    EXPECT_NE(player().moveSpeed, speed);
    EXPECT_FLOAT_EQ(player().moveSpeed, 7);
    // The two frames run since the rebuild may shift the character slightly, hence the tolerance.
    EXPECT_NEAR(player().transform().position().x, stood.x, 0.05);
    EXPECT_NEAR(player().transform().position().y, stood.y, 0.05);
}

TEST_F(LiveReloadTest, ABrokenChangeKeepsTheLastGoodSceneAndReportsItUntilMended) {
    World::Scope scope(session->world());
    const Object* before = &player().object();
    // The file is still valid JSON; only the key is misspelt, so the refusal has to come from the
    // check of the field names.
    edit(content / "templates/character.json", "\"moveSpeed\": 5", "\"moveSped\": 5");
    // False also means that nothing has changed, as in the test above; the list of problems tells
    // the two apart.
    EXPECT_FALSE(reload->reloadIfChanged());
    ASSERT_EQ(reload->problems().size(), 1u);
    EXPECT_NE(reload->problems()[0].find("did you mean 'moveSpeed'?"), std::string::npos) << reload->problems()[0];
    session->runFrames(2);
    EXPECT_EQ(&player().object(), before) << "the last good scene goes on";
    EXPECT_FLOAT_EQ(player().moveSpeed, 5);

    // Mended to 6 and not back to 5, so the speed shows that the new file was read and not merely
    // the old scene kept.
    edit(content / "templates/character.json", "\"moveSped\": 5", "\"moveSpeed\": 6");
    EXPECT_TRUE(reload->reloadIfChanged());
    EXPECT_TRUE(reload->problems().empty());
    session->runFrames(1);
    EXPECT_FLOAT_EQ(player().moveSpeed, 6);
}
