#pragma once
#include "platform/base/Routine.h"
#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "platform/physics/Collider.h"

namespace dustup {

// The end of a level: stops the character and, a moment later, shows the exit panel whose
// buttons lead on. It loads no scene itself.
class LevelExit : public Component {
public:
    // Level data
    Ref<Object> level1ExitPanel;  // shown 2 s after the character arrives

    void onTriggerBegin(Collider& other) override;

private:
    Routine showExitPanel();
};

}  // namespace dustup
