/*
 * Checks the display of a running level: health, coins and kills, the pause panel, the exits to
 * other scenes and the sending of a score. A fixture builds the character, the purse, the online
 * services' front and a canvas with the widgets, and then starts the tests with no frame run. The
 * tests change the game's numbers directly, run frames and read the texts, since UIManager copies
 * the numbers to the widgets as frames pass. Buttons are pressed by looking up an operation by
 * name. The online side is a fake client that the tests script and whose answers they can hold
 * back.
 */
#include <gtest/gtest.h>

#include "game/CurrencyManager.h"
#include "interface/UIManager.h"
#include "online/FakeGameServices.h"
#include "online/PlayGames.h"
#include "platform/core/Kind.h"
#include "player/PlayerHealth.h"
#include "support/Harness.h"

using namespace dustup;

namespace {

// Records the display as it stood before the first frame pass (it starts after UIManager).
struct DisplaySnapshot : Component {
    Ref<UIManager> ui;
    std::string health, coins, kills;
    // A value the bar does not take, since it stops at 0, so a snapshot that was not taken cannot
    // pass for a real reading.
    float sliderValue = -1;
    // Copies the texts between UIManager's start and its first refresh, a moment that a test
    // running whole frames could not see.
    void onStart() override {
        health = ui->playerHealthText->text;
        coins = ui->coinsText->text;
        kills = ui->enemiesKilledText->text;
        sliderValue = ui->playerHealthSlider->value;
    }
};

// A level's display: the character's health, the purse, the widgets, the services front.
struct Level : ::testing::Test {
    test::Harness h;
    // Shared with the world, so a test can change the client's behaviour and read what it received
    // while the game uses it.
    std::shared_ptr<test::FakeGameServices> client = std::make_shared<test::FakeGameServices>();
    PlayerHealth* health = nullptr;
    CurrencyManager* purse = nullptr;
    UIManager* ui = nullptr;
    DisplaySnapshot* snapshot = nullptr;
    Object* pausePanel = nullptr;
    PlayGames* front = nullptr;

    void SetUp() override {
        // Comes before the PlayGames object is created, so the client is there when that component
        // looks for it.
        installGameServices(h.world(), client);

        Object& player = h.object("Player", "Player", nullptr);
        health = &player.addComponent<PlayerHealth>();
        // Set before creation and without a current health. The display still opens at 100, so the
        // character starts at its maximum.
        health->maxHealth = 100;
        h.create(player);

        Object& currency = h.object("Currency");
        purse = &currency.addComponent<CurrencyManager>();
        purse->currentCoins = 12;
        h.create(currency);

        Object& services = h.object("PlayGames");
        front = &services.addComponent<PlayGames>();
        h.create(services);

        Object& canvas = h.object("Canvas");
        auto& slider = h.object("HealthBar", &canvas).addComponent<Slider>();
        // Differs from the character's 100, so a maximum of 100 found later must have been written
        // by UIManager.
        slider.maxValue = 10;
        auto& healthText = h.object("HealthText", &canvas).addComponent<Text>();
        auto& coinsText = h.object("CoinsText", &canvas).addComponent<Text>();
        auto& killsText = h.object("KillsText", &canvas).addComponent<Text>();
        // Placeholder text that shows whether the counter has been written yet.
        killsText.text = "Kills";
        pausePanel = &h.object("PausePanel", &canvas);
        pausePanel->setActive(false);
        // The label is a child of the pause panel, so it is out of sight until the game is paused.
        auto& submitText = h.object("SubmitScoreButton", pausePanel).addComponent<Text>();
        submitText.text = "Submit score";
        ui = &canvas.addComponent<UIManager>();
        ui->playerHealthSlider = slider.self<Slider>();
        ui->playerHealthText = healthText.self<Text>();
        ui->coinsText = coinsText.self<Text>();
        ui->pausePanel = pausePanel->ref();
        ui->enemiesKilledText = killsText.self<Text>();
        ui->submitScoreText = submitText.self<Text>();
        // Added to the canvas after UIManager so that it starts after it. Swapping the two would
        // record empty texts.
        snapshot = &canvas.addComponent<DisplaySnapshot>();
        snapshot->ui = ui->self<UIManager>();
        h.create(canvas);
    }

    const std::string& healthText() const { return ui->playerHealthText->text; }
    // Calls the operation straight on UIManager with no button in between, so a hidden or disabled
    // button does not stop it.
    void press(const char* operation) { (*Kind::of<UIManager>()->operation(operation))(*ui); }
};

}  // namespace

DUSTUP_KIND(DisplaySnapshot) {}

TEST_F(Level, DisplayIsFilledBeforeTheFirstFrameExceptTheKillCounter) {
    EXPECT_TRUE(UIManager::instance == ui);
    EXPECT_FALSE(h.world().application().backKeyLeaves());
    h.frames(1);
    EXPECT_EQ(snapshot->health, "100");
    EXPECT_EQ(snapshot->coins, "12");
    EXPECT_EQ(snapshot->sliderValue, 100.0f);
    // The starting step fills health and coins but leaves the kill counter to the first refresh.
    EXPECT_EQ(snapshot->kills, "Kills");  // as the level data had it
    EXPECT_TRUE(h.world().application().backKeyLeaves());
    // The first frame writes the counter.
    EXPECT_EQ(ui->enemiesKilledText->text, "Cowboys Down - 0");
}

TEST_F(Level, HealthIsShownInItsShortestFormAndTheBarAgrees) {
    h.frames(1);
    // The text has just as many digits as the number needs: 97.5 has no trailing zeros, and
    // 33.333332 is not cut short. A health of -2.5 shows as 0, in the text and on the bar.
    const std::pair<float, const char*> cases[] = {
        {100, "100"}, {97.5f, "97.5"}, {0.1f, "0.1"}, {33.333332f, "33.333332"}, {0, "0"}, {-2.5f, "0"}};
    for (auto [value, shown] : cases) {
        SCOPED_TRACE(shown);
        // Writes the field directly, so no damage or death handling takes part.
        health->currentHealth = value;
        h.frames(1);
        EXPECT_EQ(healthText(), shown);
        EXPECT_EQ(ui->playerHealthSlider->maxValue, 100.0f);
        EXPECT_EQ(ui->playerHealthSlider->value, value < 0 ? 0.0f : value);  // never below 0
    }
}

TEST_F(Level, BarMaximumIsSetBeforeItsValue) {
    h.frames(1);
    health->maxHealth = 150;
    // Maximum and value rise in the same frame. If the value were written first it would meet the
    // old maximum of 100 and could be held there.
    health->currentHealth = 150;
    h.frames(1);
    EXPECT_EQ(ui->playerHealthSlider->maxValue, 150.0f);
    EXPECT_EQ(ui->playerHealthSlider->value, 150.0f);
    EXPECT_EQ(healthText(), "150");
}

TEST_F(Level, CoinsAndKillsFollowThePurseEveryFrame) {
    h.frames(1);
    // The purse holds 12, so this leaves -8. The display shows a debt as it is, unlike health,
    // which stops at 0.
    CurrencyManager::instance->AddCoins(-20);
    CurrencyManager::instance->EnemiesKilled();
    CurrencyManager::instance->EnemiesKilled();
    h.frames(1);
    EXPECT_EQ(ui->coinsText->text, "-8");
    EXPECT_EQ(ui->enemiesKilledText->text, "Cowboys Down - 2");
    purse->enemiesKilled = 123456789;
    h.frames(1);
    EXPECT_EQ(ui->enemiesKilledText->text, "Cowboys Down - 123456789");
}

TEST_F(Level, PauseStopsTheGameClockAndResumeRestartsIt) {
    h.frames(1);
    press("PauseGame");
    EXPECT_EQ(h.time().timeScale(), 0.0f);
    EXPECT_TRUE(pausePanel->activeSelf());

    float clock = h.time().clock();
    purse->currentCoins = 40;
    // Frames still run while paused, but with a scale of 0 they add nothing to the game clock.
    h.frames(5);
    EXPECT_EQ(h.time().clock(), clock);
    EXPECT_EQ(ui->coinsText->text, "40");  // the display goes on refreshing

    // A second pause while paused changes nothing, not even a panel switched off meanwhile.
    pausePanel->setActive(false);
    press("PauseGame");
    EXPECT_FALSE(pausePanel->activeSelf());
    EXPECT_EQ(h.time().timeScale(), 0.0f);

    // Shown again first, so that the check after ResumeGame sees it being hidden.
    pausePanel->setActive(true);
    press("ResumeGame");
    EXPECT_EQ(h.time().timeScale(), 1.0f);
    EXPECT_FALSE(pausePanel->activeSelf());
    h.frames(5);
    EXPECT_GT(h.time().clock(), clock);
}

TEST_F(Level, ResumeWhileRunningKeepsTheScaleAndHidesThePanel) {
    h.frames(1);
    h.time().setTimeScale(0.5f);
    // No pause is in force, yet ResumeGame still sets the scale to 1, so the 0.5 set above is gone
    // afterwards.
    press("ResumeGame");
    EXPECT_EQ(h.time().timeScale(), 1.0f);
    EXPECT_FALSE(pausePanel->activeSelf());
}

TEST_F(Level, LevelButtonsLoadTheirScenesAndLeaveTheTimeScale) {
    const std::pair<const char*, int> buttons[] = {
        {"BackToMainMenu", 0}, {"LevelOneExit", 2}, {"LevelTwoExit", 3}, {"LevelThreeExit", 1}};
    // The next scene holds a bare object and no UIManager, so nothing in it sets the time scale
    // and the 0 from the pause remains.
    h.world().setSceneBuilder([](World& w, int) { w.create(w.newObject("Next")); });
    h.frames(1);
    press("PauseGame");
    for (auto [button, index] : buttons) {
        SCOPED_TRACE(button);
        press(button);
        // The press only queues the load. The scene index changes when the frame below ends.
        EXPECT_EQ(h.world().pendingSceneLoad(), index);
        h.frames(1);
        EXPECT_EQ(h.world().sceneIndex(), index);
        EXPECT_EQ(h.time().timeScale(), 0.0f);  // a level loaded while paused starts frozen
    }
}

TEST_F(Level, SubmitScoreSendsTheKillCountAtThePressWhenSignedIn) {
    h.frames(1);
    ui->leaderboardID = "board";
    purse->enemiesKilled = 7;
    press("SubmitScore");
    // Changed after the press and before the frame. The score must still be 7, so the count is
    // taken when the button is pressed.
    purse->enemiesKilled = 8;
    h.frames(1);
    ASSERT_EQ(client->scores.size(), 1u);
    EXPECT_EQ(client->scores[0], (std::pair<std::string, std::int64_t>{"board", 7}));
    EXPECT_EQ(PlayGames::instance->playerScore, 7);

    press("ShowLeaderboardsButton");
    EXPECT_EQ(client->leaderboardShows, 1);
}

TEST_F(Level, SubmitScoreSaysWhatBecameOfTheScoreUntilThePanelOpensAgain) {
    struct Case {
        bool signsIn, succeeds;
        const char* shown;
    };
    const Case cases[] = {{true, true, "Score sent"}, {true, false, "Score not sent"}, {false, true, "Not signed in"}};
    h.frames(1);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.shown);
        client->signsIn = c.signsIn;
        client->reportsSucceed = c.succeeds;
        // Signs in again so that this case's signsIn takes effect, as the front already signed in
        // once during the first frame.
        front->SignInUser();
        press("PauseGame");
        // Opening the panel puts the label back, so the result of the previous case is gone.
        EXPECT_EQ(ui->submitScoreText->text, "Submit score");
        // With answers held, the client keeps the callback instead of calling it, which leaves
        // time to see the label in between.
        client->holdsScoreAnswers = true;
        press("SubmitScore");
        // Signed out, nothing is sent and there is no answer to wait for: the label says so at
        // once.
        if (c.signsIn) {
            EXPECT_EQ(ui->submitScoreText->text, "Sending…") << "no answer yet";
            ASSERT_EQ(client->heldScoreAnswers.size(), 1u);
            client->heldScoreAnswers.back()(c.succeeds);
            // Emptied so that the next case again finds exactly one held answer.
            client->heldScoreAnswers.clear();
        }
        EXPECT_EQ(ui->submitScoreText->text, c.shown);
        client->holdsScoreAnswers = false;
        // Needed before the next round, because PauseGame does nothing while paused and would
        // leave the old label in place.
        press("ResumeGame");
    }
}

TEST_F(Level, AScoreAnsweredAfterTheLevelIsGoneTouchesNothing) {
    h.frames(1);
    client->holdsScoreAnswers = true;
    press("SubmitScore");
    ASSERT_EQ(client->heldScoreAnswers.size(), 1u);
    // Copied while the level is still there, since UIManager goes with the scene and cannot be
    // asked for it later.
    const Ref<Text> label = ui->submitScoreText;
    h.world().setSceneBuilder([](World& w, int) { w.create(w.newObject("Next")); });
    press("BackToMainMenu");
    h.frames(2);
    ASSERT_FALSE(label) << "the level's label went with its scene";
    // The answer comes when the label is already destroyed. The callback must find its reference
    // empty and leave the text alone, which is why "Sending…" is still read below.
    client->heldScoreAnswers[0](true);  // reaches the label through its Ref only
    EXPECT_EQ(label->text, "Sending…") << "a destroyed label is not written";
}

TEST_F(Level, SubmitScoreWhileSignedOutSendsAndReportsNothing) {
    // Set before the first frame, which is when the front signs in. That failed attempt is the one
    // line expected in the log, so the two presses add none.
    client->signsIn = false;
    h.frames(1);
    purse->enemiesKilled = 5;
    press("SubmitScore");
    press("ShowLeaderboardsButton");
    h.frames(1);
    EXPECT_TRUE(client->scores.empty());
    EXPECT_EQ(client->leaderboardShows, 0);
    EXPECT_EQ(h.log(), std::vector<std::string>{"Login Failed"});
}

TEST_F(Level, ALevelStartsRunningEvenWhenLoadedWhilePaused) {
    h.frames(1);
    press("PauseGame");
    // The next level's display starts: the game runs again.
    h.world().setSceneBuilder([](World& w, int) {
        // Builds a display with its widgets but no character or purse, which is enough for
        // UIManager to start and set the time scale.
        Object& canvas = w.newObject("Canvas");
        UIManager& next = canvas.addComponent<UIManager>();
        next.playerHealthSlider = w.newObject("Bar", &canvas).addComponent<Slider>().self<Slider>();
        next.playerHealthText = w.newObject("Health", &canvas).addComponent<Text>().self<Text>();
        next.coinsText = w.newObject("Coins", &canvas).addComponent<Text>().self<Text>();
        next.enemiesKilledText = w.newObject("Kills", &canvas).addComponent<Text>().self<Text>();
        next.pausePanel = w.newObject("PausePanel", &canvas).ref();
        w.create(canvas);
    });
    press("LevelOneExit");
    // The load happens at the end of the first frame and the new UIManager starts in the second,
    // so one frame would still show a scale of 0.
    h.frames(2);
    EXPECT_EQ(h.world().sceneIndex(), 2);
    EXPECT_EQ(h.time().timeScale(), 1.0f);
}

// Behind the game-over or level-cleared panel the pause button and the shop are gone; a pause
// called all the same pauses, as the rule says (the window and the page do not call it there,
// see tests/frontend/LostAttentionTest.cpp).
TEST_F(Level, PanelsThatEndTheLevelHidePauseAndShop) {
    Object& gameOver = h.object("GameOverPanel");
    Object& cleared = h.object("ExitPanel");
    Object& pauseButton = h.object("PauseButton");
    Object& shop = h.object("Shop");
    for (Object* o : {&gameOver, &cleared, &pauseButton, &shop}) h.create(*o);
    // Both panels start hidden, as in a level still being played. UIManager takes a visible one as
    // the sign that the level is over.
    for (Object* panel : {&gameOver, &cleared}) panel->setActive(false);
    ui->levelEndPanels = {gameOver.ref(), cleared.ref()};
    ui->playOnlyWidgets = {pauseButton.ref(), shop.ref()};
    h.frames(1);
    EXPECT_FALSE(ui->levelOver());
    EXPECT_TRUE(pauseButton.activeSelf() && shop.activeSelf());

    // The panels are tried one at a time, so either of them must be enough to end the level.
    for (Object* panel : {&gameOver, &cleared}) {
        SCOPED_TRACE(panel == &gameOver ? "game over" : "level cleared");
        panel->setActive(true);
        h.frames(1);
        EXPECT_TRUE(ui->levelOver());
        EXPECT_FALSE(pauseButton.activeSelf());
        EXPECT_FALSE(shop.activeSelf());
        press("PauseGame");
        EXPECT_EQ(h.time().timeScale(), 0.0f);
        EXPECT_TRUE(pausePanel->activeSelf());
        // Undoes the pause so that the second round starts with the clock running and the pause
        // panel hidden.
        press("ResumeGame");
        panel->setActive(false);
        h.frames(1);
        // The widgets come back once the end panel is gone, so their state follows the panels
        // frame by frame and is not a one-time switch.
        EXPECT_TRUE(pauseButton.activeSelf() && shop.activeSelf());
    }
}

// Level data that gives the display but neither the character nor the purse: the level runs
// and the display keeps what it showed (before, the first frame stopped the game on the empty
// reference to the character's health).
TEST(UIManagerAlone, ALevelWithoutTheCharacterOrThePurseRunsAndLeavesTheirNumbersBlank) {
    // Uses a plain test with its own harness, because the fixture would build the character and
    // the purse that must be absent here.
    test::Harness h;
    Object& canvas = h.object("Canvas");
    auto& slider = h.object("HealthBar", &canvas).addComponent<Slider>();
    // Values unlike any default the display would write, so a bar still at 4 of 10 was left
    // untouched.
    slider.maxValue = 10;
    slider.value = 4;
    auto& healthText = h.object("HealthText", &canvas).addComponent<Text>();
    auto& coinsText = h.object("CoinsText", &canvas).addComponent<Text>();
    auto& killsText = h.object("KillsText", &canvas).addComponent<Text>();
    killsText.text = "Kills";
    auto& ui = canvas.addComponent<UIManager>();
    ui.playerHealthSlider = slider.self<Slider>();
    ui.playerHealthText = healthText.self<Text>();
    ui.coinsText = coinsText.self<Text>();
    ui.enemiesKilledText = killsText.self<Text>();
    h.create(canvas);
    // More than one frame, so both the starting step and the repeated refresh run without the
    // character and the purse.
    h.frames(3);
    EXPECT_EQ(healthText.text, "");
    EXPECT_EQ(coinsText.text, "");
    EXPECT_EQ(killsText.text, "Kills");
    EXPECT_EQ(slider.maxValue, 10);
    EXPECT_EQ(slider.value, 4);
}
