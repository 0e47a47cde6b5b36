/*
 * Changes the coin and kill counters through a saturating add, so that a counter stops at the
 * limit of int instead of wrapping round.
 */
#include "game/CurrencyManager.h"

#include "platform/base/Math.h"
#include "platform/core/Kind.h"
#include "platform/core/Singleton.h"

namespace dustup {

DUSTUP_KIND(CurrencyManager) {
    kind.instanceSlot(&CurrencyManager::instance);
    kind.field("currentCoins", &CurrencyManager::currentCoins)
        .field("enemiesKilled", &CurrencyManager::enemiesKilled)
        .operation("EnemiesKilled", &CurrencyManager::EnemiesKilled);
}

void CurrencyManager::onCreate() { registerIfAbsent(instance, *this); }

void CurrencyManager::AddCoins(int amount) { currentCoins = saturatingAdd(currentCoins, amount); }

void CurrencyManager::ReduceCoins(int amount) {
    // INT_MIN has no positive counterpart in int, so INT_MAX is subtracted instead. With 30 coins,
    // an amount of 50 gives -20, which the next line lifts to 0.
    currentCoins = saturatingAdd(currentCoins, amount == INT_MIN ? INT_MAX : -amount);
    if (currentCoins < 0) currentCoins = 0;
}

void CurrencyManager::EnemiesKilled() { enemiesKilled = saturatingAdd(enemiesKilled, 1); }

}  // namespace dustup
