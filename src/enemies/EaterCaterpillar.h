#pragma once
#include "platform/Assets.h"
#include "platform/Collider.h"
#include "platform/Component.h"

namespace dustup {

// A zone that makes a caterpillar each time an outgoing eater passes through it, while it is
// switched to spawn.
class EaterCaterpillar : public Component {
public:
    bool instantiateCater = false;
    TemplateRef caterpillar;  // carries EnemyMove

    void onTriggerBegin(Collider& other) override;
};

}  // namespace dustup
