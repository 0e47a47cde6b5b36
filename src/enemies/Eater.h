#pragma once
#include "platform/base/Assets.h"
#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "platform/media/SpriteRenderer.h"
#include "platform/physics/Collider.h"

namespace dustup {

// A creature that shuttles between a home point and a far point while it is on screen, fast
// on the way out and at half speed on the way back, and hurts the character it touches.
class Eater : public Component {
public:
    // Level data
    Ref<SpriteRenderer> spriteRenderer;  // it moves only while this is seen
    Ref<Object> startPos;                // home
    Ref<Object> targetPos;               // the far point
    float moveSpeed = 0;                 // outward; the way back takes half of it
    float eaterHealth = 0;
    float damage = 0;         // to the character, per contact
    TemplateRef eaterHurtPS;  // shown at every hit

    void onStart() override;
    void onFrame() override;
    void onCollisionBegin(const Collision& collision) override;
    void onTriggerBegin(Collider& other) override;

    void EaterHealth(float damage);

private:
    // State
    bool moveDown = false;  // heading for targetPos
};

}  // namespace dustup
