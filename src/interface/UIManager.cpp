#include "interface/UIManager.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>
#include <type_traits>

#include "game/CurrencyManager.h"
#include "online/PlayGames.h"
#include "platform/base/Catalogue.h"
#include "platform/core/Kind.h"
#include "platform/core/Singleton.h"
#include "platform/core/World.h"
#include "player/PlayerHealth.h"

namespace dustup {

DUSTUP_KIND(UIManager) {
    kind.instanceSlot(&UIManager::instance);
    kind.field("playerHealthSlider", &UIManager::playerHealthSlider)
        .required()
        .field("playerHealthText", &UIManager::playerHealthText)
        .required()
        .field("coinsText", &UIManager::coinsText)
        .required()
        .field("pausePanel", &UIManager::pausePanel)
        .field("enemiesKilledText", &UIManager::enemiesKilledText)
        .required()
        .field("leaderboardID", &UIManager::leaderboardID)
        .field("submitScoreText", &UIManager::submitScoreText)
        .field("levelEndPanels", &UIManager::levelEndPanels)
        .field("playOnlyWidgets", &UIManager::playOnlyWidgets)
        .operation("PauseGame", &UIManager::PauseGame)
        .operation("ResumeGame", &UIManager::ResumeGame)
        .operation("BackToMainMenu", &UIManager::BackToMainMenu)
        .operation("SubmitScore", &UIManager::SubmitScore)
        .operation("ShowLeaderboardsButton", &UIManager::ShowLeaderboardsButton)
        .operation("LevelOneExit", &UIManager::LevelOneExit)
        .operation("LevelTwoExit", &UIManager::LevelTwoExit)
        .operation("LevelThreeExit", &UIManager::LevelThreeExit);
}

namespace {

constexpr const char* kKillsLabel = playerText("Cowboys Down - ");

// Numbers are written into a fixed buffer and assigned, so that a text keeps its storage
// from frame to frame. Floats take their shortest exact form: 100, 97.5.
template <class Number>
void show(Text& text, Number value, const char* label = "") {
    char buf[64];
    std::size_t labelLength = std::strlen(label);
    std::memcpy(buf, label, labelLength);
    char* end = nullptr;
    // A whole number from 0 to 99,999 has the same shortest form as the integer, which is
    // quicker to write (health is shown every frame).
    if constexpr (std::is_floating_point_v<Number>)
        if (value >= 0 && value < 100000 && value == std::trunc(value) && !std::signbit(value))
            end = std::to_chars(buf + labelLength, buf + sizeof buf, static_cast<long>(value)).ptr;
    if (!end) end = std::to_chars(buf + labelLength, buf + sizeof buf, value).ptr;
    text.text.assign(buf, end);
}

}  // namespace

void UIManager::onCreate() { registerIfAbsent(instance, *this); }

void UIManager::onStart() {
    // A level loaded from the pause panel would otherwise start frozen, with nothing on screen
    // that resumes it.
    world().time().setTimeScale(1);
    showHealthAndCoins();
    world().application().setBackKeyLeaves(true);
    if (submitScoreText) submitLabel = submitScoreText->text;
}

void UIManager::onFrame() {
    bool playing = !levelOver();
    for (const Ref<Object>& widget : playOnlyWidgets)
        if (widget->activeSelf() != playing) widget->setActive(playing);
    showHealthAndCoins();
    if (CurrencyManager::instance) show(*enemiesKilledText, CurrencyManager::instance->enemiesKilled, kKillsLabel);
}

// A level without the character or the purse shows nothing for them.
void UIManager::showHealthAndCoins() {
    if (PlayerHealth::instance) {
        const PlayerHealth& health = *PlayerHealth::instance;
        // Health may go below 0; the display stops at 0.
        show(*playerHealthText, std::max(0.0f, health.currentHealth));
        // The maximum first, so that the value is never held down by an old maximum.
        playerHealthSlider->setMaxValue(health.maxHealth);
        playerHealthSlider->setValue(health.currentHealth);
    }
    if (CurrencyManager::instance) show(*coinsText, CurrencyManager::instance->currentCoins);
}

bool UIManager::levelOver() const {
    for (const Ref<Object>& panel : levelEndPanels)
        if (panel->activeSelf()) return true;
    return false;
}

void UIManager::PauseGame() {
    Time& time = world().time();
    if (time.timeScale() == 0) return;
    time.setTimeScale(0);
    pausePanel->setActive(true);
    if (submitScoreText) submitScoreText->text = submitLabel;
}

void UIManager::ResumeGame() {
    world().time().setTimeScale(1);
    pausePanel->setActive(false);
}

void UIManager::BackToMainMenu() { world().requestSceneLoad(0); }

void UIManager::SubmitScore() {
    if (submitScoreText) submitScoreText->text = playerText("Sending…");
    // The answer may come after the level is gone: the label is reached through a Ref.
    PlayGames::instance->AddScoreToLeaderboard(
        leaderboardID, CurrencyManager::instance->enemiesKilled, [label = submitScoreText](PlayGames::Submission s) {
            if (!label) return;
            label->text = s == PlayGames::Submission::Sent          ? playerText("Score sent")
                          : s == PlayGames::Submission::NotSignedIn ? playerText("Not signed in")
                                                                    : playerText("Score not sent");
        });
}

void UIManager::ShowLeaderboardsButton() { PlayGames::instance->ShowLeaderboard(); }

void UIManager::LevelOneExit() { world().requestSceneLoad(2); }
void UIManager::LevelTwoExit() { world().requestSceneLoad(3); }
void UIManager::LevelThreeExit() { world().requestSceneLoad(1); }

}  // namespace dustup
