#pragma once
#include <functional>
#include <memory>
#include <string>

#include "platform/core/Component.h"
#include "platform/core/InstanceSlot.h"
#include "platform/core/PerWorld.h"
#include "platform/services/GameServices.h"

namespace dustup {

// The front to the platform's game services: signs the player in when the application starts,
// submits leaderboard scores, opens the built-in screens. Lives for the whole run.
class PlayGames : public Component {
public:
    // What became of a submitted score, as the services report it.
    enum class Submission { Sent, NotSignedIn, Failed };
    using SubmissionAnswer = std::function<void(Submission)>;

    // The activated client: set by the world's first sign-in, never cleared.
    static inline PerWorld<std::shared_ptr<GameServicesClient>, PlayGames> platform;
    static inline InstanceSlot<PlayGames> instance;

    PlayGames();

    // Level data
    int playerScore = 0;  // the last score handed to AddScoreToLeaderboard

    void onCreate() override;
    void onStart() override;

    void SignInUser();
    // A score while not signed in is lost; `answered` (if any) hears what became of it.
    void AddScoreToLeaderboard(const std::string& ID, int score, SubmissionAnswer answered = {});
    void ShowLeaderboard();
    void ShowAchievements();
    void UnlockAchievement();

private:
    // State
    std::string leaderboardID;  // the last leaderboard handed to AddScoreToLeaderboard
    std::string achievementID;  // what UnlockAchievement unlocks: the settings' achievement
    static bool authenticated() { return *platform && (*platform)->isSignedIn(); }
};

}  // namespace dustup
