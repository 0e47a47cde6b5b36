/*
 * Keeps one front to the game services alive across scenes: the first copy takes the instance
 * slot, and its start signs in and keeps its object through scene loads. The client sits in the
 * shared platform pointer; scores, built-in screens and achievements reach it only while it is
 * signed in.
 */
#include "online/PlayGames.h"

#include <cstdint>

#include "platform/core/Kind.h"
#include "platform/core/World.h"

namespace dustup {

DUSTUP_KIND(PlayGames) {
    kind.instanceSlot(&PlayGames::instance);
    kind.field("playerScore", &PlayGames::playerScore)
        .operation("SignInUser", &PlayGames::SignInUser)
        .operation("ShowLeaderboard", &PlayGames::ShowLeaderboard)
        .operation("ShowAchievements", &PlayGames::ShowAchievements)
        .operation("UnlockAchievement", &PlayGames::UnlockAchievement);
}

PlayGames::PlayGames() {
    if (World::exists()) achievementID = World::current().settings().achievementId;
}

void PlayGames::onCreate() {
    // The front from the first visit of the menu is still alive: this copy goes.
    if (instance) {
        world().destroy(object());
        // Leaving here keeps the slot with the first copy.
        return;
    }
    instance = self<PlayGames>();
}

void PlayGames::onStart() {
    SignInUser();
    world().keepAcrossScenes(object());
}

void PlayGames::SignInUser() {
    // A reference, so that the assignment below fills the shared pointer itself; later calls find
    // it set, skip the configuration and only authenticate again.
    std::shared_ptr<GameServicesClient>& client = *platform;
    if (!client) {
        // Once per run of the application.
        GameServicesConfig config;
        config.savedGames = true;
        client = installedGameServices();
        client->initialize(config);
        client->setDebugLogging(true);
    }
    client->authenticate(
        [&log = world().log()](bool signedIn) { log.write(signedIn ? "Logged in successfully" : "Login Failed"); });
}

void PlayGames::AddScoreToLeaderboard(const std::string& ID, int score, SubmissionAnswer answered) {
    leaderboardID = ID;
    playerScore = score;
    if (!authenticated()) {
        // Answered within the call itself; a score that is submitted is answered from the client's
        // callback instead.
        if (answered) answered(Submission::NotSignedIn);
        return;
    }
    // A failed submission is otherwise ignored.
    (*platform)->reportScore(leaderboardID, static_cast<std::int64_t>(playerScore), [answered](bool sent) {
        // The callback owns a copy of the function, since the parameter is gone once this method
        // returns. Calling an empty std::function would throw, hence the test.
        if (answered) answered(sent ? Submission::Sent : Submission::Failed);
    });
}

void PlayGames::ShowLeaderboard() {
    if (authenticated()) (*platform)->showLeaderboardUI();
}

void PlayGames::ShowAchievements() {
    if (authenticated()) (*platform)->showAchievementsUI();
}

void PlayGames::UnlockAchievement() {
    if (authenticated()) (*platform)->reportProgress(achievementID, 100.0, [](bool) {});
}

}  // namespace dustup
