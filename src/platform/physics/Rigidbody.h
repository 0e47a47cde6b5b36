#pragma once
// A 2D rigid body on an object. Velocity in world units per second, angular velocity in
// degrees per second; a force or torque acts during the next step only.
#include "platform/base/Math.h"
#include "platform/core/Component.h"

class b2Body;

namespace dustup {

enum class BodyType { Dynamic = 0, Kinematic = 1, Static = 2 };

class Rigidbody : public Component {
public:
    // Level data, applied when the body joins the physics world.
    BodyType bodyType = BodyType::Dynamic;
    float mass = 1;
    float gravityScale = 1;
    float linearDrag = 0;
    float angularDrag = 0.05f;
    bool freezeRotation = false;

    Vec3 velocity() const;
    void setVelocity(Vec3 v);
    float angularVelocity() const;
    void setAngularVelocity(float degreesPerSecond);
    void setGravityScale(float s);
    void setBodyType(BodyType t);
    void addForce(Vec3 force);
    void addTorque(float torque);
    Vec3 position() const;

    b2Body* body() const { return body_; }

private:
    b2Body* body_ = nullptr;
    // Velocity asked for before the body exists (set right after spawning).
    Vec3 pendingVelocity_{};
    float pendingAngularVelocity_ = 0;
    friend class Physics;
};

}  // namespace dustup
