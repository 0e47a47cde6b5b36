#pragma once
// The 2D physics world of a scene, over Box2D 2.4 (one world unit = one metre).
//
// Bodies and colliders join when their object is created in the scene and follow its on/off
// state. Contacts found during a step are reported after it: begin in the step in which two
// colliders start to touch, stay in every later step while they touch, end when they part or
// when either collider, or its object, is switched off or destroyed.
//
// Every world makes its physics as one of its parts: the world tells it about objects' lives,
// and each step of the world's frame runs one Box2D step and then the contact reports.
#include <memory>

#include "platform/base/Math.h"
#include "platform/core/WorldPart.h"

class b2World;

namespace dustup {

class World;
class Object;
class Collider;
class Rigidbody;

class Physics : public WorldPart {
public:
    // Joins `world`: its physics() from now on.
    explicit Physics(World& world);
    ~Physics() override;

    // Advances the physics world by one step of `seconds`, then writes the bodies' positions
    // and rotations back to their objects.
    void step(float seconds);
    // Delivers the contact reports gathered since the last call.
    void reportContacts();

    // Pairs never touch while ignored; switching ignoring on ends a running contact.
    void ignoreCollision(Collider& a, Collider& b, bool ignore = true);
    Vec3 gravity() const;

    // Objects' lives, told by the world: bodies and colliders join, follow and leave.
    void objectCreated(Object& o) override;
    void componentAdded(Component& c) override;
    void objectSwitched(Object& o) override;
    void objectMoved(Object& o) override;
    void objectDestroyed(Object& o) override;
    void colliderEnabledChanged(Collider& c);

    b2World& box2d();

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace dustup
