#pragma once
#include "platform/core/Component.h"
#include "platform/ui/Widget.h"

namespace dustup {

// A shop item that heals the player once per visit of the scene. Its button calls either
// IncreaseHealth (refused when the purse is short) or RestoreHealth (never refused).
class ShopIncHealth : public Component {
public:
    // Level data
    float incHealth = 0;     // health added by IncreaseHealth
    int healthCost = 0;      // the price of IncreaseHealth
    int restHealthCost = 0;  // the price of RestoreHealth
    int restoreHealth = 0;   // health added by RestoreHealth

    void onStart() override;

    void IncreaseHealth();
    void RestoreHealth();

private:
    // State
    Ref<Button> button;  // the button on its own object
};

}  // namespace dustup
