/*
 * Plays a submitted run again in a fresh session and holds the outcome against the claim. The
 * checks that need only the text, the version and the content hash come before the costly session
 * is built. A witness then takes the place of the game services while frames are played, and at
 * the end both its last score and the final scene's own state must agree with the claim. The first
 * check that fails returns its reason.
 */
#include "server/ReplayVerifier.h"

#include <chrono>
#include <memory>
#include <optional>
#include <vector>

#include "game/CurrencyManager.h"
#include "interface/UIManager.h"
#include "platform/core/World.h"
#include "platform/services/GameServices.h"
#include "session/GameSession.h"
#include "session/ReplayPlayer.h"

namespace dustup {

namespace {

// Signs in and notes every score the replayed run submits; keeps nothing.
class WitnessServices : public GameServicesClient {
public:
    void initialize(const GameServicesConfig&) override {}
    void setDebugLogging(bool) override {}
    void authenticate(Answer done) override {
        if (done) done(true);
    }
    bool isSignedIn() const override { return true; }
    void reportScore(const std::string& board, std::int64_t score, Answer done) override {
        // Submits to other boards are ignored and a later one replaces an earlier: 10 then 25
        // leaves 25 to compare.
        if (board == claim.board) pressedKills = score;
        if (done) done(true);
    }
    void reportProgress(const std::string&, double, Answer done) override {
        if (done) done(true);
    }
    void showLeaderboardUI() override {}
    void showAchievementsUI() override {}

    ScoreClaim claim;
    std::optional<std::int64_t> pressedKills;  // the last score the run submitted to the claimed board
};

Verdict refused(std::string reason) { return {false, std::move(reason)}; }

}  // namespace

// Members are initialized in the order the class declares them, so content_ is filled before it is
// hashed here; declaring contentHash_ first would hash a path not yet constructed.
ReplayVerifier::ReplayVerifier(std::filesystem::path content, double seconds)
    : content_(std::move(content)), contentHash_(dustup::contentHash(content_)), seconds_(seconds) {}

Verdict ReplayVerifier::verify(std::string_view replayText, const ScoreClaim& claim) const {
    Replay replay;
    std::string error, warning;
    if (!readReplayText(replayText, replay, error, warning)) return refused("the replay cannot be read: " + error);
    if (replay.header.version != DUSTUP_VERSION)
        return refused("the replay was recorded by dustup " + replay.header.version + ", this server plays " +
                       DUSTUP_VERSION);
    if (replay.header.contentHash != contentHash_)
        return refused("the replay was recorded with other content (" + hexHash(replay.header.contentHash) +
                       ", this server's is " + hexHash(contentHash_) + ")");
    std::vector<LevelProblem> problems;
    auto session = ReplayPlayer::openSession(content_, replay, problems, error);
    if (!session) return refused("the replay's run cannot be set up: " + (error.empty() ? "content" : error));
    auto witness = std::make_shared<WitnessServices>();
    witness->claim = claim;
    // Installed before the player starts, so a submit from the first scene on reaches the witness.
    installGameServices(session->world(), witness);
    ReplayPlayer player(replay, *session);
    if (!player.start(problems)) return refused("the replay's first scene does not load");
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds_);
    while (!player.done()) {
        player.playFrame();
        if (player.parting())
            return refused("the replay parts from its own record at second " +
                           std::to_string(player.parting()->second) + " (edited)");
        // The clock is read only when the played count is a multiple of 256, so a run can pass the
        // deadline by the frames in between.
        if ((player.played() & 255) == 0 && std::chrono::steady_clock::now() > deadline)
            return refused("the replay takes longer to verify than this server allows");
    }
    // Empty means no submit at all; a submitted 0 is a value and goes on to the comparison.
    if (!witness->pressedKills) return refused("the replay does not reach a Submit press on this board");
    if (*witness->pressedKills != claim.kills)
        return refused("the replay's Submit press sent " + std::to_string(*witness->pressedKills) + " kills, not the " +
                       std::to_string(claim.kills) + " claimed");
    // The managers' instances are read with the session's world in scope, and a final scene
    // lacking either manager is refused.
    World::Scope scope(session->world());
    if (!UIManager::instance || UIManager::instance->leaderboardID != claim.board)
        return refused("the replay does not end in the board's level");
    if (!CurrencyManager::instance || CurrencyManager::instance->enemiesKilled != claim.kills)
        return refused("the replay ends with another kill count than the one claimed");
    return {true, ""};
}

}  // namespace dustup
