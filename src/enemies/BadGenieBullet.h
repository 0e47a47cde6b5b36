#pragma once
#include "platform/base/Math.h"
#include "platform/base/Routine.h"
#include "platform/core/Component.h"
#include "platform/core/Template.h"

namespace dustup {

// The bad genie's shot: homes in on the player while the player lives, hurts the player on
// touch, breaks on walls without an effect, can be shot down, and goes after 5 s or once it
// leaves the screen.
class BadGenieBullet : public Component {
public:
    // Level data
    float bulletSpeed = 0;             // units per second
    float damage = 0;                  // dealt to the player
    TemplateRef bulletParticleSystem;  // left when a player shot brings it down

    void onFrame() override;
    void onTriggerBegin(Collider& other) override;
    void onInvisible() override;

private:
    // State
    Vec3 moveDirection{};            // kept once the player's health is gone
    bool selfDestructBegun = false;  // the 5 s lifetime has begun to run

    Routine DestroySelf();
};

}  // namespace dustup
