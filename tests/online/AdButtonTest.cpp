/*
 * Takes the rewarded-ad buttons through their whole cycle: a button asks the ads service for its
 * unit, can be pressed once the load is answered, shows the advertisement on a press and gives its
 * reward when the show completes or fails. A typical test builds an AdRig, calls startAds, makes a
 * button and then runs frames through answers, press and watch. Results are read from log lines,
 * health, coins, guns and the widget's interactable flag. startAds has to come before the button,
 * because a button created while the service is down does not ask for its unit later.
 */
#include <gtest/gtest.h>

#include "online/AdRig.h"
#include "platform/services/PlayerFiles.h"

using namespace dustup;
using namespace dustup::test;

namespace {
// Counts the actions attached from code. An entry that names a component and a method instead, as
// in DestructionRemovesTheAttachedActionsOnly, has an empty call and adds 0.
int codeActions(const Button& b) {
    int n = 0;
    for (const auto& a : b.onClick) n += a.call ? 1 : 0;
    return n;
}
}  // namespace

TEST(AdButton, LoadsWhenTheServiceIsUpAndRewardsAWatchedAdvertisement) {
    AdRig ads;
    ads.startAds();
    auto& ad = ads.adButton<RewardedAdsButton>();
    EXPECT_FALSE(AdRig::pressable(ad));
    // The request goes out while the button is being created, so its line is there before a single
    // frame has run.
    EXPECT_EQ(ads.lines("Loading Ad: Rewarded_Android"), 1);
    ads.answers();
    EXPECT_EQ(ads.lines("Ad Loaded: Rewarded_Android"), 1);
    ASSERT_TRUE(AdRig::pressable(ad));

    // Health is set low so that the reward can be seen: it has to stay at 0.5 while the
    // advertisement plays and becomes 3 at its end.
    ads.rig.health->currentHealth = 0.5f;
    ads.press(ad);
    // The press itself disables the button, so it is already off during the 8 frames before the
    // show starts.
    EXPECT_FALSE(AdRig::pressable(ad));
    ads.rig.h.frames(AdRig::kStartFrames);
    EXPECT_TRUE(ads.service->screen().showing);
    EXPECT_FLOAT_EQ(ads.rig.health->currentHealth, 0.5f);  // nothing before the end
    ads.rig.h.frames(AdRig::kWatchFrames);
    EXPECT_EQ(ads.lines("Zento Ads Rewarded Ad Completed"), 1);
    EXPECT_FLOAT_EQ(ads.rig.health->currentHealth, 3);
    EXPECT_EQ(ads.coinSounds(), 1);

    // Loaded again without a "Loading Ad" line, and pressable once it has.
    EXPECT_FALSE(AdRig::pressable(ad));
    ads.answers();
    EXPECT_EQ(ads.lines("Loading Ad: Rewarded_Android"), 1);
    EXPECT_EQ(ads.lines("Ad Loaded: Rewarded_Android"), 2);
    EXPECT_TRUE(AdRig::pressable(ad));
    // The first reward went from 0.5 to 3 and this one goes from 1 to 3, so health is filled up
    // and not raised by a fixed amount.
    ads.rig.health->currentHealth = 1;
    ads.watch(ad);
    EXPECT_FLOAT_EQ(ads.rig.health->currentHealth, 3);
    EXPECT_EQ(ads.coinSounds(), 2);
}

TEST(AdButton, MadeBeforeTheServiceIsUpStaysDisabledForThatVisit) {
    AdRig ads;
    // Only the request has gone out here. Its answer comes 16 frames later, when the button has
    // already been created and has found the service down.
    ads.adManager();
    auto& early = ads.adButton<RewardAdHealth>();
    ads.answers();
    ASSERT_TRUE(AdManager::instance->initializationSuccess);
    // A second round of 16 frames would deliver a load requested when the service came up, so the
    // missing line below means that none was requested.
    ads.answers();
    EXPECT_FALSE(AdRig::pressable(early));
    EXPECT_EQ(ads.lines("Loading Ad: LevelTwoHealth"), 0);
    // Nothing can press it either.
    ads.press(early);
    ads.rig.h.frames(AdRig::kStartFrames + AdRig::kWatchFrames);
    EXPECT_EQ(ads.lines("Zento Ads Rewarded Ad Completed"), 0);

    // The next visit of the scene builds it anew, with the service up.
    Ref<RewardAdHealth> next;
    // The button is made inside the scene load, so the builder hands it out through a Ref. The
    // AdManager survives the load with initializationSuccess still true, which is why this button
    // does ask for its unit.
    ads.rig.h.world().setSceneBuilder(
        [&](World&, int) { next = ads.adButton<RewardAdHealth>().self<RewardAdHealth>(); });
    ads.rig.h.world().requestSceneLoad(2);
    ads.rig.h.frames(1);
    ASSERT_TRUE(next.alive());
    ads.answers();
    EXPECT_EQ(ads.lines("Loading Ad: LevelTwoHealth"), 1);
    EXPECT_TRUE(AdRig::pressable(*next));
}

TEST(AdButton, ThreeLoadsStillAttachOnePressAction) {
    AdRig ads;
    ads.startAds();
    auto& ad = ads.adButton<RewardedAdsButton>();
    // Creation has asked once already, so these two calls bring the requests under way to three,
    // and each gets an answer of its own.
    ad.LoadAd();
    ad.LoadAd();
    ads.answers();
    EXPECT_EQ(ads.lines("Ad Loaded: Rewarded_Android"), 3);
    // The action must be attached once however many loads are answered: with three of them, one
    // press would ask for three shows.
    EXPECT_EQ(codeActions(*ad._showAdButton), 1);
    // One press, one advertisement: a second show would be refused and reward on its own.
    ads.rig.health->currentHealth = 1;
    ads.watch(ad);
    EXPECT_EQ(ads.lines("Zento Ads Rewarded Ad Completed"), 1);
    EXPECT_EQ(ads.coinSounds(), 1);
    // rfind from position 0 matches only at the start of a line, so a failed show is caught
    // whatever unit or error it names.
    for (const std::string& line : ads.rig.h.log())
        EXPECT_EQ(line.rfind("Error showing", 0), std::string::npos) << line;
}

TEST(AdButton, SkippedOrUnknownEndsGrantNothingAndLeaveTheButtonDisabled) {
    for (auto state : {ShowCompletionState::SKIPPED, ShowCompletionState::UNKNOWN}) {
        SCOPED_TRACE(nameOf(state));
        LocalAdsSettings s = AdRig::quick();
        // allUnits covers whichever unit the button asks for, so the test need not name it here.
        s.allUnits.completion = state;
        AdRig ads(0, s);
        ads.startAds();
        auto& ad = ads.adButton<RewardedAdsButton>();
        ads.answers();
        ads.rig.health->currentHealth = 1;
        ads.watch(ad);
        // Gives a reload the time to arrive. The single Ad Loaded line below then shows that an
        // end without a reward does not load again.
        ads.answers();
        EXPECT_FLOAT_EQ(ads.rig.health->currentHealth, 1);
        EXPECT_EQ(ads.coinSounds(), 0);
        EXPECT_EQ(ads.lines("Zento Ads Rewarded Ad Completed"), 0);
        EXPECT_EQ(ads.lines("Ad Loaded: Rewarded_Android"), 1);
        EXPECT_FALSE(AdRig::pressable(ad));
    }
}

TEST(AdButton, ThePlayersSkipControlGrantsNothing) {
    AdRig ads(10);
    ads.startAds();
    // With a price of 0 and 10 coins in the purse, lack of money cannot be the reason why no gun
    // is given.
    auto& ad = ads.gunAdButton<RewardedAdsGunBuy>("Shotgun", 0);
    ads.answers();
    ads.press(ad);
    // Eight frames start the show and ten more play it, so the skip comes long before the 64
    // frames are over.
    ads.rig.h.frames(AdRig::kStartFrames + 10);
    ASSERT_TRUE(ads.service->screen().showing);
    ads.service->skip();
    ads.rig.h.frames(1);
    EXPECT_FALSE(ads.service->screen().showing);
    // Runs past the moment at which the advertisement would have ended, so that a late reward
    // would be noticed. The one gun counted below is the Pistol the rig starts with.
    ads.rig.h.frames(AdRig::kWatchFrames);
    EXPECT_EQ(ads.rig.move->availableGuns.size(), 1u);
    EXPECT_FALSE(AdRig::pressable(ad));
}

TEST(AdButton, AFailedShowStillRewardsEveryKindOfReward) {
    for (auto error : {ShowError::NOT_READY, ShowError::NO_CONNECTION}) {
        SCOPED_TRACE(nameOf(error));
        LocalAdsSettings s = AdRig::quick();
        s.allUnits.showError = error;
        AdRig ads(7);
        // Replaces the settings of the installed service before startAds. Initialisation and loads
        // still succeed, and the failure comes at the show.
        ads.service->settings() = s;
        ads.startAds();
        auto& heal = ads.adButton<RewardedAdsButton>();
        auto& gun = ads.gunAdButton<AdLeveltwoGun>("Shotgun", 5);
        auto& amigo = ads.adButton<AmigoRewardedAdButton>([&](Object& o) {
            Object& choice = ads.rig.h.object("AmigoChoice", &o);
            Button& b = choice.addComponent<Button>();
            b.interactable = false;
        });
        // The child was made by the callback above, before the ad button was created. The field
        // must be set before the press, since the reward unlocks this button.
        amigo.amigoButton = amigo.object().find("AmigoChoice")->getComponent<Button>();
        auto& level = ads.adButton<RewardedAdsLevel1Exit>();
        ads.answers();
        ads.rig.health->currentHealth = 1;

        // The list type is spelled out because the three pointers have different types, from which
        // no common one is deduced. The shows run one after another: each failure arrives within
        // the 8 frames that follow its press.
        for (RewardedAdButton* ad : std::initializer_list<RewardedAdButton*>{&heal, &gun, &amigo}) {
            ads.press(*ad);
            ads.rig.h.frames(AdRig::kStartFrames);
        }
        // The logged line joins the unit, the name of the error and the service's message, which
        // ends with the unit again.
        const std::string tail = std::string(": ") + nameOf(error) + " - the local ads service is set to fail showing ";
        EXPECT_EQ(ads.lines("Error showing Ad Unit Rewarded_Android" + tail + "Rewarded_Android"), 1);
        EXPECT_EQ(ads.lines("Error showing Ad Unit Level2Gun" + tail + "Level2Gun"), 1);
        EXPECT_EQ(ads.lines("Error showing Ad Unit AmigoSelect" + tail + "AmigoSelect"), 1);
        EXPECT_FLOAT_EQ(ads.rig.health->currentHealth, 3);
        EXPECT_EQ(ads.coinSounds(), 1);
        // The Shotgun joins the Pistol, and its price of 5 leaves 2 of the 7 coins.
        EXPECT_EQ(ads.rig.move->availableGuns.size(), 2u);
        EXPECT_EQ(ads.coins(), 2);  // the gun item's price is still taken
        EXPECT_TRUE(amigo.amigoButton->interactable);
        EXPECT_TRUE(amigo._showAdButton->object().activeSelf()) << "the Amigo advertisement stays, to be watched again";
        EXPECT_EQ(ads.lines("Zento Ads Rewarded Ad Completed"), 0);

        // No reload after a failed show: the buttons stay disabled.
        ads.answers();
        EXPECT_EQ(ads.lines("Ad Loaded: Rewarded_Android"), 1);
        EXPECT_FALSE(AdRig::pressable(heal));
        EXPECT_FALSE(AdRig::pressable(gun));

        // The level load replaces everything of this scene.
        ads.press(level);
        // After seven frames the failure is still one frame away and no load is pending, which
        // reads as -1. In the eighth the failure arrives, and scene 2 is loaded within that same
        // frame.
        ads.rig.h.frames(AdRig::kStartFrames - 1);
        EXPECT_EQ(ads.rig.h.world().pendingSceneLoad(), -1);
        ads.rig.h.frames(1);
        EXPECT_EQ(ads.rig.h.world().sceneIndex(), 2);
    }
}

TEST(AdButton, SecondGunAdvertisementIsRefusedAsOwned) {
    AdRig ads(20);
    ads.startAds();
    auto& ad = ads.gunAdButton<RewardedAdsGunBuy>("Shotgun", 5);
    // gunAdButton puts the item on the same object as the ad button, so it is found there.
    ShopBuyGun& item = *ad.getComponent<ShopBuyGun>();
    ads.answers();
    // The first viewing sells the gun: 20 coins less 5 leave 15, and the notice stays hidden.
    ads.watch(ad);
    EXPECT_EQ(ads.rig.move->availableGuns.size(), 2u);
    EXPECT_EQ(ads.coins(), 15);
    EXPECT_FALSE(item.alrdyHavGun->activeSelf());
    ads.answers();
    ASSERT_TRUE(AdRig::pressable(ad));
    // The second viewing also runs to its end and is logged as completed, but the gun is owned by
    // now: the notice appears, and the guns and the 15 coins stay as they were.
    ads.watch(ad);
    EXPECT_EQ(ads.lines("Zento Ads Rewarded Ad Completed"), 2);
    EXPECT_TRUE(item.alrdyHavGun->activeSelf());
    EXPECT_EQ(ads.rig.move->availableGuns.size(), 2u);
    EXPECT_EQ(ads.coins(), 15);
}

TEST(AdButton, GunAdvertisementChecksThePurseLikeTheShop) {
    AdRig ads(4);
    ads.startAds();
    // The price is one coin more than the purse holds. The viewing completes and is logged, yet no
    // gun is given and the 4 coins stay.
    auto& ad = ads.gunAdButton<AdLevelThreeGun>("Shotgun", 5);
    ads.answers();
    ads.watch(ad);
    EXPECT_EQ(ads.lines("Zento Ads Rewarded Ad Completed"), 1);
    EXPECT_EQ(ads.rig.move->availableGuns.size(), 1u);
    EXPECT_EQ(ads.coins(), 4);
}

TEST(AdButton, ALoadThatFailsIsLoggedAndTheButtonStaysDisabled) {
    for (auto error : {LoadError::INITIALIZE_FAILED, LoadError::INTERNAL_ERROR, LoadError::INVALID_ARGUMENT,
                       LoadError::NO_FILL, LoadError::TIMEOUT, LoadError::UNKNOWN}) {
        SCOPED_TRACE(nameOf(error));
        LocalAdsSettings s = AdRig::quick();
        // Only the load of this unit is set to fail, so initialisation succeeds and the button
        // does send its request.
        s.units["LevelOneTryAgain"].loadError = error;
        AdRig ads(0, s);
        ads.startAds();
        auto& ad = ads.adButton<RewardedAdsGameOver>();
        ads.answers();
        // The first round brings the failure. The second leaves time for another attempt, and the
        // single Loading Ad line below shows that there is none.
        ads.answers();
        EXPECT_EQ(ads.lines(std::string("Error loading Ad Unit LevelOneTryAgain: ") + nameOf(error) +
                            " - the local ads service is set to fail loading LevelOneTryAgain"),
                  1);
        EXPECT_EQ(ads.lines("Loading Ad: LevelOneTryAgain"), 1);
        EXPECT_FALSE(AdRig::pressable(ad));
        // The press action is attached by a successful load, so here there is nothing to remove or
        // to press.
        EXPECT_EQ(codeActions(*ad._showAdButton), 0);
    }
}

TEST(AdButton, AnswersForAnotherUnitAreIgnored) {
    AdRig ads;
    ads.startAds();
    auto& ad = ads.adButton<RewardedAdsButton>();
    // The listener methods are called directly, as the service would call them. The answer is
    // logged whatever unit it names, but enabling the button and attaching the action need the
    // button's own unit.
    ad.onAdLoaded("Other");
    EXPECT_EQ(ads.lines("Ad Loaded: Other"), 1);
    EXPECT_FALSE(AdRig::pressable(ad));
    EXPECT_EQ(codeActions(*ad._showAdButton), 0);
    ads.rig.health->currentHealth = 1;
    ad.onShowComplete("Other", ShowCompletionState::COMPLETED);
    EXPECT_FLOAT_EQ(ads.rig.health->currentHealth, 1);
    EXPECT_EQ(ads.lines("Zento Ads Rewarded Ad Completed"), 0);
    // A failed show rewards whatever unit it names.
    ad.onShowFailure("Other", ShowError::INTERNAL_ERROR, "broken");
    EXPECT_EQ(ads.lines("Error showing Ad Unit Other: INTERNAL_ERROR - broken"), 1);
    EXPECT_FLOAT_EQ(ads.rig.health->currentHealth, 3);
}

TEST(AdButton, DestructionRemovesTheAttachedActionsOnly) {
    AdRig ads;
    ads.startAds();
    // The widget has an object of its own, so it outlives the ad button and shows what that leaves
    // behind on it.
    Object& widgetObject = ads.rig.h.object("SharedButton");
    Button& widget = widgetObject.addComponent<Button>();
    ads.rig.h.create(widgetObject);
    // An action given by component and method name, with no code in it. It does not come from the
    // ad button and has to survive the button's destruction.
    widget.onClick.push_back({ads.purse->self<Component>(), "EnemiesKilled", nullptr, 0});
    Object& adObject = ads.rig.h.object("Ad");
    auto& ad = adObject.addComponent<RewardedAdsButton>();
    ad._showAdButton = widget.self<Button>();
    ads.rig.h.create(adObject);
    ads.answers();
    ASSERT_EQ(codeActions(widget), 1);
    // The ad button must take its own action along: left in the list, it would be called on a
    // press after its owner is gone.
    ads.rig.h.world().destroy(adObject);
    ads.rig.h.frames(1);
    EXPECT_EQ(codeActions(widget), 0);
    ASSERT_EQ(widget.onClick.size(), 1u);
    // The remaining action still reaches the purse, which counts one enemy.
    widget.press();
    EXPECT_EQ(ads.purse->enemiesKilled, 1);
}

TEST(AdButton, EveryKindsUnitsAndInstanceSlot) {
    struct Case {
        std::function<RewardedAdButton&(AdRig&)> make;
        const char* android;
        const char* iOS;
        std::function<bool(const RewardedAdButton&)> registered;  // empty: the kind has no slot
    };
    // Holds the static slot by reference and reads it when called, so the check sees the slot as
    // it is after both buttons were made. It is generic because each kind's slot has its own type.
    auto slotOf = [](auto& slot) { return [&slot](const RewardedAdButton& b) { return slot.get() == &b; }; };
    const Case cases[] = {
        {[](AdRig& a) -> RewardedAdButton& { return a.adButton<RewardedAdsButton>(); },
         "Rewarded_Android",
         "Rewarded_iOS",
         {}},
        {[](AdRig& a) -> RewardedAdButton& { return a.adButton<RewardAdHealth>(); },
         "LevelTwoHealth",
         "Rewarded_iOS",
         {}},
        {[](AdRig& a) -> RewardedAdButton& { return a.adButton<RewardedAdsGunBuy>(); },
         "LevelOneGunBuy",
         "Rewarded_iOS",
         {}},
        {[](AdRig& a) -> RewardedAdButton& { return a.adButton<AdLeveltwoGun>(); }, "Level2Gun", "Rewarded_iOS", {}},
        {[](AdRig& a) -> RewardedAdButton& { return a.adButton<AdLevelThreeGun>(); },
         "LevelThreeGun",
         "Rewarded_iOS",
         {}},
        {[](AdRig& a) -> RewardedAdButton& { return a.adButton<RewardedAdsGameOver>(); }, "LevelOneTryAgain",
         "Rewarded_iOS", slotOf(RewardedAdsGameOver::instance)},
        {[](AdRig& a) -> RewardedAdButton& { return a.adButton<AdLevelTwoTryAgain>(); }, "LevelTwoTryAgain",
         "Rewarded_iOS", slotOf(AdLevelTwoTryAgain::instance)},
        {[](AdRig& a) -> RewardedAdButton& { return a.adButton<RewardedAdsLevel1Exit>(); }, "LevelOneExit",
         "Rewarded_iOS", slotOf(RewardedAdsLevel1Exit::instance)},
        {[](AdRig& a) -> RewardedAdButton& { return a.adButton<AdLevelTwoExit>(); }, "LevelTwoExit", "Rewarded_iOS",
         slotOf(AdLevelTwoExit::instance)},
        {[](AdRig& a) -> RewardedAdButton& { return a.adButton<AmigoRewardedAdButton>(); }, "AmigoSelect", "", {}},
    };
    for (const Case& c : cases) {
        for (bool iOS : {false, true}) {
            SCOPED_TRACE(std::string(c.android) + (iOS ? " on iOS" : ""));
            // Each kind and platform gets its own rig, so the log count starts at 0 and the first
            // button finds its slot free.
            AdRig ads;
            ads.rig.h.world().application().setIsIOS(iOS);
            ads.startAds();
            // Game identifiers for iOS are level data: without one the service would not start.
            if (iOS) AdManager::instance->initializationSuccess = true;
            RewardedAdButton& first = c.make(ads);
            const std::string unit = iOS ? c.iOS : c.android;
            // Counted before a second button of the kind exists, since that one would log the same
            // line again.
            EXPECT_EQ(ads.lines("Loading Ad: " + unit), 1);
            if (c.registered) {
                // The first button keeps the slot; a later one of its kind must not take it over.
                RewardedAdButton& second = c.make(ads);
                EXPECT_TRUE(c.registered(first));
                EXPECT_FALSE(c.registered(second));
            }
        }
    }
}

TEST(AdButton, AmigoOnIOSAsksForTheAbsentUnitAndStaysDisabled) {
    AdRig ads;
    ads.rig.h.world().application().setIsIOS(true);
    ads.startAds();
    AdManager::instance->initializationSuccess = true;
    ads.service->settings().initializationError.reset();
    auto& ad = ads.adButton<AmigoRewardedAdButton>();
    ads.answers();
    // The request goes out like any other and the service turns it down, so the refusal is logged
    // and no load ever enables the button.
    EXPECT_EQ(ads.lines("Error loading Ad Unit : INVALID_ARGUMENT - no ad unit was given"), 1);
    EXPECT_FALSE(AdRig::pressable(ad));
}

TEST(AdButton, SettingsNameOtherUnitsForAKind) {
    WorldSettings settings = CharacterRig::settings();
    // Each platform has its own map, keyed by the name of the kind. An entry in one leaves the
    // other alone: Amigo gets a new iOS unit below and keeps AmigoSelect on Android.
    settings.ads.androidAdUnits["RewardedAdsGameOver"] = "TryAgain_Android";
    settings.ads.iOSAdUnits["AmigoRewardedAdButton"] = "Amigo_iOS";
    Harness h(settings);
    Object& o = h.object("Ads");
    // The object is not created in the world: adding the component is enough to fill in its units.
    auto& gameOver = o.addComponent<RewardedAdsGameOver>();
    auto& amigo = o.addComponent<AmigoRewardedAdButton>();
    auto& heal = o.addComponent<RewardedAdsButton>();
    EXPECT_EQ(gameOver._androidAdUnitId, "TryAgain_Android");
    EXPECT_EQ(amigo._androidAdUnitId, "AmigoSelect");
    EXPECT_EQ(heal._androidAdUnitId, "Rewarded_Android");
    // The iOS unit shows in what the button asks for.
    h.world().application().setIsIOS(true);
    installAdsService(h.world(), std::make_shared<LocalAdsService>());
    Object& m = h.object("AdManager");
    m.addComponent<AdManager>();
    h.create(m);
    // Set by hand, so the button sends its request at creation without waiting for the service's
    // answer.
    AdManager::instance->initializationSuccess = true;
    Object& onIOS = h.object("Amigo");
    auto& amigoOnIOS = onIOS.addComponent<AmigoRewardedAdButton>();
    amigoOnIOS._showAdButton = onIOS.addComponent<Button>().self<Button>();
    h.create(onIOS);
    EXPECT_EQ(h.logCount("Loading Ad: Amigo_iOS"), 1);
}

namespace dustup::test {
namespace {

// The unlock lasts for this visit of the menu: nothing is written, and the next menu starts
// with Amigo locked; the advertisement loads again after each viewing.
TEST(AdButton, AmigoUnlockLastsForThisVisitOfTheMenuOnly) {
    // Both visits share this one object, so anything the first had saved would reach the second.
    auto files = std::make_shared<PlayerFiles>(PlayerFiles::Paths{});
    auto amigoWithChoice = [](AdRig& ads) -> AmigoRewardedAdButton& {
        auto& amigo = ads.adButton<AmigoRewardedAdButton>(
            [&](Object& o) { ads.rig.h.object("AmigoChoice", &o).addComponent<Button>().interactable = false; });
        amigo.amigoButton = amigo.object().find("AmigoChoice")->getComponent<Button>();
        return amigo;
    };
    {
        AdRig ads;
        installPlayerFiles(ads.rig.h.world(), files);
        ads.startAds();
        auto& amigo = amigoWithChoice(ads);
        ads.answers();
        EXPECT_FALSE(amigo.amigoButton->interactable);
        ads.watch(amigo);
        EXPECT_TRUE(amigo.amigoButton->interactable);
        EXPECT_TRUE(amigo._showAdButton->object().activeSelf());
        ads.answers();
        EXPECT_TRUE(AdRig::pressable(amigo)) << "loaded again, to be watched again";
    }
    // Equal to a default SavedProgress, so watching left nothing behind in the progress.
    EXPECT_EQ(files->progress(), SavedProgress{});
    {
        AdRig ads;  // the menu shown again: nothing watched yet
        installPlayerFiles(ads.rig.h.world(), files);
        ads.startAds();
        auto& amigo = amigoWithChoice(ads);
        // One frame passes first, so that an unlock applied at the button's start would show.
        ads.rig.h.frames(1);
        EXPECT_FALSE(amigo.amigoButton->interactable);
    }
}

}  // namespace
}  // namespace dustup::test
