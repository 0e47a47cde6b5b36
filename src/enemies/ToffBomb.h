#pragma once
#include "platform/base/Math.h"
#include "platform/core/Component.h"
#include "platform/core/Template.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"

namespace dustup {

// A thrown bomb: pushed off once as it starts, then left to gravity and its body's settings
// for the arc. It hurts the player on touch, bursts on walls, and goes once off screen.
class ToffBomb : public Component {
public:
    // Level data
    Vec3 throwDiretion{};   // x: a factor of speed; y: the vertical force; z unused
    float torque = 0;       // applied once at the start
    float speed = 0;        // multiplier of the horizontal force
    TemplateRef wallPS;     // the burst on a wall
    float reduceLives = 0;  // damage dealt to the player on touch

    void onStart() override;
    void onTriggerBegin(Collider& other) override;
    void onInvisible() override;

private:
    // State
    Ref<Rigidbody> rb;
};

}  // namespace dustup
