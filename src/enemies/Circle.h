#pragma once
#include <vector>

#include "platform/base/Math.h"
#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "platform/media/SpriteRenderer.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"

namespace dustup {

// A spinning enemy that patrols a loop of points, hurts the character it touches and dies
// after a fixed number of hits, however strong they are.
class Circle : public Component {
public:
    // Level data
    float rotateSpeed = 0;                  // degrees per second
    float moveSpeed = 0;                    // units per second
    std::vector<Ref<Object>> patrolPoints;  // the loop, at least one point
    float circleHealth = 0;                 // hits left
    float damagePlayer = 0;                 // to the character, per touch

    void onStart() override;
    void onFrame() override;
    void onStep() override;
    void onTriggerBegin(Collider& other) override;

    void DamageCircle(float damage);

private:
    // State
    Vec3 moveDirection{};        // toward the point being approached
    int currentPatrolPoint = 0;  // index of the point being approached
    Ref<Rigidbody> rb;
    Ref<SpriteRenderer> rendererBody;  // looked up with the body; nothing reads it
};

}  // namespace dustup
