#pragma once
#include "platform/base/Assets.h"
#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "platform/physics/Collider.h"
#include "platform/ui/Widget.h"

namespace dustup {

// The blade of a pendulum: hurts the character it touches, takes damage from player shots and,
// once its health is gone, counts a kill and removes the pendulum.
class PendulumAxe : public Component {
public:
    // Level data
    float damageAxe = 0;           // to the character, per contact
    float maxAxeHealth = 0;        // the starting health and the bar's full mark
    TemplateRef axeHurtPS;         // at every hit
    Ref<Object> pendullumDestroy;  // removed once the health is gone
    Ref<Image> healthBar;          // filled to currentAxeHealth / maxAxeHealth

    void onStart() override;
    void onTriggerBegin(Collider& other) override;
    void onCollisionBegin(const Collision& collision) override;

    void DamageAxe(float damage);

private:
    // State
    float currentAxeHealth = 0;
};

}  // namespace dustup
