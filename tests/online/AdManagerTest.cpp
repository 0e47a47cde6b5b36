/*
 * Checks how AdManager brings the ads service up and what remains of it afterwards. Creating a
 * manager sends the request at once; the answer sets initializationSuccess or logs the error. The
 * first manager holds the static instance and survives scene loads, while later copies send a
 * request too and then destroy themselves. Tests about the answer use AdRig's local service, and
 * tests about the request install a RecordingAds before the manager is created.
 */
#include <gtest/gtest.h>

#include "online/AdRig.h"

using namespace dustup;
using namespace dustup::test;

namespace {

// Writes down what the game asks of the service and answers nothing.
class RecordingAds : public AdsService {
public:
    // Requests in the order they were made, each as one text, so a test can compare the whole
    // list.
    std::vector<std::string> asked;
    void initialize(const std::string& gameId, bool testMode, ListenerRef<AdsInitializationListener>) override {
        asked.push_back("initialize " + gameId + (testMode ? " test" : ""));
    }
    void load(const std::string& unit, ListenerRef<AdsLoadListener>) override { asked.push_back("load " + unit); }
    void show(const std::string& unit, ListenerRef<AdsShowListener>) override { asked.push_back("show " + unit); }
    // With nothing delivered, a manager using this service keeps initializationSuccess at false.
    void deliver(float) override {}
};

}  // namespace

TEST(AdManager, ReportsInitialisationCompleteOnceTheServiceAnswers) {
    AdRig ads;
    AdManager& m = ads.adManager();
    EXPECT_EQ(AdManager::instance.get(), &m);
    // Stops one frame short of the answer: after 15 frames nothing may have changed, and the
    // sixteenth brings it.
    ads.rig.h.frames(AdRig::kAnswerFrames - 1);
    EXPECT_FALSE(m.initializationSuccess);
    EXPECT_EQ(ads.lines("Zento Ads initialization complete."), 0);
    ads.rig.h.frames(1);
    EXPECT_TRUE(m.initializationSuccess);
    EXPECT_EQ(ads.lines("Zento Ads initialization complete."), 1);
}

TEST(AdManager, LogsEachInitialisationErrorAndStaysDown) {
    for (auto error : {InitializationError::UNKNOWN, InitializationError::INTERNAL_ERROR,
                       InitializationError::INVALID_ARGUMENT, InitializationError::AD_BLOCKER_DETECTED}) {
        SCOPED_TRACE(nameOf(error));
        LocalAdsSettings s = AdRig::quick();
        s.initializationError = error;
        AdRig ads(0, s);
        AdManager& m = ads.startAds();
        // startAds has already waited for the answer. These further frames would bring a second
        // one if the manager tried again, and the log must still hold a single line.
        ads.answers();
        EXPECT_FALSE(m.initializationSuccess);
        EXPECT_EQ(ads.lines(std::string("Zento Ads Initialization Failed: ") + nameOf(error) +
                            " - the local ads service is set to fail initialisation"),
                  1);
        EXPECT_EQ(ads.rig.h.log().size(), 1u);
    }
}

TEST(AdManager, AsksWithThePlatformsGameIdentifierAndTestMode) {
    struct Case {
        bool iOS;
        const char* iOSGameId;
        bool testMode;
        const char* asked;
    } cases[] = {
        {false, "", false, "initialize 5108263"},
        {false, "9990001", true, "initialize 5108263 test"},
        {true, "9990001", false, "initialize 9990001"},
        {true, "", false, "initialize "},  // no iOS identifier unless the level data gives one
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.asked);
        Harness h;
        h.world().application().setIsIOS(c.iOS);
        auto recording = std::make_shared<RecordingAds>();
        installAdsService(h.world(), recording);
        Object& o = h.object("AdManager");
        AdManager& m = o.addComponent<AdManager>();
        EXPECT_EQ(m._androidGameId, "5108263");
        // The fields are changed between addComponent and create, because create is what sends the
        // request.
        m._iOSGameId = c.iOSGameId;
        m._testMode = c.testMode;
        h.create(o);
        EXPECT_EQ(recording->asked, std::vector<std::string>{c.asked});
    }
}

TEST(AdManager, IdentifiersComeFromTheSettings) {
    WorldSettings settings = Harness::defaultSettings();
    settings.ads.androidGameId = "1231231";
    settings.ads.iOSGameId = "3213213";
    settings.ads.testMode = true;
    Harness h(settings);
    // No create is needed, since the identifiers are read from the settings when the component is
    // added.
    AdManager& m = h.object("AdManager").addComponent<AdManager>();
    EXPECT_EQ(m._androidGameId, "1231231");
    EXPECT_EQ(m._iOSGameId, "3213213");
    EXPECT_TRUE(m._testMode);
}

TEST(AdManager, LaterCopiesAskAgainThenGoAndTheFirstOutlivesSceneLoads) {
    AdRig ads;
    auto recording = std::make_shared<RecordingAds>();
    // Replaces the service that AdRig installed, and must do so before the first manager sends its
    // request.
    installAdsService(ads.rig.h.world(), recording);
    AdManager& first = ads.adManager();
    // Held as a Ref because this copy is about to be destroyed, which happens within the next
    // frame.
    Ref<AdManager> second = ads.adManager().self<AdManager>();
    EXPECT_EQ(recording->asked, (std::vector<std::string>{"initialize 5108263", "initialize 5108263"}));
    ads.rig.h.frames(1);
    EXPECT_TRUE(second->isDestroyed());
    EXPECT_EQ(AdManager::instance.get(), &first);
    ads.rig.h.world().loadSceneNow(1);
    EXPECT_FALSE(first.isDestroyed());
    EXPECT_TRUE(AdManager::instance.alive());
}

TEST(AdManager, AFailedFirstInitialisationKeepsEveryAdDownForTheRun) {
    LocalAdsSettings s = AdRig::quick();
    s.initializationError = InitializationError::INTERNAL_ERROR;
    AdRig ads(0, s);
    AdManager& first = ads.startAds();
    // The menu is shown again and the service would come up now; the new copy goes at once.
    ads.service->settings().initializationError.reset();
    ads.adManager();
    ads.answers();
    // The service itself is up, but the first manager got its only answer earlier, and that was a
    // failure.
    EXPECT_TRUE(ads.service->initialized());
    EXPECT_FALSE(first.initializationSuccess);
    EXPECT_EQ(ads.lines("Zento Ads initialization complete."), 0);  // the copy is gone before the answer
    // The button looks at the surviving first manager, whose flag is false, and so does not even
    // ask for its unit.
    auto& button = ads.adButton<RewardedAdsButton>();
    ads.answers();
    EXPECT_FALSE(AdRig::pressable(button));
    EXPECT_EQ(ads.lines("Loading Ad: Rewarded_Android"), 0);
}
