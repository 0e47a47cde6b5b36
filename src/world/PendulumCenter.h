#pragma once
#include "platform/core/Component.h"
#include "platform/core/Object.h"

namespace dustup {

// Glides its object toward a point, covering a share of the way left each frame: it slows as
// it nears the point and never overshoots.
class PendulumCenter : public Component {
public:
    // Level data
    float goingSpeed = 0;  // share of the way per second
    Ref<Object> movePos;   // where it glides to

    void onFrame() override;
};

}  // namespace dustup
