#pragma once
#include "platform/base/Math.h"
#include "platform/base/Routine.h"
#include "platform/core/Component.h"
#include "platform/core/Template.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"

namespace dustup {

// The crocodile boss's bubble: drifts, then a moment later aims once at where the character
// is and speeds up. A player shot pops it; touching the character bursts it.
class BlowBubble : public Component {
public:
    // Level data
    Vec3 moveDirection{};      // the level data's value is the drift before the aim
    float bulletSpeed = 0;     // units per second, until the aim
    float speedIncrease = 0;   // added at the aim
    TemplateRef fxEnemyDeath;  // the burst when popped
    float reduceLives = 0;     // dealt to the character on touch

    void onCreate() override;
    void onStart() override;
    void onFrame() override;
    void onTriggerBegin(Collider& other) override;
    void onInvisible() override;

    void BombDestroy();

private:
    // State
    float tempBulletSpeed = 0;  // the speed before the aim
    Ref<Rigidbody> rb;          // the body that lets it touch things; it is moved directly

    Routine FastDirectionCO();
};

}  // namespace dustup
