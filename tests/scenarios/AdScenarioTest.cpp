/*
 * Plays the game from the menu into level one, with the local ads service behind the advertisement
 * buttons, and checks what the player ends up with. AdScenes builds the scenes and turns taps into
 * touches; the tests follow the order a player must: open the character panel, choose, open the
 * level panel, pick the level. Waiting times are chosen against the delays in quickAds, so
 * changing those delays means checking the waits here. Results are read through the shared
 * instances, which belong to the level loaded last.
 */
#include <gtest/gtest.h>

#include "game/CurrencyManager.h"
#include "interface/SelectCharacter.h"
#include "player/PlayerHealth.h"
#include "player/PlayerMove.h"
#include "scenarios/AdScenes.h"

using namespace dustup;
using namespace dustup::test;

namespace {
// From the menu into level one with Good.
void playLevelOneAsGood(AdScenes& s) {
    s.runSeconds(0.5f);  // the ads service comes up
    // buildMenu leaves this panel switched off, so the buttons on it cannot be pressed until it is
    // opened here.
    s.h.world().find("Canvas/CharacterPanel")->setActive(true);
    s.tap("Canvas/CharacterPanel/Good");
    // LevelSelect starts locked and opens once a character has been chosen, so these taps cannot
    // change places.
    s.tap("Canvas/LevelSelect");
    s.tap("Canvas/LevelPanel/LevelOne");
    ASSERT_EQ(s.h.world().sceneIndex(), 1);
    s.run(1);
}
}  // namespace

TEST(AdScenario, BuyAGunAtTheShopAndCarryIt) {
    AdScenes s;
    playLevelOneAsGood(s);
    EXPECT_EQ(s.gunNames(), std::vector<std::string>{"Pistol"});
    s.tap("Canvas/ShopShotgun/Buy");
    EXPECT_EQ(s.gunNames(), (std::vector<std::string>{"Pistol", "Shotgun"}));
    // The purse starts with 12 coins and the shotgun costs 10, which leaves 2.
    EXPECT_EQ(CurrencyManager::instance->currentCoins, 2);
    EXPECT_EQ(PlayerMove::instance->object().name, "Good");
    // A second press finds the gun carried and says so.
    s.tap("Canvas/ShopShotgun/Buy");
    EXPECT_TRUE(s.h.world().find("Canvas/ShopShotgun/AlreadyHave")->activeSelf());
    EXPECT_EQ(s.gunNames().size(), 2u);
}

TEST(AdScenario, GameOverAdvertisementRestartsLevelOneWithTheSameCharacter) {
    AdScenes s;
    s.runSeconds(0.5f);
    // Amigo is locked until its advertisement is watched.
    s.h.world().find("Canvas/CharacterPanel")->setActive(true);
    EXPECT_FALSE(s.pressable("Canvas/CharacterPanel/Amigo"));
    // The Amigo advertisement starts loading when its panel opens. Loading takes 16 frames, or
    // 0.25 s, so half a second is enough.
    s.runSeconds(0.5f);
    ASSERT_TRUE(s.pressable("Canvas/CharacterPanel/AmigoAd"));
    s.tap("Canvas/CharacterPanel/AmigoAd");
    // Showing takes 0.125 s and watching 1 s, so the reward has arrived by 1.5 s.
    s.runSeconds(1.5f);
    ASSERT_TRUE(s.pressable("Canvas/CharacterPanel/Amigo"));
    s.tap("Canvas/CharacterPanel/Amigo");
    s.tap("Canvas/LevelSelect");
    s.tap("Canvas/LevelPanel/LevelOne");
    ASSERT_EQ(s.h.world().sceneIndex(), 1);
    s.run(1);
    // Kept to prove later that the level was really rebuilt: this reference must be dead after the
    // restart.
    Ref<PlayerMove> firstTry = PlayerMove::instance;
    EXPECT_EQ(firstTry->object().name, "Amigo");

    // Spend, fall, and the game-over panel brings the try-again advertisement.
    s.tap("Canvas/ShopShotgun/Buy");
    // Damage of 5 exceeds the maximum health of 3, so a single hit is fatal.
    PlayerHealth::instance->PlayerHurt(5);
    s.runSeconds(2.1f);
    ASSERT_TRUE(s.h.world().find("Canvas/GameOverPanel")->activeSelf());
    // The button begins loading its advertisement when the panel opens, and less than the 0.25 s
    // it needs has passed. The next 0.3 s cover it.
    EXPECT_FALSE(s.pressable("Canvas/GameOverPanel/TryAgainAd"));
    s.runSeconds(0.3f);
    ASSERT_TRUE(s.pressable("Canvas/GameOverPanel/TryAgainAd"));
    s.tap("Canvas/GameOverPanel/TryAgainAd");
    EXPECT_EQ(s.h.world().sceneIndex(), 1);
    s.runSeconds(1.2f);
    // Two in total, because the log runs on across scenes: one for unlocking Amigo, one for trying
    // again.
    EXPECT_EQ(s.h.logCount("Zento Ads Rewarded Ad Completed"), 2);

    // Level one afresh: a new character, full health, the level's own coins and one gun.
    EXPECT_FALSE(firstTry.alive());
    ASSERT_TRUE(PlayerMove::instance.alive());
    EXPECT_EQ(PlayerMove::instance->object().name, "Amigo");
    EXPECT_TRUE(PlayerMove::instance->object().activeSelf());
    EXPECT_FALSE(s.h.world().find("Good")->activeSelf());
    EXPECT_FLOAT_EQ(PlayerHealth::instance->currentHealth, 3);
    // 12 is the level's own amount. Coins carried over from the first try would show as 2.
    EXPECT_EQ(CurrencyManager::instance->currentCoins, 12);
    EXPECT_EQ(s.gunNames(), std::vector<std::string>{"Pistol"});
    EXPECT_FALSE(s.h.world().find("Canvas/GameOverPanel")->activeSelf());
    EXPECT_EQ(SelectCharacter::instance->selectedCharacter, 2);
}

TEST(AdScenario, WithInitialisationFailingNoAdvertisementButtonIsEverPressable) {
    LocalAdsSettings ads = AdScenes::quickAds();
    ads.initializationError = InitializationError::INTERNAL_ERROR;
    AdScenes s(ads);
    int checked = 0;
    // Called after every frame that run plays, so a button that became pressable for a single
    // frame would be caught too.
    s.each = [&] {
        // A button on a panel that is still off is not on screen and has not been created.
        for (RewardedAdButton* b : s.adButtons()) {
            if (!b->object().activeInScene()) continue;
            ++checked;
            ASSERT_FALSE(b->_showAdButton->interactable) << b->object().path();
        }
    };
    s.run(1);
    s.h.world().find("Canvas/CharacterPanel")->setActive(true);
    s.runSeconds(1);
    playLevelOneAsGood(s);
    s.runSeconds(1);
    PlayerHealth::instance->PlayerHurt(5);
    s.runSeconds(3);
    ASSERT_TRUE(s.h.world().find("Canvas/GameOverPanel")->activeSelf());
    // Guards against an empty pass: without it the test would succeed if no button had ever been
    // on screen.
    EXPECT_GT(checked, 0);
    EXPECT_EQ(
        s.h.logCount(
            "Zento Ads Initialization Failed: INTERNAL_ERROR - the local ads service is set to fail initialisation"),
        1);
    // rfind with position 0 matches only at the start of the line, so npos means the line does not
    // begin with "Loading Ad".
    for (const std::string& line : s.h.log()) EXPECT_EQ(line.rfind("Loading Ad", 0), std::string::npos) << line;
}
