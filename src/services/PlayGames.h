#pragma once
#include <memory>
#include <string>

#include "platform/core/Component.h"
#include "platform/services/GameServices.h"

namespace dustup {

// The front to the platform's game services: signs the player in when the application starts,
// submits leaderboard scores, opens the built-in screens. Lives for the whole run.
class PlayGames : public Component {
public:
    // The activated client: set by the first sign-in, never cleared.
    static inline std::shared_ptr<GameServicesClient> platform;
    static inline Ref<PlayGames> instance;

    int playerScore = 0;

    void onCreate() override;
    void onStart() override;

    void SignInUser();
    void AddScoreToLeaderboard(const std::string& ID, int score);
    void ShowLeaderboard();
    void ShowAchievements();
    void UnlockAchievement();

private:
    // Asked of the client every time; before the first sign-in nobody is signed in.
    static bool authenticated() { return platform && platform->isSignedIn(); }

    std::string leaderboardID;
    std::string achievementID;
};

}  // namespace dustup
