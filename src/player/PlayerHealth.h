#pragma once
#include "platform/base/Routine.h"
#include "platform/core/Component.h"
#include "platform/core/Object.h"

namespace dustup {

// The character's health: the one place where it is hurt, healed and killed. A hurt starts a
// spell of invincibility with a blinking body; a hurt that empties health starts the death
// sequence, which ends with the character switched off and the game-over panel shown.
class PlayerHealth : public Component {
public:
    static inline Ref<PlayerHealth> instance;

    float currentHealth = 0;  // may go below 0
    float maxHealth = 0;
    float invincibleLength = 0;  // seconds after each hurt

private:
    float invinsibleCounter = 0;
    bool canGetHurt = true;

public:
    Ref<Object> gameOverPanel;
    bool tryAgain = false;

    void onCreate() override;
    void onStart() override;
    // Invincibility.
    void onFrame() override;

    void PlayerHurt(float damage);
    void HealthPickup(float pickedupHealth);

private:
    Routine Blink();
    Routine DeathSequence();
};

}  // namespace dustup
