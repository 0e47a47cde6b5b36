#pragma once
#include "platform/core/Component.h"
#include "platform/core/InstanceSlot.h"

namespace dustup {

// The coin purse and the kill count of a level.
class CurrencyManager : public Component {
public:
    static inline InstanceSlot<CurrencyManager> instance;

    // Level data
    int currentCoins = 0;   // coins held in this level
    int enemiesKilled = 0;  // kills counted in this level: the HUD's and the leaderboard's score

    void onCreate() override;

    void AddCoins(int amount);
    // Never leaves the purse below 0.
    void ReduceCoins(int amount);
    void EnemiesKilled();
};

}  // namespace dustup
