#pragma once
#include "platform/core/Component.h"
#include "platform/physics/Collider.h"

namespace dustup {

// A falling spike: hurts the character when it hits them, then goes. Landing on anything else
// leaves it lying there.
class FallingSpike : public Component {
public:
    void onCollisionBegin(const Collision& collision) override;
};

}  // namespace dustup
