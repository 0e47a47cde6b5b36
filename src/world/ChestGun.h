#pragma once
#include "platform/Assets.h"
#include "platform/Collider.h"
#include "platform/Component.h"

namespace dustup {

// A chest that breaks when shot and leaves a gun pickup where it stood.
class ChestGun : public Component {
public:
    TemplateRef gunPickupInChest;

    void onTriggerBegin(Collider& other) override;
};

}  // namespace dustup
