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
private:
    Vec3 moveDirection{};  // kept when the target goes; zero for a shot that never had one

public:
    float bulletSpeed = 0;
    TemplateRef bulletParticleSystem;  // the impact effect
    float damage = 0;

private:
    Ref<Object> enemyPresent;  // the target
    bool selfDestructBegun = false;

public:
    void AddEnemy(Ref<Object> target);

    void onFrame() override;
    void onTriggerBegin(Collider& other) override;
    void onInvisible() override;

private:
    Routine DestroySelf();
};

}  // namespace dustup
