/*
 * Plays the part of an ads network from settings: it reads those settings from JSON, then answers
 * initialise, load and show requests on its own clock. A request decides its outcome at once and
 * queues a function; deliver() moves the clock, runs the queued functions that are due and ends
 * the advertisement whose time is up. The order initialise, load, show matters, since each step
 * checks what the answers to the earlier ones have recorded. One advertisement at a time occupies
 * the service, from the accepted show request until its end.
 */
#include "platform/services/LocalAdsService.h"

#include <algorithm>
#include <iterator>
#include <nlohmann/json.hpp>

namespace dustup {

// An entry for a unit replaces the common outcome as a whole; nothing is merged here. The
// reference points into the settings, so it holds only while they stay unchanged.
const LocalAdOutcome& LocalAdsSettings::outcomeFor(const std::string& adUnitId) const {
    auto it = units.find(adUnitId);
    return it != units.end() ? it->second : allUnits;
}

namespace {

// Frame times and delays are floats summed on a double clock; a due time within this much of
// the clock counts as reached, so a delay of k frames answers after exactly k frames.
constexpr double kClockSlack = 1e-6;

using json = nlohmann::json;

// A key left out is a success that leaves out as it was, which is how defaults survive; only a
// value of the wrong type fails.
bool readText(const json& j, const char* key, std::string& out, std::string& error) {
    if (!j.contains(key)) return true;
    if (!j[key].is_string()) {
        error = std::string("'") + key + "' must be a text";
        return false;
    }
    out = j[key].get<std::string>();
    return true;
}

bool readSeconds(const json& j, const char* key, float& out, std::string& error) {
    // The range test is negated as a whole so that a NaN, which fails both comparisons, is refused
    // too.
    if (!j.contains(key)) return true;
    // An hour at most: the local service answers after these, and a float past them never ends.
    if (!j[key].is_number() || !(j[key].get<double>() >= 0 && j[key].get<double>() <= 3600)) {
        error = std::string("'") + key + "' must be a number of seconds from 0 to 3600";
        return false;
    }
    out = j[key].get<float>();
    return true;
}

bool readUnitMap(const json& j, const char* key, std::map<std::string, std::string, std::less<>>& out,
                 std::string& error) {
    if (!j.contains(key)) return true;
    if (!j[key].is_object()) {
        error = std::string("'") + key + "' must map kind names to ad units";
        return false;
    }
    for (const auto& [kind, unit] : j[key].items()) {
        if (!unit.is_string()) {
            error = std::string("'") + key + "." + kind + "' must be a text";
            return false;
        }
        // Adds to the map or replaces one kind; kinds the block does not name keep their ad units.
        out[kind] = unit.get<std::string>();
    }
    return true;
}

// "fill" or a load error name; "completed", "skipped", "unknown" or a show error name.
bool readOutcome(const json& j, LocalAdOutcome& out, std::string& error) {
    if (!j.is_object()) {
        error = "an outcome must be an object with 'load' and 'show'";
        return false;
    }
    std::string load, show;
    if (!readText(j, "load", load, error) || !readText(j, "show", show, error)) return false;
    // An empty text counts as a key left out, so the outcome passed in keeps its load result.
    if (!load.empty()) {
        LoadError e;
        if (load == "fill")
            out.loadError.reset();
        else if (parse(load, e))
            out.loadError = e;
        else {
            error = "'load' must be \"fill\" or a load error name, not \"" + load + "\"";
            return false;
        }
    }
    if (!show.empty()) {
        ShowError e;
        // Clears an inherited failure first: if the common outcome has a show error and a unit
        // says "skipped", the unit's show must play and end as skipped. With an error left in
        // place, show() would never use the completion.
        out.showError.reset();
        if (show == "completed")
            out.completion = ShowCompletionState::COMPLETED;
        else if (show == "skipped")
            out.completion = ShowCompletionState::SKIPPED;
        else if (show == "unknown")
            out.completion = ShowCompletionState::UNKNOWN;
        else if (parse(show, e))
            out.showError = e;
        else {
            error = "'show' must be \"completed\", \"skipped\", \"unknown\" or a show error name, not \"" + show + "\"";
            return false;
        }
    }
    return true;
}

}  // namespace

bool readAdsSettings(const json& ads, AdsIdentifiers& ids, LocalAdsSettings& local, std::string& error) {
    if (!ads.is_object()) {
        error = "'ads' must be an object";
        return false;
    }
    if (!readText(ads, "androidGameId", ids.androidGameId, error) ||
        !readText(ads, "iOSGameId", ids.iOSGameId, error) ||
        !readUnitMap(ads, "androidAdUnits", ids.androidAdUnits, error) ||
        !readUnitMap(ads, "iOSAdUnits", ids.iOSAdUnits, error))
        return false;
    if (ads.contains("testMode")) {
        if (!ads["testMode"].is_boolean()) {
            error = "'testMode' must be true or false";
            return false;
        }
        ids.testMode = ads["testMode"].get<bool>();
    }
    if (!ads.contains("local")) return true;
    const json& l = ads["local"];
    if (!l.is_object()) {
        error = "'local' must be an object";
        return false;
    }
    if (!readSeconds(l, "initializationDelay", local.initializationDelay, error) ||
        !readSeconds(l, "loadDelay", local.loadDelay, error) || !readSeconds(l, "showDelay", local.showDelay, error) ||
        !readSeconds(l, "watchSeconds", local.watchSeconds, error))
        return false;
    std::string initialization;
    if (!readText(l, "initialization", initialization, error)) return false;
    if (!initialization.empty()) {
        InitializationError e;
        if (initialization == "complete")
            local.initializationError.reset();
        else if (parse(initialization, e))
            local.initializationError = e;
        else {
            error =
                "'initialization' must be \"complete\" or an initialisation error name, not \"" + initialization + "\"";
            return false;
        }
    }
    // The common "load" and "show" stand directly in the "local" object. They have to be read
    // before "units", whose entries start as copies of them.
    if (!readOutcome(l, local.allUnits, error)) return false;
    if (l.contains("units")) {
        if (!l["units"].is_object()) {
            error = "'units' must map ad units to outcomes";
            return false;
        }
        // A unit's entry starts from the outcome for all units and changes what it names.
        for (const auto& [unit, outcome] : l["units"].items()) {
            // With a common outcome that fills and completes, an entry holding only "show":
            // "skipped" still fills. The result replaces an earlier record for the unit, so that
            // record's values are not carried over.
            LocalAdOutcome o = local.allUnits;
            if (!readOutcome(outcome, o, error)) {
                error = "units." + unit + ": " + error;
                return false;
            }
            local.units[unit] = o;
        }
    }
    return true;
}

LocalAdsService::LocalAdsService(LocalAdsSettings settings) : settings_(std::move(settings)) {}

// The clock moves only in deliver(), so requests made between two calls count from the same
// moment. With equal delays they are then due together, and the order number keeps them in
// sequence.
void LocalAdsService::answerLater(float delay, std::function<void()> run) {
    answers_.push_back({clock_ + std::max(0.0f, delay), nextOrder_++, std::move(run)});
}

// The outcome is settled now, but initialized_ changes only when the answer is delivered; a load
// or show asked for in between is refused as not initialised. An empty game identifier fails
// whatever the settings say.
void LocalAdsService::initialize(const std::string& gameId, bool testMode,
                                 ListenerRef<AdsInitializationListener> listener) {
    testMode_ = testMode;
    std::optional<InitializationError> error = settings_.initializationError;
    std::string message = "the local ads service is set to fail initialisation";
    if (gameId.empty()) {
        error = InitializationError::INVALID_ARGUMENT;
        message = "no game identifier was given";
    }
    answerLater(settings_.initializationDelay, [this, error, message, listener] {
        // The state changes even when the listener is gone; only the call to it is left out.
        if (!error) initialized_ = true;
        if (!listener.alive()) return;
        if (error)
            listener->onInitializationFailed(*error, message);
        else
            listener->onInitializationComplete();
    });
}

void LocalAdsService::load(const std::string& adUnitId, ListenerRef<AdsLoadListener> listener) {
    // Copied at the time of the request, so changing the settings later does not alter an answer
    // already queued.
    std::optional<LoadError> error = settings_.outcomeFor(adUnitId).loadError;
    std::string message = "the local ads service is set to fail loading " + adUnitId;
    if (adUnitId.empty()) {
        error = LoadError::INVALID_ARGUMENT;
        message = "no ad unit was given";
    } else if (!initialized_) {
        error = LoadError::INITIALIZE_FAILED;
        message = "the ads service is not initialised";
    }
    answerLater(settings_.loadDelay, [this, adUnitId, error, message, listener] {
        // Recorded before the listener is told, so its callback can call show() for this unit at
        // once. Loading a unit twice still gives one show, as this is a set.
        if (!error) loaded_.insert(adUnitId);
        if (!listener.alive()) return;
        if (error)
            listener->onAdFailedToLoad(adUnitId, *error, message);
        else
            listener->onAdLoaded(adUnitId);
    });
}

// Faults in the request or the service's state take the place of the configured show error, and
// the first that applies is reported. A show that fails does not use up the unit: it stays loaded
// if it was.
void LocalAdsService::show(const std::string& adUnitId, ListenerRef<AdsShowListener> listener) {
    const LocalAdOutcome& outcome = settings_.outcomeFor(adUnitId);
    std::optional<ShowError> error = outcome.showError;
    std::string message = "the local ads service is set to fail showing " + adUnitId;
    if (adUnitId.empty()) {
        error = ShowError::INVALID_ARGUMENT;
        message = "no ad unit was given";
    } else if (!initialized_) {
        error = ShowError::NOT_INITIALIZED;
        message = "the ads service is not initialised";
    } else if (showing_) {
        error = ShowError::ALREADY_SHOWING;
        message = "another advertisement is showing";
    } else if (!loaded_.contains(adUnitId)) {
        error = ShowError::NOT_READY;
        message = adUnitId + " is not loaded";
    }
    if (error) {
        answerLater(settings_.showDelay, [adUnitId, error, message, listener] {
            if (listener.alive()) listener->onShowFailure(adUnitId, *error, message);
        });
        return;
    }
    // A loaded advertisement is used up by its show.
    loaded_.erase(adUnitId);
    // Set at the request rather than at the start, so a second show() during showDelay is refused
    // as already showing. The ending is fixed here too, unless the player skips.
    showing_ = Showing{adUnitId, listener, outcome.completion};
    answerLater(settings_.showDelay, [this] { startShow(); });
}

void LocalAdsService::startShow() {
    showing_->started = true;
    // Counts from the clock of the frame that delivers the start, so a long frame does not shorten
    // the advertisement.
    showing_->endsAt = clock_ + settings_.watchSeconds;
    if (showing_->listener.alive()) showing_->listener->onShowStart(showing_->adUnitId);
}

void LocalAdsService::endShow() {
    // Taken out and cleared before the callback, so that the listener may ask for the next show
    // from within it. Clearing afterwards would refuse that show as already showing.
    Showing ended = std::move(*showing_);
    showing_.reset();
    if (ended.listener.alive()) ended.listener->onShowComplete(ended.adUnitId, ended.ending);
}

void LocalAdsService::deliver(float unscaledFrameTime) {
    clock_ += unscaledFrameTime;
    // Answers due now, in the order they were asked for; answers asked for by these callbacks
    // wait for a later frame.
    std::vector<Answer> due;
    // Three frames of 0.1f add up to about 0.3000000045, just short of a delay of 0.3f, about
    // 0.3000000119. The slack makes that answer due on the third frame, not the fourth.
    auto later = std::stable_partition(answers_.begin(), answers_.end(),
                                       [this](const Answer& a) { return a.due > clock_ + kClockSlack; });
    std::move(later, answers_.end(), std::back_inserter(due));
    // The due answers leave the queue before any of them runs, because a callback may add to
    // answers_ and so move its elements.
    answers_.erase(later, answers_.end());
    std::sort(due.begin(), due.end(),
              [](const Answer& a, const Answer& b) { return a.due != b.due ? a.due < b.due : a.order < b.order; });
    for (Answer& a : due) a.run();
    // Checked after the answers, so a click made before this call is reported ahead of the end.
    // With watchSeconds at 0 an advertisement starts and ends in the same call.
    if (showing_ && showing_->started && clock_ + kClockSlack >= showing_->endsAt) endShow();
}

LocalAdsService::Screen LocalAdsService::screen() const {
    Screen s;
    if (!showing_ || !showing_->started) return s;
    s.showing = true;
    s.adUnitId = showing_->adUnitId;
    // While deliver() runs callbacks the clock may already be past the end, so the rest is held at
    // 0.
    s.secondsLeft = static_cast<float>(std::max(0.0, showing_->endsAt - clock_));
    s.testMode = testMode_;
    return s;
}

void LocalAdsService::skip() {
    if (!showing_ || !showing_->started) return;
    showing_->ending = ShowCompletionState::SKIPPED;
    // The listener is not called here; the next deliver() finds the time reached, even for a frame
    // of length 0.
    showing_->endsAt = clock_;
}

void LocalAdsService::click() {
    if (!showing_ || !showing_->started) return;
    // The unit and listener are copied, so the click is still reported if the advertisement has
    // ended by then.
    answerLater(0, [adUnitId = showing_->adUnitId, listener = showing_->listener] {
        if (listener.alive()) listener->onShowClick(adUnitId);
    });
}

}  // namespace dustup
