#pragma once
#include "platform/base/Assets.h"
#include "platform/base/Math.h"
#include "platform/base/Routine.h"
#include "platform/core/Component.h"
#include "platform/core/Object.h"

namespace dustup {

// The good genie's shot: homes in on its target while the target exists, hurts any standard
// enemy it touches, breaks on walls, and goes after 5 s or once it leaves the screen.
class GoodGenieBullet : public Component {
public:
    // Level data
    float bulletSpeed = 0;             // units per second
    TemplateRef bulletParticleSystem;  // the impact effect
    float damage = 0;                  // dealt to a standard enemy through EnemyDamage

    void AddEnemy(Ref<Object> target);

    void onFrame() override;
    void onTriggerBegin(Collider& other) override;
    void onInvisible() override;

private:
    // State
    Vec3 moveDirection{};            // kept when the target goes; zero for a shot that never had one
    Ref<Object> enemyPresent;        // the target
    bool selfDestructBegun = false;  // the 5 s lifetime has begun to run

    Routine DestroySelf();
};

}  // namespace dustup
