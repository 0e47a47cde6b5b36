#pragma once
// The phone platform's game services as the game sees them: sign-in of the local player,
// leaderboard scores, achievement progress and the platform's own screens for both.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace dustup {

class World;

struct GameServicesConfig {
    bool savedGames = false;  // cloud saves for the signed-in player
};

class GameServicesClient {
public:
    // Receives true when the request succeeded. Answers may come later than the call.
    using Answer = std::function<void(bool)>;

    virtual ~GameServicesClient() = default;

    // Set-up, once per run of the application.
    virtual void initialize(const GameServicesConfig& config) = 0;
    virtual void setDebugLogging(bool on) = 0;

    // Signs the local player in; `done` receives whether they are now signed in.
    virtual void authenticate(Answer done) = 0;
    virtual bool isSignedIn() const = 0;

    virtual void reportScore(const std::string& leaderboardId, std::int64_t score, Answer done) = 0;
    // Progress in percent; 100 or more unlocks the achievement. Progress never goes back.
    virtual void reportProgress(const std::string& achievementId, double percent, Answer done) = 0;

    // The platform's own screens: every leaderboard, every achievement.
    virtual void showLeaderboardUI() = 0;
    virtual void showAchievementsUI() = 0;

    // Hands answers that came in since to their callbacks; the world calls it after the
    // routines of every frame. A client that answers at once has none.
    virtual void deliverAnswers() {}
};

// The client the application offers the game, installed into each world as it starts (and by
// tests); a world's end lets go of it.
void installGameServices(World& world, std::shared_ptr<GameServicesClient> client);
// The current world's client; stops the program with a message when none is installed.
const std::shared_ptr<GameServicesClient>& installedGameServices();

}  // namespace dustup
