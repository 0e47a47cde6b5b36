#pragma once
// An ads service that runs on this machine and answers like the network one: each answer comes
// a configurable time after the request, on the real (unscaled) clock, handed out by deliver().
// Settings choose every outcome, for all ad units or for one, so each path of the game's ad
// handling can be played. Headless runs are deterministic: time only moves with deliver().
#include <cstdint>
#include <functional>
#include <map>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "platform/services/AdsService.h"

namespace dustup {

// What the service answers for an ad unit.
struct LocalAdOutcome {
    std::optional<LoadError> loadError;                               // none: the unit fills
    std::optional<ShowError> showError;                               // a show that fails instead of playing
    ShowCompletionState completion = ShowCompletionState::COMPLETED;  // how a played show ends
};

struct LocalAdsSettings {
    float initializationDelay = 0.5f;  // seconds from a request to its answer
    float loadDelay = 0.5f;
    float showDelay = 0.2f;  // from show() to the start of the advertisement (or the failure)
    float watchSeconds = 5;  // how long an advertisement plays unless skipped
    std::optional<InitializationError> initializationError;  // none: initialisation completes
    LocalAdOutcome allUnits;
    std::map<std::string, LocalAdOutcome, std::less<>> units;  // by ad unit, in place of allUnits

    const LocalAdOutcome& outcomeFor(const std::string& adUnitId) const;
};

// Reads the "ads" block of the settings file into both records; false with a message on a bad
// value. Keys left out keep the values already in the records.
bool readAdsSettings(const nlohmann::json& ads, AdsIdentifiers& ids, LocalAdsSettings& local, std::string& error);

class LocalAdsService : public AdsService {
public:
    explicit LocalAdsService(LocalAdsSettings settings = {});

    void initialize(const std::string& gameId, bool testMode, ListenerRef<AdsInitializationListener> listener) override;
    void load(const std::string& adUnitId, ListenerRef<AdsLoadListener> listener) override;
    void show(const std::string& adUnitId, ListenerRef<AdsShowListener> listener) override;
    void deliver(float unscaledFrameTime) override;

    // The full-screen advertisement, for the window front end to draw.
    struct Screen {
        bool showing = false;
        std::string adUnitId;
        float secondsLeft = 0;
        bool testMode = false;
    };
    Screen screen() const;
    // From the start of an advertisement to its end.
    bool coversApplication() const override { return showing_ && showing_->started; }
    // The player's skip control and a tap on the advertisement; reported at the next deliver().
    void skip();
    void click();

    LocalAdsSettings& settings() { return settings_; }
    bool initialized() const { return initialized_; }

private:
    struct Answer {
        double due;
        std::uint64_t order;
        std::function<void()> run;
    };
    struct Showing {
        std::string adUnitId;
        ListenerRef<AdsShowListener> listener;
        ShowCompletionState ending = ShowCompletionState::COMPLETED;
        double endsAt = 0;
        bool started = false;
    };

    void answerLater(float delay, std::function<void()> run);
    void startShow();
    void endShow();

    LocalAdsSettings settings_;
    double clock_ = 0;
    std::uint64_t nextOrder_ = 0;
    std::vector<Answer> answers_;
    std::set<std::string, std::less<>> loaded_;  // units loaded and not shown since
    std::optional<Showing> showing_;
    bool initialized_ = false;
    bool testMode_ = false;
};

}  // namespace dustup
