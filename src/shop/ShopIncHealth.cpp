/*
 * Trades the player's coins for health through two operations with a common ending: heal, charge,
 * disable the button, play the coin sound. Both use the button that onStart looked up, so onStart
 * has to run before either of them.
 */
#include "shop/ShopIncHealth.h"

#include "game/AudioManager.h"
#include "game/CurrencyManager.h"
#include "platform/core/Kind.h"
#include "player/PlayerHealth.h"

namespace dustup {

DUSTUP_KIND(ShopIncHealth) {
    kind.field("incHealth", &ShopIncHealth::incHealth)
        .field("healthCost", &ShopIncHealth::healthCost)
        .field("restHealthCost", &ShopIncHealth::restHealthCost)
        .field("restoreHealth", &ShopIncHealth::restoreHealth)
        .operation("IncreaseHealth", &ShopIncHealth::IncreaseHealth)
        .operation("RestoreHealth", &ShopIncHealth::RestoreHealth);
}

void ShopIncHealth::onStart() { button = getComponent<Button>(); }

// The price is tested before anything changes, so a refusal leaves health, coins and button as
// they were. With healthCost 50, a purse of 49 is refused and one of 50 buys.
void ShopIncHealth::IncreaseHealth() {
    if (CurrencyManager::instance->currentCoins < healthCost) return;
    PlayerHealth::instance->HealthPickup(incHealth);
    CurrencyManager::instance->ReduceCoins(healthCost);
    button->interactable = false;
    AudioManager::instance->coinCollectedAudio->play();
}

// Heals whatever the purse holds; a short purse just ends at 0.
void ShopIncHealth::RestoreHealth() {
    PlayerHealth::instance->HealthPickup(static_cast<float>(restoreHealth));
    CurrencyManager::instance->ReduceCoins(restHealthCost);
    button->interactable = false;
    AudioManager::instance->coinCollectedAudio->play();
}

}  // namespace dustup
