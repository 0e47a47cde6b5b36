#include "world/Pendulum.h"

#include "platform/core/Kind.h"
#include "platform/core/World.h"

namespace dustup {

DUSTUP_KIND(Pendulum) {
    kind.field("moveSpeed", &Pendulum::moveSpeed)
        .field("leftAngle", &Pendulum::leftAngle)
        .field("rightAngle", &Pendulum::rightAngle)
        .operation("MovePendulum", &Pendulum::MovePendulum)
        .operation("CheckMoveDirection", &Pendulum::CheckMoveDirection);
}

void Pendulum::onStart() {
    rb = getComponent<Rigidbody>();
    movingAntiClockwise = true;
}

void Pendulum::onStep() { MovePendulum(); }

void Pendulum::MovePendulum() {
    // During a step the frame time is the step length: a longer step swings faster.
    const float turn = moveSpeed * world().time().deltaTime();
    if (movingAntiClockwise) {
        rb->setAngularVelocity(turn);
        CheckMoveDirection();
        if (movingAntiClockwise) return;
    }
    // A flip at the upper limit takes effect in the same step; one at the lower limit, in the next.
    rb->setAngularVelocity(-turn);
    CheckMoveDirection();
}

void Pendulum::CheckMoveDirection() {
    // q and -q are the same turn; the limits speak of the half with w >= 0, where z is
    // sin(angle / 2) for angles in (-180, 180]. A body that started at -20 degrees comes back
    // from the physics as +340, on the other half.
    const Quat q = transform().rotation();
    const float z = q.w < 0 ? -q.z : q.z;
    if (z > rightAngle) movingAntiClockwise = false;
    // Tested second: it wins when both hold.
    if (z < leftAngle) movingAntiClockwise = true;
}

}  // namespace dustup
