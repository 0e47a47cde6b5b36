#pragma once
#include "platform/base/Assets.h"
#include "platform/base/Math.h"
#include "platform/core/Component.h"

namespace dustup {

// A standard enemy's shot: flies straight at where the player stood when it was made, hurts
// the player by 1 on touch, breaks on walls, and goes once it leaves the screen.
class EnemyBullet : public Component {
public:
    float speed = 0;

private:
    Vec3 moveDirection{};

public:
    TemplateRef bulletPS;  // the wall-hit effect

    void onStart() override;
    void onFrame() override;
    void onTriggerBegin(Collider& other) override;
    void onInvisible() override;
};

}  // namespace dustup
