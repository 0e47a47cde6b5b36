#pragma once
#include "platform/core/Component.h"
#include "platform/core/Template.h"
#include "platform/physics/Rigidbody.h"

namespace dustup {

// A player shot: flies along its own right axis at a constant speed until it leaves the screen
// or touches something the hit routing names, whose damage intake it then calls.
class BulletMove : public Component {
public:
    // Level data
    float bulletSpeed = 0;             // units per second
    float damage = 0;                  // handed to the intake of what it hits
    TemplateRef bulletParticleSystem;  // the impact effect

    void onStart() override;
    void onFrame() override;
    void onInvisible() override;
    void onTriggerBegin(Collider& other) override;

private:
    // State
    Ref<Rigidbody> rb;
};

}  // namespace dustup
