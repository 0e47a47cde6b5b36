#pragma once
#include "platform/core/Component.h"
#include "platform/physics/Rigidbody.h"

namespace dustup {

// Swings its body back and forth between two limits by setting the body's angular velocity.
// The limits are not degrees: they are compared with the z part of the rotation quaternion,
// sin(angle / 2), so a swing between -30 and +30 degrees takes -0.2588 and 0.2588.
class Pendulum : public Component {
private:
    Ref<Rigidbody> rb;

public:
    float moveSpeed = 0;  // times the step length gives the turn rate
    float leftAngle = 0;
    float rightAngle = 0;

private:
    bool movingAntiClockwise = false;

public:
    void onStart() override;
    void onStep() override;

    void MovePendulum();
    void CheckMoveDirection();
};

}  // namespace dustup
