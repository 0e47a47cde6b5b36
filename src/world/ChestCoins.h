#pragma once
#include "platform/core/Component.h"
#include "platform/media/SpriteRenderer.h"
#include "platform/physics/Collider.h"

namespace dustup {

// A solid chest that pays out once when the character bumps into it, then shows as empty.
class ChestCoins : public Component {
public:
    int coins = 0;

private:
    bool coinsCollected = false;
    Ref<SpriteRenderer> sr;

public:
    Ref<SpriteRenderer> emptyChest;  // its sprite shows the open, empty chest

    void onStart() override;
    void onCollisionBegin(const Collision& collision) override;
};

}  // namespace dustup
