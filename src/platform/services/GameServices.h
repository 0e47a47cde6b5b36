#pragma once
// The phone platform's game services as the game sees them: sign-in of the local player,
// leaderboard scores, achievement progress and the platform's own screens for both.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace dustup {

class World;

struct GameServicesConfig {
    bool savedGames = false;  // cloud saves for the signed-in player
};

struct ScoreEntry {
    std::int64_t score = 0;
    std::uint64_t order = 0;      // counts up with every report: larger is newer
    std::int64_t reportedAt = 0;  // seconds since 1970 (UTC); 0 in files kept before it was noted
    std::string name;             // the player's display name; empty on this device's own board
};

// The built-in leaderboard screen: every board with its best scores, highest first.
struct LeaderboardScreen {
    struct Standing {
        int rank = 0;
        std::int64_t best = 0;
    };
    struct Board {
        std::string leaderboardId;
        std::vector<ScoreEntry> topScores;
        std::string title;               // for people; empty: the identifier
        std::optional<Standing> player;  // the signed-in player's rank and best, when known
    };
    std::vector<Board> boards;  // by identifier
    std::string notice;         // "Loading…", or why the board cannot be shown; empty when it shows
};

struct AchievementsScreen {
    struct Row {
        std::string achievementId;
        double percent = 0;
        bool unlocked = false;
        std::string title;  // for people; empty: the identifier
    };
    std::vector<Row> achievements;  // by identifier
    std::string notice;
};

// Why a display name cannot be used ("" when it can): 1 to 24 letters, digits, spaces, '-',
// '_' and '.', neither beginning nor ending with a space. The services server checks the same.
std::string displayNameProblem(const std::string& name);
constexpr std::size_t kLongestDisplayName = 24;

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
    // The built-in screen being shown, if any (the window draws it), and its closing.
    virtual const LeaderboardScreen* leaderboardScreen() const { return nullptr; }
    virtual const AchievementsScreen* achievementsScreen() const { return nullptr; }
    virtual void closeScreen() {}

    // The signed-in player's display name; empty where the services keep none.
    virtual const std::string& displayName() const {
        static const std::string none;
        return none;
    }
    // Asks for a new display name; `done` receives "" when it is taken, else why not in words.
    using NameAnswer = std::function<void(const std::string& problem)>;
    virtual void setDisplayName(const std::string& /*name*/, NameAnswer done) {
        if (done) done("names are kept by a services server, and none is set");
    }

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
