#pragma once
#include "platform/core/Component.h"
#include "platform/physics/Rigidbody.h"

namespace dustup {

// Swings its body back and forth between two limits by setting the body's angular velocity.
// The limits are not degrees: they are compared with the z part of the rotation quaternion,
// sin(angle / 2), so a swing between -30 and +30 degrees takes -0.2588 and 0.2588.
class Pendulum : public Component {
public:
    // Level data
    float moveSpeed = 0;   // times the step length gives the turn rate
    float leftAngle = 0;   // lower limit of the rotation quaternion's z
    float rightAngle = 0;  // upper limit of the same z

    void onStart() override;
    void onStep() override;

    void MovePendulum();
    void CheckMoveDirection();

private:
    // State
    Ref<Rigidbody> rb;
    bool movingAntiClockwise = false;
};

}  // namespace dustup
