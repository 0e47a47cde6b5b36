#pragma once
#include "platform/base/Routine.h"
#include "platform/core/Component.h"
#include "platform/core/InstanceSlot.h"
#include "platform/core/Object.h"

namespace dustup {

// The character's health: the one place where it is hurt, healed and killed. A hurt starts a
// spell of invincibility with a blinking body; a hurt that empties health starts the death
// sequence, which ends with the character switched off and the game-over panel shown.
class PlayerHealth : public Component {
public:
    static inline InstanceSlot<PlayerHealth> instance;

    // Level data
    float currentHealth = 0;     // may go below 0
    float maxHealth = 0;         // full health; the cap for healing
    float invincibleLength = 0;  // seconds after each hurt
    Ref<Object> gameOverPanel;   // switched on at the end of the death sequence
    bool tryAgain = false;       // nothing sets or reads it; kept for the level data

    void onCreate() override;
    void onStart() override;
    // Invincibility.
    void onFrame() override;

    void PlayerHurt(float damage);
    void HealthPickup(float pickedupHealth);

private:
    // State
    float invinsibleCounter = 0;  // time left of the invincibility
    bool canGetHurt = true;       // harm is taken only while set

    Routine blink();
    Routine deathSequence();
};

}  // namespace dustup
