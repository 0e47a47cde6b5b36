#pragma once
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Template.h"
#include "platform/physics/Collider.h"

namespace dustup {

// A crate or pot that shatters into flying pieces when shot, and now and then leaves a health
// pickup or a caterpillar behind. The shot itself is left to the shot's own routing.
class Breakables : public Component {
public:
    // Level data
    int maxPieces = 0;                      // pieces made when it breaks
    std::vector<TemplateRef> brokenPieces;  // the first entry is never drawn
    int dropChance = 0;                     // 0 to 100
    int caterpillarChance = 0;              // 0 to 100
    TemplateRef caterpillar;
    TemplateRef healthPickup;

    void onTriggerBegin(Collider& other) override;

private:
    // State
    bool broken = false;  // a drop has been made
};

}  // namespace dustup
