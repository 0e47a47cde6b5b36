#pragma once
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/InstanceSlot.h"
#include "platform/ui/Widget.h"

namespace dustup {

// The level's heads-up display (health bar and number, coins, kill counter), pause and resume
// through the global time scale, and the operations of the level's buttons.
class UIManager : public Component {
public:
    static inline InstanceSlot<UIManager> instance;

    // Level data
    Ref<Slider> playerHealthSlider;
    Ref<Text> playerHealthText;
    Ref<Text> coinsText;
    Ref<Object> pausePanel;
    Ref<Text> enemiesKilledText;
    std::string leaderboardID = "dustup_cowboys_down";  // the leaderboard that receives the kill count
    // The Submit score button's label: it says what became of the last score while the pause
    // panel shows ("Sending…", "Score sent", "Not signed in", "Score not sent").
    Ref<Text> submitScoreText;
    // The panels that end the level (game over, level cleared), and the widgets that belong to
    // play only (pause button, shop): these are hidden while one of those panels shows.
    std::vector<Ref<Object>> levelEndPanels;
    std::vector<Ref<Object>> playOnlyWidgets;

    void onCreate() override;
    void onStart() override;
    void onFrame() override;

    void PauseGame();
    void ResumeGame();
    void BackToMainMenu();
    void SubmitScore();
    void ShowLeaderboardsButton();
    void LevelOneExit();
    void LevelTwoExit();
    void LevelThreeExit();

    // True while a panel that ends the level shows.
    bool levelOver() const;

private:
    // Health number, bar, coins: the part of the display filled before the first frame too.
    void showHealthAndCoins();

    std::string submitLabel;  // the button's own label, shown again when the panel opens
};

}  // namespace dustup
