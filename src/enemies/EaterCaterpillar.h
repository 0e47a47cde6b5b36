#pragma once
#include "platform/core/Component.h"
#include "platform/core/Template.h"
#include "platform/physics/Collider.h"

namespace dustup {

// A zone that makes a caterpillar each time an outgoing eater passes through it, while it is
// switched to spawn.
class EaterCaterpillar : public Component {
public:
    // Level data
    bool instantiateCater = false;  // switched to spawn
    TemplateRef caterpillar;        // carries EnemyMove

    void onTriggerBegin(Collider& other) override;
};

}  // namespace dustup
