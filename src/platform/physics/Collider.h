#pragma once
// Box and circle colliders. A collider's body is the rigid body on its object or its nearest
// ancestor; a collider without one is static. A trigger reports contacts but pushes nothing.
#include "platform/base/Math.h"
#include "platform/core/Component.h"

class b2Fixture;

namespace dustup {

class Rigidbody;

class Collider : public Component {
public:
    bool isTrigger = false;
    Vec3 offset{};

    // The rigid body this collider moves with; empty for a static collider.
    Rigidbody* attachedRigidbody() const { return attached_; }
    b2Fixture* fixture() const { return fixture_; }

protected:
    void onEnabledChanged() override;

private:
    Rigidbody* attached_ = nullptr;
    b2Fixture* fixture_ = nullptr;
    friend class Physics;
};

class BoxCollider : public Collider {
public:
    Vec3 size{1, 1, 0};
};

class CircleCollider : public Collider {
public:
    float radius = 0.5f;
};

// What a collision handler is told about the other side.
struct Collision {
    Collider* collider = nullptr;    // the other collider
    Rigidbody* rigidbody = nullptr;  // its body, if any
    Vec3 point{};                    // the other collider's object position, world units
    Vec3 relativeVelocity{};         // the other body's velocity minus this one's (at Begin: before impact)
    Object& object() const { return collider->object(); }
};

}  // namespace dustup
