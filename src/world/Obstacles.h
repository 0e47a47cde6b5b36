#pragma once
#include "platform/core/Component.h"
#include "platform/physics/Collider.h"

namespace dustup {

// Spikes and blades: hurt the character by 1 on every kind of contact, for as long as it
// lasts. The character's invincibility spaces the hurts out.
class Obstacles : public Component {
public:
    void onTriggerBegin(Collider& other) override;
    void onTriggerStay(Collider& other) override;
    void onCollisionBegin(const Collision& collision) override;
    void onCollisionStay(const Collision& collision) override;

private:
    static void hurtPlayer(const Object& other);
};

}  // namespace dustup
