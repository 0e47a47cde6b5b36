#pragma once
#include "platform/base/Math.h"
#include "platform/core/Component.h"
#include "platform/core/Template.h"

namespace dustup {

// A standard enemy's shot: flies straight at where the player stood when it was made, hurts
// the player by 1 on touch, breaks on walls, and goes once it leaves the screen.
class EnemyBullet : public Component {
public:
    // Level data
    float speed = 0;       // units per second
    TemplateRef bulletPS;  // the wall-hit effect

    void onStart() override;
    void onFrame() override;
    void onTriggerBegin(Collider& other) override;
    void onInvisible() override;

private:
    // State
    Vec3 moveDirection{};  // unit vector toward where the player stood at the start
};

}  // namespace dustup
