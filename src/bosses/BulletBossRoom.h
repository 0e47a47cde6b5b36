#pragma once
#include "platform/base/Math.h"
#include "platform/core/Component.h"
#include "platform/core/Template.h"
#include "platform/physics/Collider.h"

namespace dustup {

// The boss-room boss's shot: flies straight the way its spawn point faced, hurts the character,
// can be shot down, and removes itself once the boss is gone.
class BulletBossRoom : public Component {
public:
    // Level data
    float speed = 0;                   // units per second
    TemplateRef bulletParticleSystem;  // left when a player shot brings it down

    void onStart() override;
    void onFrame() override;
    void onTriggerBegin(Collider& other) override;
    void onInvisible() override;

private:
    // State
    Vec3 moveDirection{};  // its right axis at the start
};

}  // namespace dustup
