#pragma once
#include "platform/base/Math.h"
#include "platform/core/Component.h"
#include "platform/core/Template.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"

namespace dustup {

// A cowboy thrown spinning by the crocodile boss. At the first wall it lands and stands up as
// a standard enemy. In flight it neither hurts nor can be hurt.
class CowboySpin : public Component {
public:
    // Level data
    Vec3 throwDiretion{};  // the throw force before scaling; set by the thrower
    float torque = 0;      // the spin; set by the thrower
    float speed = 1;       // scales the throw's x only
    TemplateRef cowboy;    // the standing cowboy (carries EnemyMove)
    TemplateRef fxDeath;   // left where it lands
    float cowboyLife = 0;  // the standing cowboy's health

    void onStart() override;
    void onTriggerBegin(Collider& other) override;

private:
    // State
    Ref<Rigidbody> rb;
};

}  // namespace dustup
