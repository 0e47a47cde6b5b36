#pragma once
#include "platform/core/Component.h"
#include "platform/core/Template.h"
#include "platform/physics/Collider.h"

namespace dustup {

// A chest that breaks when shot and leaves a gun pickup where it stood.
class ChestGun : public Component {
public:
    // Level data
    TemplateRef gunPickupInChest;

    void onTriggerBegin(Collider& other) override;
};

}  // namespace dustup
