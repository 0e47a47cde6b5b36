#pragma once
// A game-services client that records every call; sign-in answers `signsIn`, a score
// `reportsSucceed`, at once or, with `holdsScoreAnswers`, when the test hands them over.
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "platform/services/GameServices.h"

namespace dustup::test {

class FakeGameServices : public GameServicesClient {
public:
    bool signsIn = true;
    bool reportsSucceed = true;
    bool holdsScoreAnswers = false;
    std::string name = "Player-1";  // the display name; empty: the services keep none
    std::string nameRefusal;        // the answer to every new name; empty: taken
    std::vector<std::string> namesAsked;
    std::vector<Answer> heldScoreAnswers;

    int initializeCalls = 0;
    GameServicesConfig config;
    bool debugLogging = false;
    int authenticateCalls = 0;
    std::vector<std::pair<std::string, std::int64_t>> scores;
    std::vector<std::pair<std::string, double>> progress;
    int leaderboardShows = 0;
    int achievementShows = 0;

    void initialize(const GameServicesConfig& c) override {
        ++initializeCalls;
        config = c;
    }
    void setDebugLogging(bool on) override { debugLogging = on; }
    void authenticate(Answer done) override {
        ++authenticateCalls;
        signedIn_ = signsIn;
        done(signedIn_);
    }
    bool isSignedIn() const override { return signedIn_; }
    void reportScore(const std::string& id, std::int64_t score, Answer done) override {
        scores.emplace_back(id, score);
        if (holdsScoreAnswers)
            heldScoreAnswers.push_back(std::move(done));
        else
            done(reportsSucceed);
    }
    void reportProgress(const std::string& id, double percent, Answer done) override {
        progress.emplace_back(id, percent);
        done(true);
    }
    const std::string& displayName() const override { return name; }
    void setDisplayName(const std::string& wanted, NameAnswer done) override {
        namesAsked.push_back(wanted);
        if (nameRefusal.empty()) name = wanted;
        done(nameRefusal);
    }
    void showLeaderboardUI() override { ++leaderboardShows; }
    void showAchievementsUI() override { ++achievementShows; }

private:
    bool signedIn_ = false;
};

}  // namespace dustup::test
