#pragma once
// A game-services client over the network: the game's own services server (dustup-services,
// docs/services.md). Requests go out through an HttpTransport (libcurl on a thread of its own on
// the desktop, the browser's fetch in the page), bounded in time and in size; their answers are
// handed to the game's thread between frames (deliverAnswers), so no frame ever waits on the
// network and a slow, dead or lying server only makes requests fail.
// A score goes out with the run's replay up to its Submit press, asked of the replay source
// one frame after the press (when that frame is in the replay), so the server can prove it.
// The account's secret is kept in a file of mode 0600 beside the player's files (in the page,
// its saved store).
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <variant>
#include <vector>

#include "platform/services/GameServices.h"
#include "platform/services/HttpTransport.h"

namespace dustup {

class NetworkGameServices : public GameServicesClient {
public:
    static constexpr std::size_t kBoardRowsShown = 10;  // of the board's top, on the screen
    struct Options {
        std::string url;                            // the server, as "http://127.0.0.1:8088"
        std::filesystem::path accountFile;          // empty: services-accounts.json in the user's data folder
        long timeoutSeconds = 10;                   // one request, all told
        std::string leaderboardId;                  // the board the built-in screen reads
        std::map<std::string, std::string> titles;  // boards' and achievements' titles, by identifier
    };
    using Then = HttpTransport::Then;

    explicit NetworkGameServices(Options options);

    // The run's replay so far, asked on the game's thread between frames.
    void setReplaySource(std::function<std::string()> source) { replaySource_ = std::move(source); }

    void initialize(const GameServicesConfig& config) override { config_ = config; }
    void setDebugLogging(bool on) override { debugLogging_ = on; }
    void authenticate(Answer done) override;
    bool isSignedIn() const override { return !token_.empty(); }
    void reportScore(const std::string& leaderboardId, std::int64_t score, Answer done) override;
    void reportProgress(const std::string& achievementId, double percent, Answer done) override;
    void showLeaderboardUI() override;
    void showAchievementsUI() override;
    const LeaderboardScreen* leaderboardScreen() const override { return std::get_if<LeaderboardScreen>(&screen_); }
    const AchievementsScreen* achievementsScreen() const override { return std::get_if<AchievementsScreen>(&screen_); }
    void closeScreen() override { screen_ = std::monostate{}; }
    const std::string& displayName() const override { return name_; }
    void setDisplayName(const std::string& name, NameAnswer done) override;
    void deliverAnswers() override;

    // Sends what waits and hands over every answer, waiting up to `seconds` (a headless run's end).
    void finish(double seconds);

private:
    using Request = HttpTransport::Request;
    struct WaitingScore {
        std::string board;
        std::int64_t kills = 0;
        std::uint64_t frame = 0;  // of the press
        Answer done;
    };

    // Sends a request; false (and nothing sent) when too many are on their way.
    bool send(Request request) { return transport_.send(std::move(request)); }
    void signInWith(const std::string& account, const std::string& secret, Answer done);
    void createAccount(Answer done);
    void sendScore(WaitingScore score);
    void note(const std::string& line) const;
    std::string titleOf(const std::string& id) const;
    void showBoard(const std::string& body);
    void showAchievements(const std::string& body);

    Options options_;
    GameServicesConfig config_;
    bool debugLogging_ = false;
    std::string token_;  // "ACCOUNT.SECRET" once signed in; never logged
    std::string name_;
    // The built-in screen: shown at once with a notice, filled when the server answers.
    std::variant<std::monostate, LeaderboardScreen, AchievementsScreen> screen_;
    std::function<std::string()> replaySource_;
    std::vector<WaitingScore> waitingScores_;
    HttpTransport transport_;
};

}  // namespace dustup
