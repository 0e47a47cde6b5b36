#pragma once
#include "platform/core/Component.h"
#include "platform/ui/Widget.h"

namespace dustup {

// A shop item that heals the player once per visit of the scene. Its button calls either
// IncreaseHealth (refused when the purse is short) or RestoreHealth (never refused).
class ShopIncHealth : public Component {
public:
    float incHealth = 0;
    int healthCost = 0;

private:
    Ref<Button> button;

public:
    int restHealthCost = 0;
    int restoreHealth = 0;

    void onStart() override;

    void IncreaseHealth();
    void RestoreHealth();
};

}  // namespace dustup
