#pragma once
#include "platform/core/Component.h"
#include "platform/media/SpriteRenderer.h"
#include "platform/physics/Collider.h"

namespace dustup {

// A solid chest that pays out once when the character bumps into it, then shows as empty.
class ChestCoins : public Component {
public:
    // Level data
    int coins = 0;                   // paid out once, at the first touch
    Ref<SpriteRenderer> emptyChest;  // its sprite shows the open, empty chest

    void onStart() override;
    void onCollisionBegin(const Collision& collision) override;

private:
    // State
    bool coinsCollected = false;  // the chest has paid out
    Ref<SpriteRenderer> sr;       // its own sprite, given the empty chest's
};

}  // namespace dustup
