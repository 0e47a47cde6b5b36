/*
 * Drives the local advertisement service frame by frame and checks which answers come, in what
 * order and in which frame. The fixture installs the service in a world; a request carries a
 * reference to a Recorder, and the answer reaches it as a line of text when a later frame of that
 * world runs. The order of calls matters: initialize, then load, then show, each with enough
 * frames between them for its answer. Outcomes are chosen by changing the service's settings
 * between calls. Two further tests cover the reading of those settings from JSON.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/services/LocalAdsService.h"
#include "support/Harness.h"

using namespace dustup;
using namespace dustup::test;

namespace {

// Writes down every answer it gets, one line each.
class Recorder : public Component, public AdsInitializationListener, public AdsLoadListener, public AdsShowListener {
public:
    std::vector<std::string> heard;

    void onInitializationComplete() override { heard.push_back("init complete"); }
    // The message text is left out, so the tests depend on the error codes and not on the wording.
    void onInitializationFailed(InitializationError e, const std::string&) override {
        heard.push_back(std::string("init failed ") + nameOf(e));
    }
    void onAdLoaded(const std::string& unit) override { heard.push_back("loaded " + unit); }
    void onAdFailedToLoad(const std::string& unit, LoadError e, const std::string&) override {
        heard.push_back("load failed " + unit + " " + nameOf(e));
    }
    void onShowStart(const std::string& unit) override { heard.push_back("start " + unit); }
    void onShowClick(const std::string& unit) override { heard.push_back("click " + unit); }
    void onShowComplete(const std::string& unit, ShowCompletionState s) override {
        heard.push_back("complete " + unit + " " + nameOf(s));
    }
    void onShowFailure(const std::string& unit, ShowError e, const std::string&) override {
        heard.push_back("show failed " + unit + " " + nameOf(e));
    }
};

// Frames of 0.02 s; answers 0.1 s after a request, shows start 0.04 s after and play 1 s.
class LocalAds : public ::testing::Test {
protected:
    LocalAds() {
        // With frames of 0.02 s, an initialization or a load is answered in the 5th frame, a show
        // starts in the 2nd, and an advertisement plays for 50. The frame counts in the tests
        // follow from these values.
        LocalAdsSettings s;
        s.initializationDelay = 0.1f;
        s.loadDelay = 0.1f;
        s.showDelay = 0.04f;
        s.watchSeconds = 1;
        service = std::make_shared<LocalAdsService>(s);
        installAdsService(h.world(), service);
        Object& o = h.object("Listener");
        rec = &o.addComponent<Recorder>();
        h.create(o);
    }
    Ref<Recorder> me() { return rec->self<Recorder>(); }
    // Has to come before loaded(): without a running service a load fails with INITIALIZE_FAILED.
    // The answer is wiped so that tests see only the lines of their own requests.
    void ready() {
        service->initialize("1234567", false, me());
        h.frames(5);
        rec->heard.clear();
    }
    // Clears everything heard so far, including answers to earlier requests that arrive during
    // these five frames.
    void loaded(const std::string& unit) {
        service->load(unit, me());
        h.frames(5);
        rec->heard.clear();
    }
    using Lines = std::vector<std::string>;

    Harness h;
    std::shared_ptr<LocalAdsService> service;
    Recorder* rec = nullptr;
};

}  // namespace

TEST_F(LocalAds, AnswersComeAfterTheDelayNeverInsideTheCall) {
    service->initialize("1234567", false, me());
    EXPECT_TRUE(rec->heard.empty());
    // Four frames are 0.08 s, still short of the delay; the fifth reaches 0.1 s.
    h.frames(4);
    EXPECT_TRUE(rec->heard.empty());
    h.frames(1);
    EXPECT_EQ(rec->heard, Lines{"init complete"});
    EXPECT_TRUE(service->initialized());

    service->load("Unit", me());
    // The one line is still the earlier "init complete": load has not answered inside its own
    // call.
    EXPECT_EQ(rec->heard.size(), 1u);
    h.frames(5);
    EXPECT_EQ(rec->heard.back(), "loaded Unit");
}

TEST_F(LocalAds, DelayZeroStillAnswersAtTheNextDelivery) {
    service->settings().initializationDelay = 0;
    service->initialize("1234567", false, me());
    EXPECT_TRUE(rec->heard.empty());
    h.frames(1);
    EXPECT_EQ(rec->heard, Lines{"init complete"});
}

TEST_F(LocalAds, AnswersArriveWhileTheGameIsPaused) {
    // At a time scale of 0 the game clock stands still, so the delays must be counted in unscaled
    // time.
    h.world().time().setTimeScale(0);
    service->initialize("1234567", false, me());
    h.frames(5);
    EXPECT_EQ(rec->heard, Lines{"init complete"});
}

TEST_F(LocalAds, InitialisationOutcomes) {
    service->settings().initializationError = InitializationError::AD_BLOCKER_DETECTED;
    service->initialize("1234567", false, me());
    // Both requests get their own answer, in the order made. The missing identifier wins over the
    // error chosen in the settings.
    service->initialize("", false, me());  // no game identifier
    h.frames(5);
    EXPECT_EQ(rec->heard, (Lines{"init failed AD_BLOCKER_DETECTED", "init failed INVALID_ARGUMENT"}));
    EXPECT_FALSE(service->initialized());
    // Nothing loads or shows without a running service.
    service->load("Unit", me());
    service->show("Unit", me());
    h.frames(5);
    // The show was asked for second but is answered first, because its delay is 0.04 s against 0.1
    // s for the load.
    EXPECT_EQ(rec->heard[2], "show failed Unit NOT_INITIALIZED");
    EXPECT_EQ(rec->heard[3], "load failed Unit INITIALIZE_FAILED");
}

TEST_F(LocalAds, OutcomesPerUnitReplaceTheOutcomeForAll) {
    ready();
    service->settings().allUnits.loadError = LoadError::NO_FILL;
    // An entry for a unit replaces the outcome for all as a whole, so a default one makes "Good"
    // load despite the NO_FILL above. The empty name is refused as an argument before either
    // outcome counts, which leaves two spaces in its line.
    service->settings().units["Good"] = LocalAdOutcome{};
    service->load("Other", me());
    service->load("Good", me());
    service->load("", me());
    h.frames(5);
    EXPECT_EQ(rec->heard, (Lines{"load failed Other NO_FILL", "loaded Good", "load failed  INVALID_ARGUMENT"}));
}

TEST_F(LocalAds, AShowPlaysForItsLengthThenCompletesPerSettings) {
    ready();
    for (auto [state, name] : {std::pair{ShowCompletionState::COMPLETED, "COMPLETED"},
                               {ShowCompletionState::SKIPPED, "SKIPPED"},
                               {ShowCompletionState::UNKNOWN, "UNKNOWN"}}) {
        SCOPED_TRACE(name);
        service->settings().allUnits.completion = state;
        // Needed in each round, since a show uses up what was loaded.
        loaded("Unit");
        service->show("Unit", me());
        EXPECT_FALSE(service->screen().showing);
        h.frames(2);
        EXPECT_EQ(rec->heard, Lines{"start Unit"});
        LocalAdsService::Screen screen = service->screen();
        EXPECT_TRUE(screen.showing);
        EXPECT_EQ(screen.adUnitId, "Unit");
        EXPECT_FLOAT_EQ(screen.secondsLeft, 1);
        h.frames(25);
        EXPECT_NEAR(service->screen().secondsLeft, 0.5f, 1e-4f);
        // 25 + 24 frames are 0.98 s of the one second, so the advertisement is still on. The next
        // frame completes it.
        h.frames(24);
        EXPECT_EQ(rec->heard.size(), 1u);
        h.frames(1);
        EXPECT_EQ(rec->heard.back(), std::string("complete Unit ") + name);
        EXPECT_FALSE(service->screen().showing);
        rec->heard.clear();
    }
}

TEST_F(LocalAds, SkipAndClickAreReportedAtTheNextDelivery) {
    ready();
    loaded("Unit");
    service->show("Unit", me());
    service->skip();  // nothing on screen yet: no effect
    h.frames(2);
    // Both calls are only noted here and reported by the next frame, the click before the close,
    // although almost the whole second is still left to play.
    service->click();
    service->skip();
    EXPECT_EQ(rec->heard, Lines{"start Unit"});
    h.frames(1);
    EXPECT_EQ(rec->heard, (Lines{"start Unit", "click Unit", "complete Unit SKIPPED"}));
    EXPECT_FALSE(service->screen().showing);
}

TEST_F(LocalAds, ShowRefusals) {
    ready();
    service->show("Unit", me());  // never loaded
    loaded("Unit");
    rec->heard.clear();
    // Only the show is set to fail, so this unit still loads normally.
    service->settings().units["Broken"].showError = ShowError::VIDEO_PLAYER_ERROR;
    loaded("Broken");
    service->show("Broken", me());
    service->show("Unit", me());
    service->show("Unit", me());  // the first is still on screen
    h.frames(2);
    // In the order asked for.
    EXPECT_EQ(rec->heard,
              (Lines{"show failed Broken VIDEO_PLAYER_ERROR", "start Unit", "show failed Unit ALREADY_SHOWING"}));
    // 50 frames play the advertisement to its end, so the refusal below is about the missing load
    // and not about a busy screen.
    h.frames(50);
    rec->heard.clear();
    // A show uses the loaded advertisement up.
    service->show("Unit", me());
    h.frames(2);
    EXPECT_EQ(rec->heard, Lines{"show failed Unit NOT_READY"});
}

TEST_F(LocalAds, AnswersForADestroyedListenerAreDropped) {
    ready();
    Ref<Recorder> gone = me();  // keeps the record readable
    service->load("Unit", gone);
    // The load is still waiting for its answer at this point. From here on rec must not be used,
    // and what was heard is read through `gone`.
    h.world().destroy(rec->object());
    h.frames(10);
    EXPECT_TRUE(gone->heard.empty());
    // The unit still loaded: another listener may show it.
    Object& other = h.object("Other");
    Recorder& next = other.addComponent<Recorder>();
    h.create(other);
    service->show("Unit", next.self<Recorder>());
    h.frames(2);
    EXPECT_EQ(next.heard, Lines{"start Unit"});
}

TEST(LocalAdsSettingsFile, ReadsEveryKey) {
    auto j = nlohmann::json::parse(R"({
        "androidGameId": "7654321", "iOSGameId": "1112223", "testMode": true,
        "androidAdUnits": {"RewardedAdsButton": "Heal_Android"},
        "iOSAdUnits": {"AmigoRewardedAdButton": "Amigo_iOS"},
        "local": {
            "initializationDelay": 0.25, "loadDelay": 1, "showDelay": 0, "watchSeconds": 3,
            "initialization": "complete", "load": "NO_FILL", "show": "NO_CONNECTION",
            "units": {"A": {"load": "fill"}, "B": {"show": "skipped"}}
        }
    })");
    AdsIdentifiers ids;
    LocalAdsSettings local;
    // Set to an error first, so that the check below shows "complete" clearing it rather than
    // leaving a default alone.
    local.initializationError = InitializationError::UNKNOWN;
    std::string error;
    ASSERT_TRUE(readAdsSettings(j, ids, local, error)) << error;
    EXPECT_EQ(ids.androidGameId, "7654321");
    EXPECT_EQ(ids.iOSGameId, "1112223");
    EXPECT_TRUE(ids.testMode);
    EXPECT_EQ(ids.androidAdUnits.at("RewardedAdsButton"), "Heal_Android");
    EXPECT_EQ(ids.iOSAdUnits.at("AmigoRewardedAdButton"), "Amigo_iOS");
    EXPECT_FLOAT_EQ(local.initializationDelay, 0.25f);
    EXPECT_FLOAT_EQ(local.loadDelay, 1);
    EXPECT_FLOAT_EQ(local.showDelay, 0);
    EXPECT_FLOAT_EQ(local.watchSeconds, 3);
    EXPECT_FALSE(local.initializationError);
    EXPECT_EQ(local.allUnits.loadError, LoadError::NO_FILL);
    EXPECT_EQ(local.allUnits.showError, ShowError::NO_CONNECTION);
    // A unit's entry keeps what it does not name from the outcome for all.
    EXPECT_FALSE(local.outcomeFor("A").loadError);
    // A names only its load, so "fill" clears the NO_FILL while the show error stays. B is the
    // reverse: "skipped" clears the show error and sets the completion, and the load error stays.
    EXPECT_EQ(local.outcomeFor("A").showError, ShowError::NO_CONNECTION);
    EXPECT_EQ(local.outcomeFor("B").loadError, LoadError::NO_FILL);
    EXPECT_FALSE(local.outcomeFor("B").showError);
    EXPECT_EQ(local.outcomeFor("B").completion, ShowCompletionState::SKIPPED);
    // The addresses are compared: a unit without an entry gets the shared outcome itself, not a
    // copy.
    EXPECT_EQ(&local.outcomeFor("C"), &local.allUnits);
}

TEST(LocalAdsSettingsFile, RefusesBadValuesWithAMessage) {
    // Each text is well-formed JSON, so the refusal must come from readAdsSettings. The cases are
    // wrong types, a negative delay, unknown names, and names from the wrong list: NOT_READY
    // belongs to shows and NO_FILL to loads.
    const char* bad[] = {
        R"({"androidGameId": 5})",
        R"({"testMode": "yes"})",
        R"({"androidAdUnits": {"RewardedAdsButton": 3}})",
        R"({"local": {"loadDelay": -1}})",
        R"({"local": {"initialization": "BROKEN"}})",
        R"({"local": {"load": "NOT_READY"}})",
        R"({"local": {"show": "NO_FILL"}})",
        R"({"local": {"units": {"A": {"show": "maybe"}}}})",
        R"({"local": {"units": []}})",
    };
    for (const char* text : bad) {
        SCOPED_TRACE(text);
        AdsIdentifiers ids;
        LocalAdsSettings local;
        std::string error;
        EXPECT_FALSE(readAdsSettings(nlohmann::json::parse(text), ids, local, error));
        EXPECT_FALSE(error.empty());
    }
}

// A playing advertisement covers the application: game time and physics stand still under it,
// and the game goes on at its close with the time scale it had.
TEST_F(LocalAds, GameTimeStandsStillWhileAnAdvertisementPlays) {
    ready();
    loaded("Unit");
    Object& ball = h.object("Ball");
    Rigidbody& rb = ball.addComponent<Rigidbody>();
    rb.gravityScale = 0;
    ball.addComponent<CircleCollider>();
    h.create(ball);
    rb.setVelocity({1, 0, 0});
    h.world().time().setTimeScale(0.5f);

    service->show("Unit", me());
    while (rec->heard.empty()) h.frames(1);
    ASSERT_EQ(rec->heard, Lines{"start Unit"});
    EXPECT_TRUE(service->coversApplication());
    const float clock = h.time().clock();
    const float x = ball.transform.position().x;
    h.frames(25);  // half of the advertisement
    // Compared exactly, because not even a small step may be added while the advertisement covers
    // the game.
    EXPECT_EQ(h.time().clock(), clock);
    EXPECT_EQ(ball.transform.position().x, x);
    EXPECT_EQ(h.time().timeScale(), 0.5f) << "the game's own time scale is left alone";

    while (rec->heard.size() < 2) h.frames(1);
    EXPECT_EQ(rec->heard.back(), "complete Unit COMPLETED");
    EXPECT_FALSE(service->coversApplication());
    h.frames(10);
    // Ten frames at half speed are 0.1 s. The clock was read while the advertisement was on, so
    // the frames up to its close must have added nothing either.
    EXPECT_NEAR(h.time().clock() - clock, 10 * 0.02f * 0.5f, 1e-5f);
    EXPECT_GT(ball.transform.position().x, x);
}

// A second world beside the fixture's, with no service of its own: its frames hand out none of
// the first world's answers, and an advertisement playing in the first does not hold its time.
TEST_F(LocalAds, AnotherWorldsFramesLeaveThisWorldsServiceAlone) {
    Harness other;
    service->initialize("1234567", false, me());
    // 0.2 s pass in the other world, twice the delay, and still nothing is delivered: only frames
    // of the world the service is installed in count.
    other.frames(10);
    EXPECT_TRUE(rec->heard.empty());
    h.frames(5);
    EXPECT_EQ(rec->heard, Lines{"init complete"});

    loaded("Unit");
    service->show("Unit", me());
    // The show starts in the second frame, so after the third the advertisement is surely on
    // screen.
    h.frames(3);
    ASSERT_TRUE(service->coversApplication());
    const double clock = other.time().preciseClock();
    other.frames(2);
    EXPECT_GT(other.time().preciseClock(), clock);
}
